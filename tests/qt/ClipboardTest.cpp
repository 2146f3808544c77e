// With the Qt backend installed, the controls' clipboard is the desktop's: text goes both ways,
// converted between the ANSI code page and Unicode.

#include "BackendFixture.h"

#include <base/CodePage.h>
#include <comctl/Clipboard.h>

#include <QClipboard>
#include <QGuiApplication>

namespace qttest {
namespace {

class Clipboard : public BackendTest {};

TEST_F(Clipboard, IsTheDesktopsInBothDirections) {
    const String saved = GetAnsiCodePage();
    SetAnsiCodePage(CP_WINDOWS1252);
    kernel::SetClipboardText("caf\xE9");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8("caf\xC3\xA9"));
    QGuiApplication::clipboard()->setText(QStringLiteral("from elsewhere"));
    EXPECT_EQ(kernel::GetClipboardText(), "from elsewhere");
    SetAnsiCodePage(saved);
}

} // namespace
} // namespace qttest
