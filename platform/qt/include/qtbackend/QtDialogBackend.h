#pragma once
// The platform's message boxes, folder picker and document opener on Qt: QMessageBox,
// a folder picker of its own (FolderPicker) and QDesktopServices. A program installs one at start
// with SetDialogBackend.

#include <vcl/Dialogs.h>

class QWidget;

class QtDialogBackend : public IDialogBackend {
public:
    // Dialogs are centred on the active window, or on the screen when there is none.
    QtDialogBackend() = default;

    // Shows a QMessageBox with the buttons asked for and returns the one pressed.
    TModalResult MessageBox(const String& Title, const String& Msg, TMsgDlgType DlgType,
                            TMsgDlgButtons Buttons) override;
    // Lets the user choose a folder, starting at Folder; true and the choice in Folder when
    // accepted.
    bool BrowseForFolder(const String& Title, String& Folder, bool ShowPath) override;
    // Opens a document, folder or web address with the desktop's program for it.
    bool OpenDocument(const String& Target) override;
};
