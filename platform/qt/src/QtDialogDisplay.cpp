/*
 * Shows the class library's font, colour and file dialogs as Qt's modal ones. Each Execute method
 * copies the settings of the dialog object into Qt's form, runs the dialog, and writes the choice
 * back only on acceptance, so a cancelled dialog leaves the object as it was. The object registers
 * itself as the dialog display for as long as it lives.
 */
#include <qtbackend/QtDialogDisplay.h>

#include "AnsiText.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <algorithm>

namespace qtbackend {

namespace {

// The class library measures fonts in points at its PixelsPerInch; Qt in points as well.
QFont ToQFont(TFont* Font) {
    QFont font(FromAnsi(Font->GetName()));
    // Qt refuses point sizes of zero or less, hence the floor of 1.
    font.setPointSize(std::max(1, Font->GetSize()));
    const TFontStyles style = Font->GetStyle();
    font.setBold(style.Contains(fsBold));
    font.setItalic(style.Contains(fsItalic));
    font.setUnderline(style.Contains(fsUnderline));
    font.setStrikeOut(style.Contains(fsStrikeOut));
    return font;
}

void FromQFont(const QFont& Chosen, TFont* Font) {
    Font->SetName(ToAnsi(Chosen.family()));
    // pointSize() is -1 for a font sized in pixels; the old size is kept then.
    Font->SetSize(Chosen.pointSize() > 0 ? Chosen.pointSize() : Font->GetSize());
    TFontStyles style;
    if (Chosen.bold())
        style.Include(fsBold);
    if (Chosen.italic())
        style.Include(fsItalic);
    if (Chosen.underline())
        style.Include(fsUnderline);
    if (Chosen.strikeOut())
        style.Include(fsStrikeOut);
    Font->SetStyle(style);
}

QColor ToQColor(TColor Color) {
    // Red is in the low byte: 0xFF8000 gives red 0, green 128, blue 255.
    const COLORREF rgb = ColorToRGB(Color);
    return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

TColor FromQColor(const QColor& Color) {
    return static_cast<TColor>(Color.red() | (Color.green() << 8) | (Color.blue() << 16));
}

} // namespace

QtDialogDisplay::QtDialogDisplay() : FPrevious(GetDialogDisplay()) {
    SetDialogDisplay(this);
}

// Puts back the display found at construction, so nested instances must go in reverse order of
// creation.
QtDialogDisplay::~QtDialogDisplay() {
    SetDialogDisplay(FPrevious);
}

bool QtDialogDisplay::ExecuteFont(TFontDialog& Dialog) {
    // Qt's font dialog always shows the effects (underline, strike-out) and lists only existing
    // fonts, which is what fdEffects and fdForceFontExist ask for.
    QFontDialog::FontDialogOptions options;
    if (Dialog.GetOptions().Contains(fdFixedPitchOnly))
        options |= QFontDialog::MonospacedFonts;
    bool accepted = false;
    const QFont chosen = QFontDialog::getFont(&accepted, ToQFont(Dialog.GetFont()),
                                              QApplication::activeWindow(), {}, options);
    if (accepted)
        FromQFont(chosen, Dialog.GetFont());
    return accepted;
}

bool QtDialogDisplay::ExecuteColor(TColorDialog& Dialog) {
    const QColor chosen =
        QColorDialog::getColor(ToQColor(Dialog.GetColor()), QApplication::activeWindow());
    // Qt reports a cancelled colour dialog by an invalid colour.
    if (!chosen.isValid())
        return false;
    Dialog.SetColor(FromQColor(chosen));
    return true;
}

QStringList QtDialogDisplay::NameFilters(const String& Filter) {
    QStringList filters;
    for (const auto& pair : TOpenDialog::ParseFilter(Filter)) {
        QString patterns = FromAnsi(pair.Patterns);
        // Qt separates patterns by spaces: "Text" with "*.txt;*.log" becomes "Text (*.txt *.log)".
        patterns.replace(';', ' ');
        filters << QStringLiteral("%1 (%2)").arg(FromAnsi(pair.Description), patterns);
    }
    return filters;
}

bool QtDialogDisplay::ExecuteFile(TOpenDialog& Dialog) {
    QFileDialog dialog(QApplication::activeWindow(), FromAnsi(Dialog.GetTitle()),
                       QString::fromLocal8Bit(Dialog.GetInitialDir()));
    const bool save = Dialog.IsSaveDialog();
    const TOpenOptions options = Dialog.GetOptions();
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save                                ? QFileDialog::AnyFile
                       : options.Contains(ofFileMustExist) ? QFileDialog::ExistingFile
                                                           : QFileDialog::AnyFile);
    // Qt asks before overwriting unless told not to.
    if (save && !options.Contains(ofOverwritePrompt))
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    const QStringList filters = NameFilters(Dialog.GetFilter());
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        // The filter index counts from 1 and is forced into range: with three filters, 0 selects
        // the first and 5 the last.
        const int index = std::clamp(Dialog.GetFilterIndex() - 1, 0, int(filters.size()) - 1);
        dialog.selectNameFilter(filters[index]);
    }
    if (!Dialog.GetDefaultExt().empty())
        dialog.setDefaultSuffix(FromAnsi(Dialog.GetDefaultExt()));
    if (!Dialog.GetFileName().empty())
        dialog.selectFile(QString::fromLocal8Bit(Dialog.GetFileName()));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    Dialog.SetFileName(dialog.selectedFiles().first().toLocal8Bit().toStdString());
    // Back to counting from 1; a filter that is not in the list gives -1 + 1 = 0.
    Dialog.SetFilterIndex(int(filters.indexOf(dialog.selectedNameFilter())) + 1);
    return true;
}

} // namespace qtbackend
