/*
 * Answers the program's message, folder and document requests with Qt's dialogs and the desktop's
 * opener. The 8-bit strings are converted to Qt's text first, and a chosen folder is converted
 * back for the caller. Both dialogs hang on the active window and run modally, so each method
 * returns with the user's answer.
 */
#include <qtbackend/QtDialogBackend.h>

#include "AnsiText.h"
#include "FolderPicker.h"

#include <base/SysUtils.h>

#include <QApplication>
#include <QDesktopServices>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>

namespace {

QMessageBox::Icon IconOf(TMsgDlgType type) {
    switch (type) {
    case mtWarning:
        return QMessageBox::Warning;
    case mtError:
        return QMessageBox::Critical;
    case mtInformation:
        return QMessageBox::Information;
    case mtConfirmation:
        return QMessageBox::Question;
    case mtCustom:
        return QMessageBox::NoIcon;
    }
    return QMessageBox::NoIcon;
}

// The button's value is the index, so the captions must stand in the order of TMsgDlgBtn.
const char* CaptionOf(TMsgDlgBtn button) {
    static const char* const Captions[] = {"&Yes",       "&No",         "OK",      "Cancel",
                                           "&Abort",     "&Retry",      "&Ignore", "&All",
                                           "N&o to All", "Yes to &All", "&Help"};
    return Captions[button];
}

} // namespace

TModalResult QtDialogBackend::MessageBox(const String& Title, const String& Msg,
                                         TMsgDlgType DlgType, TMsgDlgButtons Buttons) {
    // A message's CR LF or LF CR is one line break; Qt would draw each of the two as one.
    QMessageBox box(IconOf(DlgType), qtbackend::FromAnsi(Title),
                    qtbackend::FromAnsi(AdjustLineBreaks(Msg, tlbsLF)), QMessageBox::NoButton,
                    QApplication::activeWindow());
    std::vector<std::pair<QPushButton*, TModalResult>> results;
    for (TMsgDlgBtn button : Buttons) {
        QPushButton* push =
            box.addButton(QString::fromLatin1(CaptionOf(button)),
                          button == mbCancel ? QMessageBox::RejectRole : QMessageBox::AcceptRole);
        results.emplace_back(push, ModalResultOf(button));
    }
    // With no button added, Qt would supply an OK of its own that matches no entry below, and the
    // answer would be mrCancel.
    if (results.empty())
        results.emplace_back(box.addButton(QMessageBox::Ok), mrOk);
    box.setDefaultButton(results.front().first);
    box.exec();
    for (const auto& [push, result] : results)
        if (box.clickedButton() == push)
            return result;
    return mrCancel;
}

bool QtDialogBackend::BrowseForFolder(const String& Title, String& Folder, bool ShowPath) {
    qtbackend::FolderPicker picker(QApplication::activeWindow(), qtbackend::FromAnsi(Title),
                                   QString::fromLocal8Bit(Folder.c_str()), ShowPath);
    if (picker.exec() != QDialog::Accepted)
        return false;
    // Written only on acceptance: after a cancel the caller's folder is unchanged.
    Folder = picker.Folder().toLocal8Bit().toStdString();
    return true;
}

bool QtDialogBackend::OpenDocument(const String& Target) {
    const QString target = QString::fromLocal8Bit(Target.c_str());
    // An absolute path such as /tmp/a#b becomes a file URL with the # kept as part of the name;
    // other text is parsed as a URL.
    const QUrl url = target.startsWith('/') ? QUrl::fromLocalFile(target) : QUrl(target);
    return QDesktopServices::openUrl(url);
}
