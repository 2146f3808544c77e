/*
 * Drives the setup wizard through its real widgets, as a user would, and checks the pages,
 * messages, registry and files that result. Start builds both forms anew on the machine the test
 * has prepared, Click and Tick work the controls by object name, and Page, Summary and Results
 * read back what is shown. Message boxes and the folder picker are answered by the fixture's
 * scripted dialogs, whereas the confirmation dialog is a real form that needs its answer queued
 * before it opens. A second Start in a test stands for launching the program again on the same
 * machine.
 */
#include "SetupFixture.h"

#include "confirm.h"
#include "installer.h"

#include <base/Machine.h>

#include <QAccessible>
#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

// Compared character for character, including the line break written as \n\r in that order.
const char NoVersion[] = "Cannot detect Delphi 4/5/6/7 installed.\n\rSetup will close.";

// Owns both forms, so that a test can drop them and start again while the machine stays.
class SetupWizardTest : public SetupFixture {
protected:
    // Makes both forms, as the program does, and shows the wizard unless it ended at start.
    void Start() {
        // The forms of an earlier Start go first, so two wizards never exist side by side.
        FConfirm.reset();
        FMain.reset();
        FMain = std::make_unique<TfrmMain>();
        FConfirm = std::make_unique<TfrmConfirm>();
        // A wizard that ended while being built is not shown, and waiting for its window would
        // only run out of time.
        if (!FMain->IsTerminated()) {
            FMain->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(FMain.get()));
        }
    }
    // The forms go before the fixture takes away the dialog backend and the machine they were
    // built on.
    void TearDown() override {
        FConfirm.reset();
        FMain.reset();
        SetupFixture::TearDown();
    }
    // The default type finds a widget of any class, which suits the pages; a missing name is
    // reported with the test's failure.
    template <typename T = QWidget> T* Get(const char* name) const {
        T* widget = FMain->findChild<T*>(name);
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    String Page() const {
        return Get<QStackedWidget>("Page")->currentWidget()->objectName().toStdString();
    }
    // Clicks a button the way a user does; only the buttons of the page shown can be reached.
    void Click(const char* name) {
        // A stacked widget hides all pages but the current one, so isVisible is false for a button
        // on another page.
        QPushButton* button = Get<QPushButton>(name);
        ASSERT_TRUE(button->isVisible()) << name << " is not on the page shown";
        QTest::mouseClick(button, Qt::LeftButton);
    }
    // Sets a state rather than toggling it: a box that already stands as wanted is left alone.
    // Unlike Click it does not ask for the box to be on the page shown, and ButtonsSwitchThePages
    // sets rbUn while the welcome page is still up.
    void Tick(const char* name, bool on) {
        QAbstractButton* box = Get<QAbstractButton>(name);
        if (box->isChecked() != on)
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
    }
    // Clicks Next on the welcome, version, mode and summary pages with the answers as they
    // stand, choosing to uninstall when asked to: an installation then waits on the destination
    // page, an uninstallation has run and shows its results.
    void ClickThroughTheChoices(bool Uninstall = false) {
        // Button2 leaves the welcome page, Button4 accepts the agreement, Button5 leaves the
        // options and Button14 the summary. When uninstalling, that last click already does the
        // work.
        Click("Button2");
        Click("Button4");
        if (Uninstall)
            Tick("rbUn", true);
        Click("Button5");
        Click("Button14");
    }
    // Answers the confirmation dialog with its button `name` once it is shown.
    void AnswerConfirmation(const char* name) {
        // Call this before the click that opens the dialog. The click does not return while the
        // dialog waits for its answer, so the answer has to come from a timer that fires once
        // events are handled inside it.
        QTimer::singleShot(0, [this, name] {
            ASSERT_TRUE(FConfirm->isVisible());
            QTest::mouseClick(FConfirm->findChild<QPushButton*>(name), Qt::LeftButton);
        });
    }
    String Summary() const { return Get<QPlainTextEdit>("memChoice")->toPlainText().toStdString(); }
    // Read from a property of the label instead of its displayed text, so the expected strings can
    // spell out the line breaks.
    String Results() const {
        return Get<QLabel>("labResult1")->property(ResultCaptionProperty).toString().toStdString();
    }

    std::unique_ptr<TfrmMain> FMain;
    std::unique_ptr<TfrmConfirm> FConfirm;
};

