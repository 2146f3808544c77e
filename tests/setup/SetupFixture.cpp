/*
 * Builds the machine each setup test runs on and takes it down again, and holds the entry point of
 * the test program. SetUp writes a small distribution folder and makes it the current one;
 * AddDelphi then adds pretend installations on request. The static registry helpers open a new
 * TRegistry per call, so they see what setup has saved.
 */
#include "SetupFixture.h"

#include <base/Machine.h>

#include <QApplication>

namespace fs = std::filesystem;

// The test program's own entry point: the wizard needs a QApplication, on Qt's offscreen
// platform.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    // GoogleTest has taken its own flags out of argv by now.
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}

void SetupFixture::SetUp() {
    FMachine.emplace("setup", "machine");
    // Stops here on failure, since the rest needs the folders.
    ASSERT_TRUE(EnsureMachineFolders());
    FSource = FMachine->Dir() / "dist";
    for (int N = 4; N <= 7; ++N) {
        const String folder = (FSource / "vcl" / ("d" + std::to_string(N))).string() + "/";
        PutFile(folder + "mkTreeStd" + std::to_string(N) + "0.bpl",
                "run-time " + std::to_string(N));
        PutFile(folder + "mkTreeLib" + std::to_string(N) + "0.bpl",
                "design-time " + std::to_string(N));
    }
    PutFile((FSource / "help" / "mkTreeView.hlp").string(), "help");
    PutFile((FSource / "help" / "mkTreeView.cnt").string(), ":Base mkTreeView.hlp\r\n");
    PutFile((FSource / "sample" / "sample.mkt").string(), "tree");
    PutFile((FSource / "readme.txt").string(), "read me");
    FOldCurrent = fs::current_path();
    // Setup names its source files relative to the current folder.
    fs::current_path(FSource);
    SetDialogBackend(&FDialogs);
}

// The current folder lies inside the test's folder, so it is left before the machine goes.
void SetupFixture::TearDown() {
    SetDialogBackend(nullptr);
    fs::current_path(FOldCurrent);
    FMachine.reset();
}

String SetupFixture::C(const String& rest) const {
    return FMachine->C(rest);
}

// Delphi 7 gives Delphi7/Help/D7.cnt, Delphi 4 gives Delphi4/Help/Delphi4.cnt.
String SetupFixture::HelpFile(int N, const char* extension) const {
    const String base = N == 7 ? "D7" : "Delphi" + std::to_string(N);
    return C("Delphi" + std::to_string(N) + "/Help/" + base + extension);
}

// A repeated call resets these values and files but leaves others, such as setup's own record.
void SetupFixture::AddDelphi(int N, const String& searchPath, bool help, const String& helpText) {
    const String key = "\\Software\\Borland\\Delphi\\" + std::to_string(N) + ".0";
    Write(HKEY_CURRENT_USER, key + "\\Known Packages", "$(DELPHI)\\Bin\\dclstd.bpl",
          "Standard Components");
    Write(HKEY_CURRENT_USER, key + "\\Library", "Search Path", searchPath);
    if (!help)
        return;
    Write(HKEY_LOCAL_MACHINE, key, "RootDir", "C:\\Delphi" + std::to_string(N));
    for (const char* extension : {".cnt", ".ohl", ".ohi"})
        PutFile(HelpFile(N, extension), helpText);
}

// The marker tells a missing key from an empty value.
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

// A missing key gives an empty list.
std::vector<String> SetupFixture::ValueNames(HKEY root, const String& key) {
    TRegistry registry;
    registry.SetRootKey(root);
    std::vector<String> names;
    if (registry.OpenKeyReadOnly(key))
        registry.GetValueNames(names);
    return names;
}
