// Windows .bmp files: round trips at every depth, hand-made files, malformed files, resources.

#include <gfx/Bitmap.h>
#include <gfx/BitmapResources.h>

#include <base/MemoryStream.h>

#include <Raises.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using Bytes = std::vector<Byte>;

// Stores the low 16 bits of v with the low byte first, as .bmp files need whatever the machine's
// byte order: 0x1234 becomes 34 12. Higher bits are dropped, and b must already reach past at + 1,
// because nothing is resized here.
void Put16(Bytes& b, std::size_t at, std::uint32_t v) {
    b[at] = static_cast<Byte>(v);
    b[at + 1] = static_cast<Byte>(v >> 8);
}
// The low half goes first, so 54 is stored as 36 00 00 00 in hexadecimal. Needs four existing
// bytes from at on.
void Put32(Bytes& b, std::size_t at, std::uint32_t v) {
    Put16(b, at, v & 0xFFFF);
    Put16(b, at + 2, v >> 16);
}

// A well-formed 2x2 file at 24 bits, bottom-up: first row in the file is the bottom row.
Bytes SmallBmp(std::int32_t height = 2) {
    const std::uint32_t stride = 8; // 6 bytes of pixels padded to 8
    // A 14-byte file header, a 40-byte information header and two rows of 8 bytes make 70 bytes.
    // Zero filling also sets the row padding and the fields not written below, among them the
    // compression field at offset 30.
    Bytes b(14 + 40 + stride * 2, 0);
    b[0] = 'B';
    b[1] = 'M';
    Put32(b, 2, static_cast<std::uint32_t>(b.size()));
    // The pixels start right behind both headers, at 14 + 40.
    Put32(b, 10, 54);
    Put32(b, 14, 40);
    Put32(b, 18, 2);
    // A negative height keeps its two's complement bits through the cast: -2 is stored as
    // 0xFFFFFFFE, which marks a top-down file.
    Put32(b, 22, static_cast<std::uint32_t>(height));
    Put16(b, 26, 1);
    Put16(b, 28, 24);
    // File row 0: red, green. File row 1: blue, white.
    const Byte rows[2][6] = {{0, 0, 255, 0, 255, 0}, {255, 0, 0, 255, 255, 255}};
    // Each pixel is stored as blue, green, red, so 0, 0, 255 is red. Six bytes are copied per row,
    // and the last two of the stride stay zero.
    std::memcpy(&b[54], rows[0], 6);
    std::memcpy(&b[54 + stride], rows[1], 6);
    return b;
}

// Nothing is written for an empty vector, whose data() may be null; the bitmap then reads from an
// empty stream. Writing leaves the position at the end, so it must go back to 0 before loading.
void Load(TBitmap& bitmap, const Bytes& bytes) {
    TMemoryStream stream;
    if (!bytes.empty())
        stream.WriteBuffer(bytes.data(), static_cast<Integer>(bytes.size()));
    stream.SetPosition(0);
    bitmap.LoadFromStream(&stream);
}

TColor At(TBitmap& bitmap, int x, int y) {
    return bitmap.GetCanvas()->GetPixels(x, y);
}

// Both files hold the same pixel bytes and differ only in the sign of the height. The first row of
// the file, red and green, must land at y = 1 for height 2 and at y = 0 for height -2, and the
// height reported for the second is still 2.
TEST(BmpFile, RowOrderFollowsTheSignOfTheHeight) {
    TBitmap bottomUp;
    Load(bottomUp, SmallBmp(2));
    EXPECT_EQ(At(bottomUp, 0, 1), clRed);
    EXPECT_EQ(At(bottomUp, 1, 1), clLime);
    EXPECT_EQ(At(bottomUp, 0, 0), clBlue);
    EXPECT_EQ(bottomUp.GetPixelFormat(), pf24bit);

    TBitmap topDown;
    Load(topDown, SmallBmp(-2));
    EXPECT_EQ(topDown.GetHeight(), 2);
    EXPECT_EQ(At(topDown, 0, 0), clRed);
    EXPECT_EQ(At(topDown, 1, 1), clWhite);
}