// Each combination gets a machine of its own, since Delphi versions added for one would still be
// found in the next.
TEST_F(SetupWizardTest, DetectionEnablesAndTicksExactlyTheVersionsFound) {
    // Every combination of the four versions but none (which ends setup, below).
    for (int combination = 1; combination < 16; ++combination) {
        // The framework has already called SetUp once, so each round begins by undoing the one
        // before. The last machine is left for the framework's own TearDown.
        TearDown();
        SetUp();
        // Bit N - 4 stands for Delphi N: combination 5 is binary 0101, which adds Delphi 4 and 6.
        for (int N = 4; N <= 7; ++N)
            if (combination & (1 << (N - 4)))
                AddDelphi(N);
        Start();
        for (int N = 4; N <= 7; ++N) {
            const String box = "ckD" + std::to_string(N);
            const bool found = (combination & (1 << (N - 4))) != 0;
            EXPECT_EQ(Get<QCheckBox>(box.c_str())->isEnabled(), found) << combination << " " << box;
            EXPECT_EQ(Get<QCheckBox>(box.c_str())->isChecked(), found) << combination << " " << box;
        }
        EXPECT_EQ(Page(), "Tab1");
    }
    // The wizard of the last round, with all four versions, is still up here.
    EXPECT_EQ(FMain->windowTitle().toStdString(), "Velmora Delphi component installer -  Welcome");
    EXPECT_EQ(FMain->width(), 450);
    EXPECT_EQ(FMain->height(), 335 - 20) << "the hidden tabs take no room";
}

// No AddDelphi call is made, so there is nothing to detect. The forms exist all the same, which
// lets the test ask the wizard whether it ended.
TEST_F(SetupWizardTest, NoVersionFoundEndsTheProgramWithItsMessage) {
    Start();
    EXPECT_TRUE(FMain->IsTerminated());
    EXPECT_FALSE(FMain->isVisible());
    ASSERT_EQ(FDialogs.Messages.size(), 1u);
    EXPECT_EQ(FDialogs.Messages[0].text, NoVersion);
    EXPECT_EQ(FDialogs.Messages[0].type, mtError);
}

// The second line of the file opens a key with a bracket and never closes it. The damage is
// reported first; with no readable settings no Delphi is found either, so the usual message
// follows and ends setup.
TEST_F(SetupWizardTest, ADamagedRegistryFileIsReportedAndEndsTheProgram) {
    PutFile((FMachine->Dir() / "machine" / "user.reg").string(),
            "WINE REGISTRY Version 2\n[Software\n");
    Start();
    EXPECT_TRUE(FMain->IsTerminated());
    ASSERT_EQ(FDialogs.Messages.size(), 2u);
    EXPECT_NE(FDialogs.Messages[0].text.find("is damaged at line 2"), String::npos);
    EXPECT_EQ(FDialogs.Messages[1].text, NoVersion);
}

// Each row starts a new wizard and names the whole chain of clicks from the welcome page, so no
// row depends on the page another one ended on.
TEST_F(SetupWizardTest, ButtonsSwitchThePages) {
    AddDelphi(7);
    const struct {
        const char* name;
        std::vector<const char*> clicks;
        bool uninstall;
        const char* page;
    } rows[] = {
        {"start", {}, false, "Tab1"},
        {"welcome Next", {"Button2"}, false, "Tab2"},
        {"agreement Yes", {"Button2", "Button4"}, false, "Tab3"},
        {"choices Back", {"Button2", "Button4", "Button7"}, false, "Tab2"},
        {"choices Next", {"Button2", "Button4", "Button5"}, false, "Tab4"},
        {"confirmation Back", {"Button2", "Button4", "Button5", "Button13"}, false, "Tab3"},
        {"confirmation Next when installing",
         {"Button2", "Button4", "Button5", "Button14"},
         false,
         "Tab5"},
        {"destination Back",
         {"Button2", "Button4", "Button5", "Button14", "Button8"},
         false,
         "Tab4"},
        {"confirmation Next when uninstalling",
         {"Button2", "Button4", "Button5", "Button14"},
         true,
         "Tab6"},
    };
    for (const auto& row : rows) {
        Start();
        // Chosen before the first click, so that the installing and uninstalling rows can share
        // the same clicks. The two differ only after Button14, which leads to the destination page
        // or straight to the results.
        Tick("rbUn", row.uninstall);
        for (const char* button : row.clicks)
            Click(button);
        EXPECT_EQ(Page(), row.page) << row.name;
    }
}

