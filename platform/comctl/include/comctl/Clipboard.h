#pragma once
// The process-wide clipboard that the controls cut, copy and paste through. It holds one text in
// the ANSI code page. A screen backend may connect it to the desktop's clipboard by installing a
// ClipboardBackend; without one the text lives in the process.

#include <base/Types.h>

namespace kernel {

// Connects the clipboard to another one, such as the desktop's.
class ClipboardBackend {
public:
    virtual ~ClipboardBackend() = default;
    // The text on the clipboard.
    virtual AnsiString GetText() = 0;
    // Puts a text on the clipboard.
    virtual void SetText(const AnsiString& text) = 0;
};

// nullptr returns to the process's own clipboard. The backend stays owned by the caller.
void SetClipboardBackend(ClipboardBackend* backend);

// The clipboard's text.
AnsiString GetClipboardText();
// Puts a text on the clipboard.
void SetClipboardText(const AnsiString& text);

} // namespace kernel
