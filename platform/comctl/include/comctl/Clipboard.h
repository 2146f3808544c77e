#pragma once
// The process-wide clipboard that the controls cut, copy and paste through. It holds one text in
// the ANSI code page. A screen backend may connect it to the desktop's clipboard by installing a
// ClipboardBackend; without one the text lives in the process.

#include <base/Types.h>

namespace kernel {

class ClipboardBackend {
public:
    virtual ~ClipboardBackend() = default;
    virtual AnsiString GetText() = 0;
    virtual void SetText(const AnsiString& text) = 0;
};

// nullptr returns to the process's own clipboard. The backend stays owned by the caller.
void SetClipboardBackend(ClipboardBackend* backend);

AnsiString GetClipboardText();
void SetClipboardText(const AnsiString& text);

} // namespace kernel