// The summary has to be made afresh each time the page is entered; text kept from the first visit
// would still list Delphi 4 and the word Install.
TEST_F(SetupWizardTest, TheSummaryFollowsTheChoicesAfterGoingBack) {
    AddDelphi(4);
    AddDelphi(7);
    Start();
    Click("Button2");
    Click("Button4");
    Click("Button5");
    EXPECT_EQ(Summary(),
              "Install mkTreeView Control for Delphi 4\nInstall mkTreeView Control for Delphi 7");
    // Goes back from the summary to the options page, where the boxes are.
    Click("Button13");
    Tick("ckD4", false);
    Tick("rbUn", true);
    Click("Button5");
    EXPECT_EQ(Summary(), "Uninstall mkTreeView Control for Delphi 7");
    Click("Button13");
    // This was the last ticked version, so Next must refuse: the wizard stays on the options page
    // and shows a warning instead of an empty summary.
    Tick("ckD7", false);
    Click("Button5");
    EXPECT_EQ(Page(), "Tab3");
    ASSERT_EQ(FDialogs.Messages.size(), 1u);
    EXPECT_EQ(FDialogs.Messages[0].text, "You must select at least one component version.");
    EXPECT_EQ(FDialogs.Messages[0].type, mtWarning);
}

TEST_F(SetupWizardTest, CancelAsksFirstResumeStaysExitEnds) {
    AddDelphi(7);
    Start();
    Click("Button2");
    // In the confirmation dialog Button1 resumes and Button2 ends setup. The main form has buttons
    // of the same names, which Click looks up there and not here.
    AnswerConfirmation("Button1");
    Click("Button3");
    EXPECT_EQ(Page(), "Tab2");
    EXPECT_FALSE(FMain->IsTerminated());
    EXPECT_FALSE(FConfirm->isVisible());
    // The first answer has been used up, so the second opening of the dialog needs one of its own.
    AnswerConfirmation("Button2");
    Click("Button3");
    EXPECT_TRUE(FMain->IsTerminated());
    EXPECT_FALSE(FMain->isVisible());
    EXPECT_FALSE(FConfirm->isVisible());
}

TEST_F(SetupWizardTest, EveryCancelAsksAndResumeStaysOnItsPage) {
    AddDelphi(7);
    Start();
    // The order of the rows matters: each Next leads to the page of the following row. The last
    // row has none, because going on from the destination page would start the installation.
    const struct {
        const char* cancel;
        const char* next;
        const char* page;
    } rows[] = {{"Button1", "Button2", "Tab1"},
                {"Button3", "Button4", "Tab2"},
                {"Button6", "Button5", "Tab3"},
                {"Button15", "Button14", "Tab4"},
                {"Button10", nullptr, "Tab5"}};
    for (const auto& row : rows) {
        AnswerConfirmation("Button1");
        Click(row.cancel);
        EXPECT_EQ(Page(), row.page) << row.cancel;
        EXPECT_FALSE(FMain->IsTerminated()) << row.cancel;
        if (row.next != nullptr)
            Click(row.next);
    }
}

