/*
 * Gives each test its own folder tree, registry and distribution files, and holds the main
 * function that runs the tests. SetUp points the machine folder, the current folder and the dialog
 * backend at the test's own, and TearDown puts them back before deleting the tree. The remaining
 * helpers read and write registry values and files, for preparing a case and for checking it.
 */
#include "SetupFixture.h"

#include <base/Machine.h>

#include <QApplication>

#include <fstream>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;

// The test program's own entry point: the wizard needs a QApplication, on Qt's offscreen
// platform.
int main(int argc, char** argv) {
    // A platform chosen by the caller is kept. The variable has to be set before QApplication is
    // constructed, which is when Qt reads it.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}

void SetupFixture::SetUp() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process number and test name keep parallel runs apart.
    FDir = fs::path(::testing::TempDir()) / ("setup_" + std::to_string(::getpid()) + "_" +
                                             info->test_suite_name() + "_" + info->name());
    fs::remove_all(FDir);
    fs::create_directories(FDir / "machine");
    SetMachineFolder((FDir / "machine").string());
    ASSERT_TRUE(EnsureMachineFolders());
    FSource = FDir / "dist";
    for (int N = 4; N <= 7; ++N) {
        // For 7 this gives vcl/d7/mkTreeStd70.bpl holding "run-time 7", so a test can tell from
        // the text which file was copied.
        const String folder = (FSource / "vcl" / ("d" + std::to_string(N))).string() + "/";
        Put(folder + "mkTreeStd" + std::to_string(N) + "0.bpl", "run-time " + std::to_string(N));
        Put(folder + "mkTreeLib" + std::to_string(N) + "0.bpl", "design-time " + std::to_string(N));
    }
    Put((FSource / "help" / "mkTreeView.hlp").string(), "help");
    Put((FSource / "help" / "mkTreeView.cnt").string(), ":Base mkTreeView.hlp\r\n");
    Put((FSource / "sample" / "sample.mkt").string(), "tree");
    Put((FSource / "readme.txt").string(), "read me");
    FOldCurrent = fs::current_path();
    fs::current_path(FSource);
    SetDialogBackend(&FDialogs);
}

void SetupFixture::TearDown() {
    SetDialogBackend(nullptr);
    // The current folder lies inside FDir, so it is left before the tree is deleted.
    fs::current_path(FOldCurrent);
    SetMachineFolder(String());
    SetMachineWindowsFolder(String());
    fs::permissions(FDir, fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(FDir);
}

String SetupFixture::C(const String& rest) const {
    return (FDir / "machine" / "drive_c").string() + "/" + rest;
}

// HelpFile(7, ".cnt") ends in Delphi7/Help/D7.cnt, HelpFile(4, ".cnt") in
// Delphi4/Help/Delphi4.cnt.
String SetupFixture::HelpFile(int N, const char* extension) const {
    const String base = N == 7 ? "D7" : "Delphi" + std::to_string(N);
    return C("Delphi" + std::to_string(N) + "/Help/" + base + extension);
}

// Calling it again for the same N replaces the search path and help texts but leaves setup's own
// key as it was.
void SetupFixture::AddDelphi(int N, const String& searchPath, bool help, const String& helpText) {
    const String key = "\\Software\\Borland\\Delphi\\" + std::to_string(N) + ".0";
    Write(HKEY_CURRENT_USER, key + "\\Known Packages", "$(DELPHI)\\Bin\\dclstd.bpl",
          "Standard Components");
    Write(HKEY_CURRENT_USER, key + "\\Library", "Search Path", searchPath);
    if (!help)
        return;
    Write(HKEY_LOCAL_MACHINE, key, "RootDir", "C:\\Delphi" + std::to_string(N));
    for (const char* extension : {".cnt", ".ohl", ".ohi"})
        Put(HelpFile(N, extension), helpText);
}

String SetupFixture::Read(HKEY root, const String& key, const String& name) {
    TRegistry registry;
    registry.SetRootKey(root);
    return registry.OpenKeyReadOnly(key) ? registry.ReadString(name) : String("<no key>");
}

void SetupFixture::Write(HKEY root, const String& key, const String& name, const String& value) {
    TRegistry registry;
    registry.SetRootKey(root);
    ASSERT_TRUE(registry.OpenKey(key, true));
    registry.WriteString(name, value);
}

// A missing key gives an empty list, just like a key without values.
std::vector<String> SetupFixture::ValueNames(HKEY root, const String& key) {
    TRegistry registry;
    registry.SetRootKey(root);
    std::vector<String> names;
    if (registry.OpenKeyReadOnly(key))
        registry.GetValueNames(names);
    return names;
}

// A missing file also reads as empty text; binary mode keeps "\r\n" as it is.
String SetupFixture::Content(const String& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void SetupFixture::Put(const String& path, const String& text) {
    fs::create_directories(fs::path(path).parent_path());
    // The temporary stream closes at the end of the statement, so the text is on disk before
    // anything reads it.
    std::ofstream(path, std::ios::binary) << text;
}
