// Loading the packages of "Known Packages": the IDE keys made at start, packages that load and
// register, and the ones that fail reported by name and skipped; the --list-palette command.

#include "DesignerFixture.h"

#include <Raises.h>

#include <DesignerWindow.h>
#include <IdeSettings.h>
#include <PackageLoader.h>

#include <base/Exceptions.h>
#include <base/Machine.h>
#include <vcl/WineServer.h>

#include "FakeWineServer.h"

#include <elf.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <fstream>

using namespace formdesigner;

namespace {

// Runs the command through the shell and gathers its standard output in pieces of up to 255
// characters until end of file; standard error is not captured. ExitCode becomes -1 when the pipe
// can't be opened or the command doesn't exit normally, for example when a signal ends it.
String RunCommand(const String& Command, int& ExitCode) {
    String output;
    FILE* pipe = popen(Command.c_str(), "r");
    std::array<char, 256> buffer{};
    while (pipe != nullptr && fgets(buffer.data(), buffer.size(), pipe) != nullptr)
        output += buffer.data();
    const int status = pipe != nullptr ? pclose(pipe) : -1;
    ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return output;
}

} // namespace

// The first checks run without a call of their own to EnsureIdeSettings, so they depend on the
// fixture having set up the keys and help files for FRoot.
TEST_F(DesignerFixture, StartMakesTheIdeKeysAndKeepsWhatIsThere) {
    EXPECT_EQ(ReadValue(HKEY_LOCAL_MACHINE, IdeKey, RootDirValue), UnixPathToDos(FRoot.string()));
    EXPECT_EQ(ReadValue(HKEY_CURRENT_USER, LibraryKey, SearchPathValue), DefaultSearchPath);
    for (const char* file : {"D7.cnt", "D7.ohl", "D7.ohi"})
        EXPECT_TRUE(std::filesystem::exists(FRoot / "help" / file)) << file;

    // An installation elsewhere and the user's own search path stay as they are.
    WriteValue(HKEY_LOCAL_MACHINE, IdeKey, RootDirValue, "C:\\Delphi7");
    WriteValue(HKEY_CURRENT_USER, LibraryKey, SearchPathValue, "C:\\mine");
    // A root folder different from FRoot is passed on purpose: had the call replaced the stored
    // root or made help files for the new one, the changed value or the folder "other" would show
    // it. The empty result means there was nothing to report.
    EXPECT_TRUE(EnsureIdeSettings(Path("other")).empty());
    EXPECT_EQ(ReadValue(HKEY_LOCAL_MACHINE, IdeKey, RootDirValue), "C:\\Delphi7");
    EXPECT_EQ(ReadValue(HKEY_CURRENT_USER, LibraryKey, SearchPathValue), "C:\\mine");
    EXPECT_FALSE(std::filesystem::exists(Path("other")));
}

TEST_F(DesignerFixture, StartWritesNoSettingsWhileAWineServerRunsOnTheMachineFolder) {
    // The file must be gone before the call, as its absence afterwards is what shows that nothing
    // was written.
    std::filesystem::remove(FMachine.Dir() / "user.reg");
    // The server object has to stay alive through the call and the comparison, because the
    // expected message is built from its process.
    TFakeWineServer server(FMachine.Dir(), FMachine.Dir() / "wine-server");
    EXPECT_EQ(EnsureIdeSettings(Path("other")), std::vector<String>{WineServerRunningMessage(
                                                    FMachine.Dir().string(), server.Process())});
    EXPECT_FALSE(std::filesystem::exists(FMachine.Dir() / "user.reg"));
    EXPECT_FALSE(std::filesystem::exists(Path("other")));
}

TEST_F(DesignerFixture, StartRefusesAUserRegistryThatIsAnEndlessSource) {
    const std::filesystem::path userReg = FMachine.Dir() / "user.reg";
    // create_symlink throws when the path already exists, so the real file goes first.
    std::filesystem::remove(userReg);
    // Reading /dev/zero never reaches an end, so a loader that read the file whole would not
    // return. The refusal has to come from the kind of file, before its content is read.
    std::filesystem::create_symlink("/dev/zero", userReg);
    EXPECT_TRUE(Raises<ERegistryException>([&] { EnsureIdeSettings(Path("other")); },
                                           "Cannot read the registry file \"" + userReg.string() +
                                               "\". It is not a regular file"));
}