TEST(BmpFile, RoundTripsAtEveryDepth) {
    struct Row {
        TPixelFormat Format;
        std::vector<TColor> Colors; // colours the depth represents exactly
    };
    // Each colour must survive its depth unchanged. In the 16-bit row, for instance, 0x83 is 131,
    // which is 16 * 255 / 31 rounded down.
    const Row rows[] = {
        {pf1bit, {clBlack, clWhite}},
        {pf4bit, {clRed, clNavy, clWhite, clTeal, clBlack}},
        {pf8bit, {clRed, clNavy, clWhite, clTeal, clBlack, 0x123456, 0x654321, 0x0A0B0C}},
        // Five bits per channel: values v * 255 / 31 survive.
        {pf16bit, {0x0000FF, 0x00FF00, 0xFF0000, 0x838383, 0x1008BD, clBlack, clWhite}},
        {pf24bit, {0x123456, 0x010203, clWhite, clBlack, 0xFEDCBA}},
        {pf32bit, {0x123456, 0x010203, clWhite, clBlack, 0xFEDCBA}},
    };
    constexpr int Width = 7; // odd, so rows need padding at every depth
    constexpr int Height = 3;
    for (const Row& r : rows) {
        SCOPED_TRACE(static_cast<int>(r.Format));
        TBitmap source;
        source.SetSize(Width, Height);
        // The 21 pixels take the colours in turn, so even the longest list, with eight colours, is
        // used whole, and a swapped row or column shows up as a wrong colour.
        for (int y = 0; y < Height; ++y)
            for (int x = 0; x < Width; ++x)
                source.GetCanvas()->SetPixels(x, y, r.Colors[(x + y * Width) % r.Colors.size()]);
        // The format is set after drawing, so the pixels are converted here. The comparison at the
        // end reads the source after this conversion and therefore tests the trip through the
        // file.
        source.SetPixelFormat(r.Format);
        TMemoryStream stream;
        source.SaveToStream(&stream);
        stream.SetPosition(0);
        TBitmap loaded;
        loaded.LoadFromStream(&stream);
        EXPECT_EQ(stream.GetPosition(), stream.GetSize()) << "reads exactly one file";
        EXPECT_EQ(loaded.GetPixelFormat(), r.Format);
        ASSERT_EQ(loaded.GetWidth(), Width);
        ASSERT_EQ(loaded.GetHeight(), Height);
        for (int y = 0; y < Height; ++y)
            for (int x = 0; x < Width; ++x)
                ASSERT_EQ(At(loaded, x, y), At(source, x, y)) << x << "," << y;
    }
}

TEST(BmpFile, MoreColoursThanThePaletteHoldsTakeTheNearest) {
    TBitmap source;
    source.SetSize(20, 1);
    // The reds run 0, 12, 24 up to 228: twenty different colours for a format whose palette has
    // sixteen entries.
    for (int x = 0; x < 20; ++x)
        source.GetCanvas()->SetPixels(x, 0, static_cast<TColor>(RGB(x * 12, 0, 0)));
    source.SetPixelFormat(pf4bit);
    TMemoryStream stream;
    source.SaveToStream(&stream);
    stream.SetPosition(0);
    TBitmap loaded;
    loaded.LoadFromStream(&stream);
    EXPECT_EQ(At(loaded, 0, 0), clBlack);
    // The last pixel was drawn as 228, and no pixel was drawn as 255, so this value comes from the
    // palette: full red is the nearest entry, 27 away.
    EXPECT_EQ(At(loaded, 19, 0), static_cast<TColor>(RGB(255, 0, 0)));
}

