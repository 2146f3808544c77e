/*
 * Moves plain text between the desktop clipboard and ANSI strings, with UTF-16 as the step between
 * in both directions.
 */
#include "QtClipboard.h"

#include <base/CodePage.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QString>

namespace qtbackend {

AnsiString QtClipboard::GetText() {
    const std::u16string text = QGuiApplication::clipboard()->text().toStdU16String();
    return Utf16ToAnsi(text);
}

void QtClipboard::SetText(const AnsiString& text) {
    QGuiApplication::clipboard()->setText(QString::fromStdU16String(AnsiToUtf16(text)));
}

} // namespace qtbackend