TEST_F(DesignerFixture, KnownPackagesLoadOrAreReportedAndSkipped) {
    std::ofstream(Path("notes.bpl")) << "not a shared object\n";
    struct Row {
        const char* Case;
        String Registered;
        bool Loaded;
        const char* Error;
    };
    const Row rows[] = {
        {"the test package", UnixPathToDos(TEST_PACKAGE), true, ""},
        {"a path that does not exist", "C:\\nowhere\\mkGone70.bpl", false,
         "The file does not exist"},
        {"a file that is not a package", UnixPathToDos(Path("notes.bpl")), false,
         "It is not a package (no shared object of this machine)"},
        {"a path under the IDE's root folder", "$(DELPHI)\\Bin\\dclstd70.bpl", false,
         "The file does not exist"},
    };
    // Packages are registered in table order, and the results are later matched to the rows by
    // index, so the loader must keep that order and give one result for each entry, failed ones
    // included.
    for (const Row& row : rows)
        RegisterPackage(row.Registered);

    const std::vector<TPackageLoadResult> results = LoadKnownPackages();
    // This must stop the test on a mismatch, since the loop below uses the index of a result to
    // reach into rows.
    ASSERT_EQ(results.size(), std::size(rows));
    for (std::size_t i = 0; i < results.size(); ++i) {
        SCOPED_TRACE(rows[i].Case);
        // The name is the text as registered, so "$(DELPHI)" stays unexpanded in it and the user
        // can recognise the entry.
        EXPECT_EQ(results[i].Name, rows[i].Registered);
        EXPECT_EQ(results[i].Loaded, rows[i].Loaded);
        EXPECT_EQ(results[i].Error, rows[i].Error);
    }
    const std::vector<String> palette = PaletteLines();
    EXPECT_NE(std::find(palette.begin(), palette.end(), "Tests: TTestPanel"), palette.end());

    // The designer tells the user of each one in one message.
    OpenDesigner().ReportPackageFailures();
    // Three of the four rows fail, yet one message box is expected, so the failures have to be
    // joined into a single text.
    ASSERT_EQ(FDialogs.Messages.size(), 1u);
    EXPECT_NE(FDialogs.Messages[0].find("Can't load package C:\\nowhere\\mkGone70.bpl"),
              String::npos);
    EXPECT_NE(FDialogs.Messages[0].find("notes.bpl"), String::npos);
}

TEST_F(DesignerFixture, NeededLibrariesOfAPackageAreRead) {
    std::vector<String> needed;
    String error;
    ASSERT_TRUE(ReadNeededLibraries(TEST_PACKAGE, needed, error)) << error;
    // Matching the prefix accepts a name with a version suffix, such as libc.so.6.
    EXPECT_NE(std::find_if(needed.begin(), needed.end(),
                           [](const String& n) { return n.rfind("libc.so", 0) == 0; }),
              needed.end());
    // A file cut short inside its header is no package, and reading it stops at its end.
    std::ofstream(Path("short.bpl"), std::ios::binary) << "\x7f"
                                                          "ELF\x02\x01\x01";
    // The file has only 7 bytes, the magic and three more, where an Elf64_Ehdr takes 64. The
    // vector still holds the names from the first call, so the next check also shows that a failed
    // read empties it.
    EXPECT_FALSE(ReadNeededLibraries(Path("short.bpl"), needed, error));
    EXPECT_TRUE(needed.empty());

    // A dynamic section that claims more bytes than the file has is refused before anything is
    // allocated for it.
    std::ifstream in(TEST_PACKAGE, std::ios::binary);
    // The extra parentheses around the first argument keep this from being parsed as a function
    // declaration.
    String bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Elf64_Ehdr header;
    std::memcpy(&header, bytes.data(), sizeof header);
    // Walks the section table inside the copy of the file, so the edit below changes these bytes
    // and not the package on disk.
    for (int i = 0; i < header.e_shnum; ++i) {
        auto* section =
            reinterpret_cast<Elf64_Shdr*>(bytes.data() + header.e_shoff + i * sizeof(Elf64_Shdr));
        // Only the size field of the dynamic section header changes, to 2^62 bytes; the rest stays
        // a valid shared object, so the error can only come from the size check.
        if (section->sh_type == SHT_DYNAMIC)
            section->sh_size = std::uint64_t{1} << 62;
    }
    std::ofstream(Path("huge.bpl"), std::ios::binary) << bytes;
    EXPECT_FALSE(ReadNeededLibraries(Path("huge.bpl"), needed, error));
    EXPECT_EQ(error, "It is not a package (its dynamic section is damaged)");
}

TEST_F(DesignerFixture, ListPalettePrintsPagesComponentsAndFailures) {
    RegisterPackage(UnixPathToDos(TEST_PACKAGE));
    RegisterPackage("C:\\nowhere\\mkGone70.bpl");
    int code = -1;
    // The command runs as a separate process, so it is given the fixture's machine folder, where
    // the packages were registered, and the same root.
    const String output = RunCommand(String(FORMDESIGNER_EXE) + " --list-palette --machine " +
                                         FMachine.Dir().string() + " --root " + FRoot.string(),
                                     code);
    // A package that fails to load doesn't make the command fail: its line follows the palette on
    // standard output and the exit code stays 0.
    EXPECT_EQ(code, 0);
    EXPECT_EQ(output, "Tests: TTestPanel\n"
                      "Can't load package C:\\nowhere\\mkGone70.bpl: The file does not exist\n");

    // An unknown option gives exit code 2, which tells wrong usage apart from a listing with
    // failed packages.
    RunCommand(String(FORMDESIGNER_EXE) + " --list-palette --bogus 2>/dev/null", code);
    EXPECT_EQ(code, 2);
}