TEST(BmpFile, ReadsAPaletteShorterThanTheDepth) {
    // 8 bits per pixel with a two-colour palette, as many writers produce.
    Bytes b(14 + 40 + 8 + 4, 0);
    b[0] = 'B';
    b[1] = 'M';
    // The pixels begin behind the two palette entries, at 14 + 40 + 8 = 62. A reader that assumed
    // a full palette of 256 entries would look far past the end of this 66-byte file.
    Put32(b, 10, 14 + 40 + 8);
    Put32(b, 14, 40);
    Put32(b, 18, 2);
    Put32(b, 22, 1);
    Put16(b, 26, 1);
    Put16(b, 28, 8);
    // The count of palette colours in use; the 8 bits per pixel alone would allow 256.
    Put32(b, 46, 2);
    // Palette entries are stored as blue, green, red and a spare byte. 0x0000FF00 becomes 00 FF 00
    // 00, and the next entry, 0x00FF0000, becomes 00 00 FF 00, which is red here although a TColor
    // of that value would be blue.
    Put32(b, 54, 0x0000FF00); // green
    Put32(b, 58, 0x00FF0000); // red
    // The pixels are palette indexes, in the reverse order of the entries, so the first pixel is
    // red and the second green. Two more zero bytes pad the row to four.
    b[62] = 1;
    b[63] = 0;
    TBitmap bitmap;
    Load(bitmap, b);
    EXPECT_EQ(At(bitmap, 0, 0), clRed);
    EXPECT_EQ(At(bitmap, 1, 0), clLime);
    EXPECT_EQ(bitmap.GetPixelFormat(), pf8bit);
}

TEST(BmpFile, MalformedFilesRaiseAndLeaveTheBitmapAlone) {
    struct Row {
        const char* Name;
        std::function<void(Bytes&)> Break;
        const char* Message; // part of the error text
    };
    // Each row damages a valid 70-byte file in one respect, so its message points at one check.
    // Cutting to 30 bytes leaves the file header whole but only 16 of the 40 bytes of the
    // information header. A size of 4000 x 4000 claims 48 million bytes of pixels and is refused
    // as truncated, whereas 30000 x 30000 is refused for its size alone.
    const Row rows[] = {
        {"empty", [](Bytes& b) { b.clear(); }, "ends inside the file header"},
        {"wrong magic", [](Bytes& b) { b[0] = 'X'; }, "does not start with"},
        {"cut in the header", [](Bytes& b) { b.resize(30); }, "information header"},
        {"unknown header size", [](Bytes& b) { Put32(b, 14, 20); }, "header size"},
        {"zero width", [](Bytes& b) { Put32(b, 18, 0); }, "size is 0 x 2"},
        {"negative width", [](Bytes& b) { Put32(b, 18, 0xFFFFFFFF); }, "size is -1"},
        {"huge", [](Bytes& b) { Put32(b, 18, 30000), Put32(b, 22, 30000); }, "too large"},
        {"large without data", [](Bytes& b) { Put32(b, 18, 4000), Put32(b, 22, 4000); },
         "truncated"},
        {"two planes", [](Bytes& b) { Put16(b, 26, 2); }, "planes"},
        {"odd depth", [](Bytes& b) { Put16(b, 28, 7); }, "7 bits per pixel"},
        {"run-length compressed", [](Bytes& b) { Put32(b, 30, 1); }, "compressed"},
        {"palette too large",
         [](Bytes& b) {
             // Eight bits per pixel can address 256 colours, so a count of 300 is out of range.
             Put16(b, 28, 8);
             Put32(b, 46, 300);
         },
         "palette"},
        {"pixels inside the headers", [](Bytes& b) { Put32(b, 10, 20); }, "inside its headers"},
        {"pixels past the end", [](Bytes& b) { Put32(b, 10, 5000); }, "past the end"},
        {"pixels cut short", [](Bytes& b) { b.resize(b.size() - 3); }, "truncated"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.Name);
        Bytes bytes = SmallBmp();
        r.Break(bytes);
        TBitmap bitmap;
        // The size differs from the 2 x 2 of the file, so a load that changed the bitmap before
        // finding the error would be noticed below.
        bitmap.SetSize(5, 6);
        if (const auto e = RaisedBy<EInvalidGraphic>([&] { Load(bitmap, bytes); })) {
            EXPECT_NE(std::string(e->what()).find(r.Message), std::string::npos) << e->what();
        }
        EXPECT_EQ(bitmap.GetWidth(), 5);
        EXPECT_EQ(bitmap.GetHeight(), 6);
    }
}