TEST_F(SetupWizardTest, InstallAndUninstallThroughTheWizard) {
    AddDelphi(7);
    Start();
    EXPECT_EQ(Get<QLabel>("labDes")->text().toStdString(),
              "C:\\Program Files\\Velmora\\mkTreeView");
    ClickThroughTheChoices();
    // The picker answers with a Linux path, and the wizard must show it as the DOS path that
    // UnixPathToDos gives.
    FDialogs.FolderAnswer = (FMachine->Dir() / "chosen").string();
    std::filesystem::create_directories(FMachine->Dir() / "chosen");
    Click("Button12");
    EXPECT_TRUE(FDialogs.ShowPathAsked);
    const String D = UnixPathToDos((FMachine->Dir() / "chosen").string());
    ASSERT_EQ(Get<QLabel>("labDes")->text().toStdString(), D);
    Click("Button9");
    EXPECT_EQ(Page(), "Tab6");
    EXPECT_EQ(Results(), "Velmora TreeView Control for Delphi 7 has been intsalled.\n\r"
                         "Velmora TreeView Help files has been registered into your system.");
    EXPECT_EQ(FileContent((FMachine->Dir() / "chosen" / "readme.txt").string()), "read me");
    EXPECT_EQ(Read(HKEY_CURRENT_USER, "\\Software\\Borland\\Delphi\\7.0\\Library", "Search Path"),
              "$(DELPHI)\\Lib;" + D + "\\vcl\\d7");
    Click("Button11");
    EXPECT_TRUE(FMain->IsTerminated());

    // A new launch that is never pointed at the chosen folder, so what it removes has to come from
    // the record the install left in the registry.
    Start();
    ClickThroughTheChoices(true);
    EXPECT_EQ(Page(), "Tab6");
    EXPECT_EQ(Results(),
              "Velmora TreeView Control for Delphi 7 has been removed from your system.\n\r");
    // The uninstall writes the path anew with a semicolon after each piece, which is why one
    // remains at the end.
    EXPECT_EQ(Read(HKEY_CURRENT_USER, "\\Software\\Borland\\Delphi\\7.0\\Library", "Search Path"),
              "$(DELPHI)\\Lib;");
}

// The whole way a user goes: the wizard installs the real packages from the distribution folder
// the build makes, the form designer then has the component on its palette, and after the
// wizard's uninstall it has not.
TEST_F(SetupWizardTest, TheFormDesignerFindsWhatTheWizardInstalled) {
    AddDelphi(7);
    // Replaces the fixture's pretend distribution as the current folder; TearDown goes back to the
    // folder from before SetUp either way.
    std::filesystem::current_path(MKTREE_DIST_FOLDER);
    // Runs the designer as a separate process on the same machine folder and returns the palette
    // it prints. Each call starts it anew, so it reads the registry as it stands at that moment.
    const auto palette = [this] {
        QProcess designer;
        designer.start(MKTREE_FORMDESIGNER,
                       {"--list-palette", "--machine",
                        QString::fromStdString((FMachine->Dir() / "machine").string()), "--root",
                        QString::fromStdString((FMachine->Dir() / "ide").string())});
        EXPECT_TRUE(designer.waitForFinished(60000));
        EXPECT_EQ(designer.exitCode(), 0);
        return designer.readAllStandardOutput().toStdString();
    };
    const String component = "Velmora: TmkTreeView\n";
    // Shows that the component is missing beforehand, so that finding it later can be put down to
    // the install.
    EXPECT_EQ(palette().find(component), String::npos);

    Start();
    ClickThroughTheChoices();
    Click("Button9");
    ASSERT_EQ(Page(), "Tab6");
    Click("Button11");
    EXPECT_NE(palette().find(component), String::npos);

    Start();
    ClickThroughTheChoices(true);
    ASSERT_EQ(Page(), "Tab6");
    EXPECT_EQ(palette().find(component), String::npos);
}

TEST_F(SetupWizardTest, TheDefaultDestinationIsOnTheWindowsFoldersDrive) {
    AddDelphi(7);
    // Has to come before Start, since the label is read as soon as the wizard is up, with no click
    // in between.
    SetMachineWindowsFolder("D:\\WINNT");
    Start();
    EXPECT_EQ(Get<QLabel>("labDes")->text().toStdString(),
              "D:\\Program Files\\Velmora\\mkTreeView");
    EXPECT_EQ(FMain->SystemFolder(), "D:\\WINNT\\system32");
}

// FolderAnswer is left empty, which makes the scripted picker report a cancel. The label must then
// keep the default.
TEST_F(SetupWizardTest, ACancelledFolderPickerKeepsTheDestination) {
    AddDelphi(7);
    Start();
    ClickThroughTheChoices();
    Click("Button12");
    EXPECT_EQ(Get<QLabel>("labDes")->text().toStdString(),
              "C:\\Program Files\\Velmora\\mkTreeView");
}

