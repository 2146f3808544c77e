#pragma once
// A temporary machine with pretend Delphi installations, a distribution folder that the test
// writes itself (and makes the current folder), and message boxes and the folder picker answered
// by script.

#include <MachineFolder.h>

#include <base/Types.h>
#include <vcl/Dialogs.h>
#include <vcl/Registry.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <vector>

struct TShownMessage {
    String text;
    TMsgDlgType type;
};

class TScriptedDialogs : public IDialogBackend {
public:
    TModalResult MessageBox(const String&, const String& Msg, TMsgDlgType DlgType,
                            TMsgDlgButtons) override {
        Messages.push_back({Msg, DlgType});
        return mrOk;
    }
    bool BrowseForFolder(const String&, String& Folder, bool ShowPath) override {
        ShowPathAsked = ShowPath;
        if (FolderAnswer.empty())
            return false;
        Folder = FolderAnswer;
        return true;
    }
    bool OpenDocument(const String&) override { return false; }

    std::vector<TShownMessage> Messages;
    String FolderAnswer; // empty: the user cancels
    bool ShowPathAsked = false;
};

class SetupFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Makes the current user's settings of Delphi N (and, with help, its root folder under the
    // local machine with the three help files holding `helpText`).
    void AddDelphi(int N, const String& searchPath = "$(DELPHI)\\Lib", bool help = true,
                   const String& helpText = ":Base Delphi.hlp\r\n");
    String HelpFile(int N, const char* extension) const;
    // The Linux path of a file under drive C:.
    String C(const String& rest) const;

    static String Read(HKEY root, const String& key, const String& name);
    static void Write(HKEY root, const String& key, const String& name, const String& value);
    static std::vector<String> ValueNames(HKEY root, const String& key);

    // The machine folder is "machine" inside the test's folder, beside the distribution folder.
    // It is made afresh by each SetUp (a test may tear down and set up again for a new machine).
    std::optional<TMachineFolder> FMachine;
    std::filesystem::path FSource;
    std::filesystem::path FOldCurrent;
    TScriptedDialogs FDialogs;
};
