#pragma once
// The class library's standard dialogs (vcl/Dialogs.h) shown as Qt's font, colour and file
// dialogs. A program installs one for its life:
//
//   qtbackend::QtDialogDisplay dialogs;   // SetDialogDisplay(&dialogs) until it goes
//
// Filter strings become Qt name filters ("Tree files|*.mkt" -> "Tree files (*.mkt)"), InitialDir
// the starting folder, ofOverwritePrompt and ofFileMustExist their Qt counterparts.

#include <vcl/Dialogs.h>

#include <QStringList>

class QWidget;

namespace qtbackend {

class QtDialogDisplay final : public IDialogDisplay {
public:
    QtDialogDisplay();
    ~QtDialogDisplay() override;

    // Runs Qt's font dialog for Dialog; true when the user accepted.
    bool ExecuteFont(TFontDialog& Dialog) override;
    // Runs Qt's colour dialog for Dialog; true when the user accepted.
    bool ExecuteColor(TColorDialog& Dialog) override;
    // Runs Qt's file dialog for Dialog; true when the user accepted.
    bool ExecuteFile(TOpenDialog& Dialog) override;

    // The Qt name filters of a class-library filter string, one per pair.
    static QStringList NameFilters(const String& Filter);

private:
    IDialogDisplay* FPrevious = nullptr;
};

} // namespace qtbackend