TEST_F(SetupWizardTest, ADestinationThatCannotBeMadeEndsSetup) {
    AddDelphi(7);
    // A plain file sits where the folder C:\blocked would be needed, so C:\blocked\dest cannot be
    // created below it.
    PutFile(C("blocked"), "a file where the folder should go");
    Start();
    FDialogs.FolderAnswer = C("blocked/dest");
    ClickThroughTheChoices();
    Click("Button12");
    // Makes sure the picked folder was taken over; with the default destination the failure below
    // would not come about.
    ASSERT_EQ(Get<QLabel>("labDes")->text().toStdString(), "C:\\blocked\\dest");
    Click("Button9");
    ASSERT_EQ(FDialogs.Messages.size(), 1u);
    EXPECT_EQ(FDialogs.Messages[0].text, "Cannot create destination folder.");
    EXPECT_TRUE(FMain->IsTerminated());
    // The run ended before any package reached the system folder.
    EXPECT_FALSE(std::filesystem::exists(C("windows/system32/mkTreeStd70.bpl")));
}

// Versions are handled in ascending order and a failure ends the run without undoing anything: 4
// is complete, 5 fails and 7 is never reached.
TEST_F(SetupWizardTest, ARegistryFailureEndsTheRunKeepingWhatWasDone) {
    AddDelphi(4);
    AddDelphi(5);
    AddDelphi(7);
    // Takes away the key that the package of Delphi 5 is registered under, so the failure falls on
    // the second of the three versions.
    TRegistry().DeleteKey("\\Software\\Borland\\Delphi\\5.0\\Known Packages");
    Start();
    ClickThroughTheChoices();
    Click("Button9");
    EXPECT_EQ(Page(), "Tab5");
    ASSERT_EQ(FDialogs.Messages.size(), 1u);
    EXPECT_EQ(FDialogs.Messages[0].text, "Failed to set data for 'C:\\Program "
                                         "Files\\Velmora\\mkTreeView\\vcl\\d5\\mkTreeLib50.bpl'");
    // The results list just the version that was finished, and the wizard stays on the destination
    // page instead of moving on to them.
    EXPECT_EQ(Results(), "Velmora TreeView Control for Delphi 4 has been intsalled.\n\r");
    EXPECT_NE(Read(HKEY_CURRENT_USER, "\\Software\\Borland\\Delphi\\4.0\\Library", "Search Path")
                  .find("vcl\\d4"),
              String::npos);
    EXPECT_EQ(Read(HKEY_CURRENT_USER, "\\Software\\Borland\\Delphi\\7.0\\Library", "Search Path"),
              "$(DELPHI)\\Lib")
        << "the versions after the failure are not handled";
}

TEST_F(SetupWizardTest, AFailedCopyShowsTheFileAndTheReasonAndRegistersNothing) {
    AddDelphi(7);
    // A link to /dev/full stands for a destination whose disk is full.
    std::filesystem::create_directories(C("Program Files/Velmora/mkTreeView"));
    // The link is in place before the install, so copying readme.txt writes through it and fails
    // with the system's disk-full error.
    std::filesystem::create_symlink("/dev/full", C("Program Files/Velmora/mkTreeView/readme.txt"));
    Start();
    ClickThroughTheChoices();
    Click("Button9");
    EXPECT_EQ(Page(), "Tab5");
    ASSERT_EQ(FDialogs.Messages.size(), 1u);
    EXPECT_EQ(FDialogs.Messages[0].text, "Cannot copy \"readme.txt\" to \"C:\\Program "
                                         "Files\\Velmora\\mkTreeView\\readme.txt\". No space "
                                         "left on device");
    EXPECT_EQ(Results(), "");
    // The path is as AddDelphi left it, because the files are copied before anything is
    // registered.
    EXPECT_EQ(Read(HKEY_CURRENT_USER, "\\Software\\Borland\\Delphi\\7.0\\Library", "Search Path"),
              "$(DELPHI)\\Lib");
}

} // namespace

namespace {

// A screen reader names each page of the wizard as it comes up.
TEST_F(SetupWizardTest, EachPageHasANameForScreenReaders) {
    AddDelphi(7);
    Start();
    const std::pair<const char*, const char*> pages[] = {
        {"Tab1", "Welcome"},      {"Tab2", "License agreement"},  {"Tab3", "Installation options"},
        {"Tab4", "Confirmation"}, {"Tab5", "Destination folder"}, {"Tab6", "Finished"},
    };
    for (const auto& [page, name] : pages) {
        // The pages that are not shown can be asked as well, so the test needs no clicks to reach
        // them.
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(Get(page));
        ASSERT_NE(iface, nullptr) << page;
        EXPECT_EQ(iface->text(QAccessible::Name).toStdString(), name) << page;
    }
}

} // namespace
