#pragma once
// The controls' clipboard on the desktop's: what an edit window cuts or copies reaches other
// programs, and what they copied can be pasted, converted between the ANSI code page and Unicode.

#include <comctl/Clipboard.h>

namespace qtbackend {

class QtClipboard final : public kernel::ClipboardBackend {
public:
    AnsiString GetText() override;
    void SetText(const AnsiString& text) override;
};

} // namespace qtbackend
