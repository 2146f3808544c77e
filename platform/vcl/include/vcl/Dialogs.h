#pragma once
// Message boxes, the folder picker and opening a document with the desktop's program. A screen
// backend fills them in (the Qt backend with Qt's dialogs); tests install scripted answers. With
// no backend installed a message goes to standard error and is answered with its first button,
// the folder picker is cancelled and nothing is opened.

#include <base/Set.h>
#include <base/Types.h>

using TModalResult = Integer;
inline constexpr TModalResult mrNone = 0;
inline constexpr TModalResult mrOk = 1;
inline constexpr TModalResult mrCancel = 2;
inline constexpr TModalResult mrAbort = 3;
inline constexpr TModalResult mrRetry = 4;
inline constexpr TModalResult mrIgnore = 5;
inline constexpr TModalResult mrYes = 6;
inline constexpr TModalResult mrNo = 7;
inline constexpr TModalResult mrAll = 8;
inline constexpr TModalResult mrNoToAll = 9;
inline constexpr TModalResult mrYesToAll = 10;

enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
enum TMsgDlgBtn {
    mbYes,
    mbNo,
    mbOK,
    mbCancel,
    mbAbort,
    mbRetry,
    mbIgnore,
    mbAll,
    mbNoToAll,
    mbYesToAll,
    mbHelp
};
using TMsgDlgButtons = TSet<TMsgDlgBtn, mbHelp>;

// The modal result a button gives.
TModalResult ModalResultOf(TMsgDlgBtn Button);

class IDialogBackend {
public:
    virtual ~IDialogBackend() = default;
    // Shows a message box with a title, the kind's icon and the buttons; returns the modal result
    // of the button chosen.
    virtual TModalResult MessageBox(const String& Title, const String& Msg, TMsgDlgType DlgType,
                                    TMsgDlgButtons Buttons) = 0;
    // Lets the user pick a folder, starting at Folder (a Linux path, possibly empty). On
    // acceptance puts the chosen folder (a Linux path) into Folder and returns true. ShowPath asks
    // for the path of the folder under the cursor to be shown while choosing.
    virtual bool BrowseForFolder(const String& Title, String& Folder, bool ShowPath) = 0;
    // Opens a document, folder or web address with the desktop's program for it; false when none
    // could be started.
    virtual bool OpenDocument(const String& Target) = 0;
};

// The backend in use; null restores the default one. The caller keeps ownership.
void SetDialogBackend(IDialogBackend* Backend);
IDialogBackend* GetDialogBackend();

// Shows a message box titled with the kind's name ("Warning", "Error", "Information", "Confirm"),
// or the application's title for mtCustom.
TModalResult MessageDlg(const String& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons,
                        Integer HelpCtx = 0);
