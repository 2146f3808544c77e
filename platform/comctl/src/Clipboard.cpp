/*
 * Routes clipboard reads and writes to the installed backend or, without one, to a text held in
 * the process.
 */
#include <comctl/Clipboard.h>

namespace kernel {

namespace {

struct ClipboardState {
    ClipboardBackend* Backend = nullptr;
    AnsiString Text;
};

ClipboardState& State() {
    static ClipboardState state;
    return state;
}

} // namespace

void SetClipboardBackend(ClipboardBackend* backend) {
    State().Backend = backend;
}

AnsiString GetClipboardText() {
    ClipboardState& state = State();
    return state.Backend ? state.Backend->GetText() : state.Text;
}

void SetClipboardText(const AnsiString& text) {
    ClipboardState& state = State();
    if (state.Backend) {
        // The local text stays untouched, so removing the backend brings back what was stored
        // before.
        state.Backend->SetText(text);
    } else {
        state.Text = text;
    }
}

} // namespace kernel