TEST(BmpFile, SaveToFileAndLoadFromFile) {
    const std::string path = ::testing::TempDir() + "gfx_bitmap_test.bmp";
    TBitmap source;
    source.SetSize(3, 2);
    source.GetCanvas()->SetPixels(2, 1, clRed);
    source.SetPixelFormat(pf24bit);
    source.SaveToFile(path);
    TBitmap loaded;
    loaded.LoadFromFile(path);
    EXPECT_EQ(At(loaded, 2, 1), clRed);
    // This pixel was never drawn; a bitmap given a size starts out white.
    EXPECT_EQ(At(loaded, 0, 0), clWhite);
    std::remove(path.c_str());
}

// Saving writes the target and nothing else: not a user's file that happens to be named like a
// temporary one, not the file a link of that name points to, and not the link saved through.
TEST(BmpFile, SaveToFileTouchesNoOtherFile) {
    namespace fs = std::filesystem;
    // The process id in the name keeps test runs at the same time out of each other's folder.
    // Removing the folder first matters for the count at the end, which leftovers would raise.
    const fs::path dir =
        fs::path(::testing::TempDir()) / ("gfx_save_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const auto put = [](const fs::path& path, const char* text) { std::ofstream(path) << text; };
    const auto content = [](const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    put(dir / "pic.bmp.tmp", "mine");
    put(dir / "victim", "precious");
    // Writing to other.bmp.tmp would go through this link and overwrite victim, which is how a
    // save that used that name for a temporary file would be caught.
    fs::create_symlink(dir / "victim", dir / "other.bmp.tmp");
    // The target is relative and doesn't exist yet, so the link dangles until the save through it
    // creates pic.bmp beside it.
    fs::create_symlink("pic.bmp", dir / "link.bmp");
    TBitmap source;
    source.SetSize(3, 2);
    source.GetCanvas()->SetPixels(2, 1, clRed);

    source.SaveToFile((dir / "other.bmp").string());
    source.SaveToFile((dir / "link.bmp").string());

    EXPECT_EQ(content(dir / "pic.bmp.tmp"), "mine");
    EXPECT_EQ(content(dir / "victim"), "precious");
    EXPECT_TRUE(fs::is_symlink(dir / "link.bmp"));
    TBitmap loaded;
    loaded.LoadFromFile((dir / "pic.bmp").string());
    EXPECT_EQ(At(loaded, 2, 1), clRed);
    // Links count as entries of their own, so a temporary file left behind by either save would
    // make seven.
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir))
        ++entries;
    EXPECT_EQ(entries, 6u); // the four made above, other.bmp and pic.bmp
    fs::remove_all(dir);
}

TEST(BitmapResources, LoadByNameIgnoringCase) {
    // The resource is registered by address and size, so the vector stays in scope and unchanged
    // while the loads below use it.
    const Bytes bytes = SmallBmp();
    RegisterBitmapResource("MKCHECKS", bytes.data(), bytes.size());
    TBitmap bitmap;
    bitmap.LoadFromResourceName("mkChecks");
    EXPECT_EQ(bitmap.GetWidth(), 2);
    EXPECT_EQ(At(bitmap, 0, 1), clRed);

    // The caller owns the returned handle and must release it with DeleteObject, as done below.
    HBITMAP handle = LoadBitmapResource("MkChecks");
    ASSERT_NE(handle, nullptr);
    BITMAP info;
    GetObject(handle, sizeof info, &info);
    EXPECT_EQ(info.bmWidth, 2);
    DeleteObject(handle);

    // The two ways in report an unknown name differently: the function returns null, and the
    // bitmap's method raises EResNotFound.
    EXPECT_EQ(LoadBitmapResource("nothing"), nullptr);
    EXPECT_THROW(bitmap.LoadFromResourceName("nothing"), EResNotFound);
}

} // namespace
