#pragma once
// A temporary machine folder for the form designer, with the IDE's keys as the designer makes
// them, message boxes and the standard file dialogs answered by script, and the test package
// registered in "Known Packages".

#include <MachineFolder.h>

#include <base/Types.h>
#include <vcl/Dialogs.h>
#include <vcl/Registry.h>

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <vector>

namespace formdesigner {
class DesignerWindow;
}

class TScriptedDialogs : public IDialogBackend, public IDialogDisplay {
public:
    TModalResult MessageBox(const String&, const String& Msg, TMsgDlgType, TMsgDlgButtons) override;
    bool BrowseForFolder(const String&, String&, bool) override { return false; }
    bool OpenDocument(const String&) override { return false; }
    bool ExecuteFont(TFontDialog&) override { return false; }
    bool ExecuteColor(TColorDialog&) override { return false; }
    // The next file name answered, with the filter index chosen; none left: cancelled.
    bool ExecuteFile(TOpenDialog& Dialog) override;

    std::vector<String> Messages;
    std::deque<TModalResult> Answers; // none left: the first button
    struct TFileAnswer {
        String FileName;
        Integer FilterIndex;
    };
    std::deque<TFileAnswer> Files;
};

class DesignerFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes a value of "Known Packages" (the package path with its description).
    static void RegisterPackage(const String& Path);
    static String ReadValue(HKEY Root, const String& Key, const String& Name);
    static void WriteValue(HKEY Root, const String& Key, const String& Name, const String& Value);
    // A designer window on the packages of the registry, shown offscreen.
    formdesigner::DesignerWindow& OpenDesigner();
    String Path(const String& Name) const { return (FMachine.Dir() / Name).string(); }

    TMachineFolder FMachine{"formdesigner"};
    std::filesystem::path FRoot; // the IDE's root folder
    TScriptedDialogs FDialogs;
    std::unique_ptr<formdesigner::DesignerWindow> FWindow;
};
