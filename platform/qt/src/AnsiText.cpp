/*
 * Both directions pass through UTF-8, which the code-page conversions and QString both handle.
 */
#include "AnsiText.h"

#include <base/CodePage.h>

namespace qtbackend {

QString FromAnsi(const AnsiString& text) {
    return QString::fromStdString(AnsiToUtf8(text));
}

AnsiString ToAnsi(const QString& text) {
    return Utf8ToAnsi(text.toStdString());
}

} // namespace qtbackend
