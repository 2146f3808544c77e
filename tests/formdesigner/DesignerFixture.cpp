/*
 * Gives the form designer's tests a temporary machine folder and dialogs answered by script. SetUp
 * installs the Qt backend, then routes dialogs to the script before it prepares the settings; a
 * test then registers its packages and opens the window. Scripted answers are consumed from the
 * front of their queues, and the message texts are kept for the test to compare.
 */
#include "DesignerFixture.h"

#include "TestApplication.h"

#include <DesignerWindow.h>
#include <IdeSettings.h>

#include <qtbackend/QtScreenBackend.h>

#include <base/Machine.h>

#include <QCoreApplication>

#include <cstdlib>

TModalResult TScriptedDialogs::MessageBox(const String&, const String& Msg, TMsgDlgType,
                                          TMsgDlgButtons Buttons) {
    Messages.push_back(Msg);
    if (!Answers.empty()) {
        const TModalResult answer = Answers.front();
        Answers.pop_front();
        return answer;
    }
    // Without a scripted answer the first offered button in enum order wins, so Yes, No and Cancel
    // together give mrYes.
    for (int b = mbYes; b <= mbHelp; ++b)
        if (Buttons.Contains(static_cast<TMsgDlgBtn>(b)))
            return ModalResultOf(static_cast<TMsgDlgBtn>(b));
    return mrOk;
}

bool TScriptedDialogs::ExecuteFile(TOpenDialog& Dialog) {
    if (Files.empty())
        return false;
    Dialog.SetFileName(Files.front().FileName);
    Dialog.SetFilterIndex(Files.front().FilterIndex);
    Files.pop_front();
    return true;
}

void DesignerFixture::SetUp() {
    qttest::App();
    qtbackend::Install(qttest::App());
    FRoot = FMachine.Dir() / "ide";
    std::filesystem::create_directories(FRoot);
    SetDialogBackend(&FDialogs);
    SetDialogDisplay(&FDialogs);
    ASSERT_TRUE(formdesigner::EnsureIdeSettings(FRoot.string()).empty());
}

void DesignerFixture::TearDown() {
    // The window goes first, then Qt's deferred deletions run, while the dialogs are still
    // installed.
    FWindow.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    SetDialogDisplay(nullptr);
    SetDialogBackend(nullptr);
}

void DesignerFixture::RegisterPackage(const String& Path) {
    WriteValue(HKEY_CURRENT_USER, formdesigner::KnownPackagesKey, Path, "Test package");
}

String DesignerFixture::ReadValue(HKEY Root, const String& Key, const String& Name) {
    TRegistry reg;
    reg.SetRootKey(Root);
    return reg.OpenKeyReadOnly(Key) ? reg.ReadString(Name) : String();
}

void DesignerFixture::WriteValue(HKEY Root, const String& Key, const String& Name,
                                 const String& Value) {
    TRegistry reg;
    reg.SetRootKey(Root);
    ASSERT_TRUE(reg.OpenKey(Key, true));
    reg.WriteString(Name, Value);
}

formdesigner::DesignerWindow& DesignerFixture::OpenDesigner() {
    // The registry is read here, once, so packages must be registered before this call.
    FWindow = std::make_unique<formdesigner::DesignerWindow>(formdesigner::LoadKnownPackages());
    FWindow->resize(900, 600);
    FWindow->show();
    return *FWindow;
}
