// The theme-drawing service: when a theme opens, which service draws a part, and that clipping
// holds for a styled service's drawing.

#include "GdiFixture.h"

#include <gfx/UxTheme.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A styled service that fills each part with red and records what it was asked.
class RecordingService final : public ThemeService {
public:
    // Paints all of the rectangle it is given and applies no clip of its own, so a pixel left
    // unpainted outside the clip shows that the caller set the clip on the device context first.
    bool DrawPart(HDC dc, ThemeClass themeClass, int part, int state, const RECT& rect) override {
        Calls.push_back({themeClass, part, state, rect});
        HBRUSH brush = CreateSolidBrush(RGB(255, 0, 0));
        FillRect(dc, &rect, brush);
        DeleteObject(brush);
        return true;
    }
    // The two sides differ, so a width and height exchanged on the way back through
    // GetThemePartSize would fail the comparison.
    SIZE PartSize(ThemeClass, int, int) override { return {13, 11}; }

    struct Call {
        ThemeClass Class;
        int Part;
        int State;
        RECT Rect;
    };
    std::vector<Call> Calls;
};

// The service is handed over by address and lives in the fixture, so TearDown takes the pointer
// back before the fixture and its Service are destroyed.
class UxThemeTest : public GdiSurface {
protected:
    void TearDown() override {
        kernel::SetThemeService(nullptr);
        kernel::SetAppThemed(false);
        GdiSurface::TearDown();
    }
    RecordingService Service;
};

TEST_F(UxThemeTest, AThemeOpensOnlyWithAStyledServiceAndTheApplicationsSwitch) {
    struct Row {
        const char* Name;
        bool Installed;
        bool Switch;
        bool Opens;
    };
    const Row rows[] = {
        {"neither", false, false, false},
        {"the switch alone", false, true, false},
        {"the service alone", true, false, false},
        {"both", true, true, true},
    };
    for (const Row& row : rows) {
        // Both settings are written for each row, so no row inherits what the row before it left
        // switched on.
        kernel::SetThemeService(row.Installed ? &Service : nullptr);
        kernel::SetAppThemed(row.Switch);
        EXPECT_EQ(IsAppThemed(), row.Opens) << row.Name;
        EXPECT_EQ(OpenThemeData(nullptr, "TREEVIEW") != nullptr, row.Opens) << row.Name;
        // Where OpenThemeData gives null, OpenThemeDataOrClassic still gives a theme, the classic
        // one, so the expectation is the reverse of Opens.
        EXPECT_EQ(IsClassicTheme(OpenThemeDataOrClassic(nullptr, ThemeClass::TreeView)), !row.Opens)
            << row.Name;
    }
}

TEST_F(UxThemeTest, TheFirstKnownClassOfTheListIsOpened) {
    kernel::SetThemeService(&Service);
    kernel::SetAppThemed(true);
    struct Row {
        const char* List;
        bool Opens;
        ThemeClass Class;
    };
    // Names match in either case, and blanks around them are ignored: "Explorer; Edit ;Button"
    // passes over Explorer, opens Edit and does not go on to Button. In the rows that open
    // nothing, Class is only a filler and is not compared.
    const Row rows[] = {
        {"TREEVIEW", true, ThemeClass::TreeView},
        {"button", true, ThemeClass::Button},
        {"Explorer; Edit ;Button", true, ThemeClass::Edit},
        {"LISTVIEW", false, ThemeClass::TreeView},
        {"", false, ThemeClass::TreeView},
    };
    for (const Row& row : rows) {
        HTHEME theme = OpenThemeData(nullptr, row.List);
        ASSERT_EQ(theme != nullptr, row.Opens) << row.List;
        if (theme) {
            EXPECT_EQ(ThemeClassOf(theme), row.Class) << row.List;
        }
    }
    EXPECT_EQ(OpenThemeData(nullptr, nullptr), nullptr);
}

TEST_F(UxThemeTest, AStyledThemeDrawsThroughTheServiceWithinTheClip) {
    kernel::SetThemeService(&Service);
    kernel::SetAppThemed(true);
    HTHEME theme = OpenThemeData(nullptr, "BUTTON");
    // The box covers x from 2 to 19 and the clip ends before x = 10, so at y = 5 the pixel at x =
    // 5 lies in both and the one at x = 12 lies in the box alone.
    const RECT box{2, 3, 20, 15};
    const RECT clip{0, 0, 10, 32};
    ASSERT_TRUE(DrawThemeBackground(theme, Dc, BP_CHECKBOX, CBS_MIXEDNORMAL, &box, &clip));
    ASSERT_EQ(Service.Calls.size(), 1u);
    EXPECT_EQ(Service.Calls[0].Class, ThemeClass::Button);
    EXPECT_EQ(Service.Calls[0].Part, BP_CHECKBOX);
    EXPECT_EQ(Service.Calls[0].State, CBS_MIXEDNORMAL);
    // The service is told the whole box, not its intersection with the clip; the clip limits only
    // what reaches the surface.
    EXPECT_EQ(Service.Calls[0].Rect, box);
    EXPECT_EQ(Pixel(5, 5), Red);
    EXPECT_EQ(Pixel(12, 5), White) << "outside the clip";
    // The clip is the drawing's only: it is gone afterwards.
    Fill(Blue, {12, 5, 13, 6});
    EXPECT_EQ(Pixel(12, 5), Blue);
    SIZE size;
    ASSERT_TRUE(GetThemePartSize(theme, BP_CHECKBOX, CBS_CHECKEDNORMAL, &size));
    EXPECT_EQ(size, (SIZE{13, 11}));
}

TEST_F(UxThemeTest, TheClassicThemeDrawsTheClassicPicturesWhateverIsInstalled) {
    kernel::SetThemeService(&Service);
    kernel::SetAppThemed(true);
    // The service is installed and the switch is on, so an empty call list proves that the handle
    // alone selects the classic drawing.
    HTHEME classic = ClassicThemeData(ThemeClass::TreeView);
    const RECT column{0, 0, 19, 16};
    ASSERT_TRUE(DrawThemeBackground(classic, Dc, TVP_GLYPH, GLPS_CLOSED, &column));
    EXPECT_TRUE(Service.Calls.empty());
    // A nine-pixel box framed in the button shadow around a plus.
    const int left = (19 - 9) / 2;
    // Integer division puts the box's corner at (5, 3), so its centre, where the strokes of the
    // plus cross, is at (9, 7).
    const int top = (16 - 9) / 2;
    EXPECT_EQ(Pixel(left, top), RGB(128, 128, 128));
    EXPECT_EQ(Pixel(left + 1, top + 1), White);
    EXPECT_EQ(Pixel(left + 4, top + 4), RGB(0, 0, 0));
    EXPECT_EQ(Pixel(left + 4, top + 2), RGB(0, 0, 0)) << "the plus's upright";
    // Wipes out the plus, so that its upright cannot be left under the minus and spoil the check
    // below.
    Fill(White);
    ASSERT_TRUE(DrawThemeBackground(classic, Dc, TVP_GLYPH, GLPS_OPENED, &column));
    EXPECT_EQ(Pixel(left + 4, top + 2), White) << "a minus only";
    EXPECT_FALSE(DrawThemeBackground(nullptr, Dc, TVP_GLYPH, GLPS_OPENED, &column));
}

} // namespace
