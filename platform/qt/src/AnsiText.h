#pragma once
// Conversion between the kernel's ANSI byte strings and Qt's strings, through the code page the
// platform is set to.

#include <base/Types.h>

#include <QString>

namespace qtbackend {

QString FromAnsi(const AnsiString& text);
AnsiString ToAnsi(const QString& text);

} // namespace qtbackend
