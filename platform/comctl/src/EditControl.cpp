/*
 * Turns the window messages of a single-line edit into changes of its text buffer. WindowProc
 * picks a handler, the handler changes FBuffer, and it then calls TextChanged when the text
 * changed or SelectionChanged when just the caret or selection moved; both scroll the caret into
 * view and request a repaint. Typing, pasting and EM_REPLACESEL meet in InsertText, which applies
 * the limits. Notifications run the parent's code at once, and that code may destroy the window,
 * so Alive() is tested where work follows them.
 */
#include "EditControl.h"

#include <comctl/Clipboard.h>
#include <comctl/Edit.h>

#include <algorithm>
#include <limits>

namespace {

// The window system's default limit of a single-line edit: as much as memory allows.
constexpr int DefaultTextLimit = 0x7FFFFFFE;

// The control characters that a key typed with Ctrl (or Backspace) produces as WM_CHAR.
constexpr Byte CharSelectAll = 0x01; // Ctrl+A
// Ctrl with a letter gives the letter's place in the alphabet: C is the 3rd (0x03), V the 22nd
// (0x16), X the 24th (0x18).
constexpr Byte CharCopy = 0x03;      // Ctrl+C
constexpr Byte CharBackspace = 0x08;
constexpr Byte CharPaste = 0x16; // Ctrl+V
constexpr Byte CharCut = 0x18;   // Ctrl+X
constexpr Byte CharFirstPrintable = 0x20;
constexpr Byte CharDelete = 0x7F;

bool KeyDown(int virtualKey) {
    // The high bit of the key state means held down, which makes the value negative; the toggle
    // bit at the low end does not affect the sign.
    return GetKeyState(virtualKey) < 0;
}

// A single-line edit pastes only the first line of a multi-line text.
std::string_view FirstLine(std::string_view text) {
    // A missing character is found at npos, the largest size, so min takes the earlier break, and
    // a text without breaks is kept whole. For "ab\r\ncd" the positions are 2 and 3, which leaves
    // "ab".
    return text.substr(0, std::min(text.find('\r'), text.find('\n')));
}

} // namespace

EditControl::EditControl(HWND hwnd) : FHwnd(hwnd), FLimit(DefaultTextLimit) {}

LRESULT EditControl::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    // Means something for the mouse messages alone. The coordinates are signed, so a drag to the
    // left of the window yields a negative X.
    const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    switch (msg) {
    case WM_NCCREATE:
        return OnNcCreate(wParam, lParam);
    case WM_NCDESTROY:
        return OnNcDestroy(wParam, lParam);
    case WM_SETTEXT:
        return OnSetText(reinterpret_cast<const char*>(lParam));
    case WM_GETTEXT:
        return OnGetText(wParam, reinterpret_cast<char*>(lParam));
    case WM_GETTEXTLENGTH:
        return FBuffer.Length();
    case WM_GETOBJECT:
        return OnGetObject(static_cast<LONG>(lParam));
    case WM_SETFONT:
        OnSetFont(reinterpret_cast<HFONT>(wParam), LOWORD(static_cast<WPARAM>(lParam)) != 0);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(FFont);
    case EM_SETSEL:
        return OnSetSel(wParam, lParam);
    case EM_GETSEL:
        return OnGetSel(reinterpret_cast<DWORD*>(wParam), reinterpret_cast<DWORD*>(lParam));
    case EM_REPLACESEL:
        OnReplaceSel(reinterpret_cast<const char*>(lParam));
        return 0;
    case EM_LIMITTEXT:
        OnLimitText(wParam);
        return 0;
    case EM_GETLIMITTEXT:
        return FLimit;
    case EM_SETREADONLY:
        OnSetReadOnly(wParam != 0);
        return 1;
    case EM_GETMODIFY:
        return FModified ? 1 : 0;
    case EM_SETMODIFY:
        FModified = wParam != 0;
        return 0;
    // Scrolling the caret into view is what SelectionChanged does first, so it serves here though
    // the selection stays as it was.
    case EM_SCROLLCARET:
        SelectionChanged();
        return 1;
    case EM_POSFROMCHAR:
        return OnPosFromChar(wParam);
    case EM_CHARFROMPOS:
        return OnCharFromPos(lParam);
    case WM_KEYDOWN:
        OnKeyDown(static_cast<UINT>(wParam));
        return 0;
    case WM_CHAR:
        OnChar(static_cast<Byte>(wParam & 0xFF));
        return 0;
    case WM_COPY:
        OnCopy();
        return 0;
    case WM_CUT:
        OnCut();
        return 0;
    case WM_PASTE:
        OnPaste();
        return 0;
    case WM_CLEAR:
        OnClear();
        return 0;
    case WM_LBUTTONDOWN:
        OnLButtonDown(point, wParam);
        return 0;
    case WM_LBUTTONDBLCLK:
        OnLButtonDblClk(point);
        return 0;
    case WM_MOUSEMOVE:
        OnMouseMove(point);
        return 0;
    case WM_LBUTTONUP:
        OnLButtonUp();
        return 0;
    case WM_CAPTURECHANGED:
        OnCaptureChanged();
        return 0;
    case WM_SETFOCUS:
        OnSetFocus();
        return 0;
    case WM_KILLFOCUS:
        OnKillFocus();
        return 0;
    case WM_PAINT:
        OnPaint();
        return 0;
    case WM_ERASEBKGND:
        // WM_PAINT covers every pixel, so erasing first would only make the text flicker.
        return 1;
    // Size and style can change the room for the text, and the enabled state its colours, so the
    // scroll position is checked and a repaint requested before the default handling.
    case WM_SIZE:
    case WM_ENABLE:
    case WM_STYLECHANGED:
        SelectionChanged();
        return DefWindowProc(FHwnd, msg, wParam, lParam);
    // In a dialog this keeps characters and arrow keys for the edit; Tab is not claimed and still
    // moves between controls.
    case WM_GETDLGCODE:
        return DLGC_WANTCHARS | DLGC_WANTARROWS;
    default:
        return DefWindowProc(FHwnd, msg, wParam, lParam);
    }
}

// The font is measured before the prefix widths of the initial text are built from it. TextChanged
// is avoided here because it would mark the text modified.
LRESULT EditControl::OnNcCreate(WPARAM wParam, LPARAM lParam) {
    const auto* create = reinterpret_cast<const CREATESTRUCT*>(lParam);
    MeasureFont();
    FBuffer.SetText(create && create->lpszName ? create->lpszName : "");
    RebuildPrefix();
    // Notify stays silent while this is set, whatever messages the default handling sends back to
    // the window.
    FCreating = true;
    const LRESULT result = DefWindowProc(FHwnd, WM_NCCREATE, wParam, lParam);
    FCreating = false;
    return result;
}

LRESULT EditControl::OnNcDestroy(WPARAM wParam, LPARAM lParam) {
    // Set before the default handling, so that Notify sends nothing more and a handler still
    // running further up the stack sees Alive() turn false.
    FDestroyed = true;
    return DefWindowProc(FHwnd, WM_NCDESTROY, wParam, lParam);
}

LRESULT EditControl::OnSetText(const char* text) {
    // A program's text is taken whole: the limit only restrains what the user types.
    FBuffer.SetText(text ? text : "");
    FScrollX = 0;
    TextChanged();
    // Has to follow TextChanged, which sets the flag.
    FModified = false;
    return 1;
}

LRESULT EditControl::OnGetText(WPARAM size, char* buffer) const {
    if (!buffer || size == 0) {
        return 0;
    }
    // The size counts the terminator, and zero was refused above because subtracting 1 would wrap
    // around. With the text "hello" and a size of 4, three bytes and the terminator are copied and
    // 3 is returned.
    const size_t count = std::min(static_cast<size_t>(size) - 1, FBuffer.Text().size());
    std::copy_n(FBuffer.Text().data(), count, buffer);
    buffer[count] = '\0';
    return static_cast<LRESULT>(count);
}

// The handle is kept, not owned: the edit never deletes it. MeasureFont also rebuilds the prefix
// widths, so the caret may have moved out of view and is checked afterwards.
void EditControl::OnSetFont(HFONT font, bool redraw) {
    FFont = font;
    MeasureFont();
    EnsureCaretVisible();
    if (redraw) {
        InvalidateRect(FHwnd, nullptr, false);
    }
}

// Start becomes the anchor and end the caret. 0 and -1 select the whole text; 5 and 2 select the
// same characters as 2 and 5, but with the caret at 2.
LRESULT EditControl::OnSetSel(WPARAM start, LPARAM end) {
    const auto first = static_cast<int>(static_cast<LPARAM>(start));
    const auto last = static_cast<int>(end);
    if (first < 0) {
        // -1 (or any negative start) removes the selection and leaves the caret where it is.
        FBuffer.MoveCaret(FBuffer.Caret(), false);
    } else {
        // The caret goes to the end position, which may lie before the start.
        FBuffer.SetSelection(first, last < 0 ? FBuffer.Length() : last);
    }
    SelectionChanged();
    return 1;
}

// Reports the selection in ascending order, so which end holds the caret is lost. The result packs
// the start in the low word and the end in the high word; testing the end is enough, as the start
// is never larger.
LRESULT EditControl::OnGetSel(DWORD* start, DWORD* end) const {
    const auto first = static_cast<DWORD>(FBuffer.SelStart());
    const auto last = static_cast<DWORD>(FBuffer.SelEnd());
    if (start) {
        *start = first;
    }
    if (end) {
        *end = last;
    }
    // Positions that do not fit the 16-bit halves of the result are reported as -1; the
    // pointers carry them whole.
    if (last > 0xFFFF) {
        return -1;
    }
    return static_cast<LRESULT>(
        MAKELPARAM(static_cast<Integer>(first), static_cast<Integer>(last)));
}

void EditControl::OnReplaceSel(const char* text) {
    if (text) {
        // Program as the source skips the read-only test, but the text is still cut to the limits
        // in InsertText.
        InsertText(text, Source::Program);
    }
}

void EditControl::OnLimitText(WPARAM limit) {
    // Zero and values above the default both mean the default. Text already longer than a new
    // limit stays; InsertText then finds no room for more.
    FLimit = limit == 0 || limit > static_cast<WPARAM>(DefaultTextLimit) ? DefaultTextLimit
                                                                         : static_cast<int>(limit);
}

void EditControl::OnSetReadOnly(bool readOnly) {
    // The style bit is the one place where the read-only state is kept; IsReadOnly reads it afresh
    // each time.
    const LONG_PTR style = GetWindowLongPtr(FHwnd, GWL_STYLE);
    const LONG_PTR newStyle = readOnly ? (style | ES_READONLY) : (style & ~LONG_PTR{ES_READONLY});
    if (newStyle != style) {
        SetWindowLongPtr(FHwnd, GWL_STYLE, newStyle);
    }
    InvalidateRect(FHwnd, nullptr, false);
}

// Keys that move the caret break out of the switch to reach SelectionChanged. Delete and Insert
// return instead, because the methods they call refresh the window themselves, and other keys
// change nothing.
void EditControl::OnKeyDown(UINT virtualKey) {
    const bool shift = KeyDown(VK_SHIFT);
    const bool ctrl = KeyDown(VK_CONTROL);
    const int caret = FBuffer.Caret();
    switch (virtualKey) {
    case VK_LEFT:
        // Without Shift, a selection collapses to its start before the caret moves any further.
        if (FBuffer.HasSelection() && !shift && !ctrl) {
            FBuffer.MoveCaret(FBuffer.SelStart(), false);
        } else {
            // With Ctrl the word step starts from the caret even when there is a selection.
            FBuffer.MoveCaret(ctrl ? FBuffer.PreviousWordStart(caret) : FBuffer.PreviousChar(caret),
                              shift);
        }
        break;
    case VK_RIGHT:
        // Mirrors the left arrow: with 2 to 6 selected, Right puts the caret at 6 and Left puts it
        // at 2.
        if (FBuffer.HasSelection() && !shift && !ctrl) {
            FBuffer.MoveCaret(FBuffer.SelEnd(), false);
        } else {
            FBuffer.MoveCaret(ctrl ? FBuffer.NextWordStart(caret) : FBuffer.NextChar(caret), shift);
        }
        break;
    case VK_HOME:
        FBuffer.MoveCaret(0, shift);
        break;
    case VK_END:
        FBuffer.MoveCaret(FBuffer.Length(), shift);
        break;
    case VK_DELETE:
        // Shift+Delete cuts, and below Shift+Insert pastes and Ctrl+Insert copies: the older
        // equivalents of Ctrl+X, Ctrl+V and Ctrl+C.
        if (shift) {
            OnCut();
        } else {
            DeleteUserText(false);
        }
        return;
    case VK_INSERT:
        if (shift) {
            OnPaste();
        } else if (ctrl) {
            OnCopy();
        }
        return;
    default:
        return;
    }
    SelectionChanged();
}

void EditControl::OnChar(Byte c) {
    // Backspace and the Ctrl shortcuts arrive as control characters, as the window system
    // sends them, so a subclass that filters WM_CHAR filters them too.
    switch (c) {
    case CharBackspace:
        DeleteUserText(true);
        break;
    case CharSelectAll:
        FBuffer.SelectAll();
        SelectionChanged();
        break;
    case CharCopy:
        OnCopy();
        break;
    case CharPaste:
        OnPaste();
        break;
    case CharCut:
        OnCut();
        break;
    default:
        // Drops the remaining control characters, such as Tab, Enter and Escape, and 0x7F, which
        // Ctrl+Backspace produces. Bytes from 0x80 up count as text.
        if (c >= CharFirstPrintable && c != CharDelete) {
            const char typed = static_cast<char>(c);
            InsertText(std::string_view(&typed, 1), Source::User);
        }
        break;
    }
}

void EditControl::OnCopy() const {
    // Without a selection the clipboard keeps its content. Copying is allowed in a read-only edit.
    if (FBuffer.HasSelection()) {
        kernel::SetClipboardText(FBuffer.SelectedText());
    }
}

void EditControl::OnCut() {
    if (!FBuffer.HasSelection()) {
        return;
    }
    if (IsReadOnly()) {
        MessageBeep(MB_OK);
        return;
    }
    // The copy comes first, since ReplaceSelection leaves no selection to copy from.
    OnCopy();
    FBuffer.ReplaceSelection({});
    TextChanged();
}

void EditControl::OnPaste() {
    // Held in a local because FirstLine returns a view into it, which InsertText reads.
    const AnsiString text = kernel::GetClipboardText();
    InsertText(FirstLine(text), Source::User);
}

// Unlike OnCut, leaves the clipboard alone and ignores a read-only edit without a beep.
void EditControl::OnClear() {
    if (FBuffer.HasSelection() && !IsReadOnly()) {
        FBuffer.ReplaceSelection({});
        TextChanged();
    }
}

void EditControl::OnLButtonDown(POINT point, WPARAM keys) {
    if (GetFocus() != FHwnd) {
        SetFocus(FHwnd);
        // Taking the focus sends EN_SETFOCUS to the parent, whose handler may have destroyed the
        // window.
        if (!Alive()) {
            return;
        }
    }
    FBuffer.MoveCaret(CharFromClientX(point.X), (keys & MK_SHIFT) != 0);
    FTracking = true;
    // Capture keeps mouse moves coming while the pointer is outside the window, which OnMouseMove
    // needs to scroll during a drag.
    SetCapture(FHwnd);
    SelectionChanged();
}

// Does not start tracking, so moving the mouse with the button still held leaves the word
// selected. The caret lands at the word's end.
void EditControl::OnLButtonDblClk(POINT point) {
    const auto [start, end] = FBuffer.WordAt(CharFromClientX(point.X));
    FBuffer.SetSelection(start, end);
    SelectionChanged();
}

void EditControl::OnMouseMove(POINT point) {
    if (!FTracking) {
        return;
    }
    // Dragging past either edge pulls the next hidden character in, so the text scrolls one
    // character for every move the mouse makes out there.
    const RECT textRect = TextRect();
    int index = CharFromClientX(point.X);
    if (point.X < textRect.Left) {
        index = std::max(0, index - 1);
    } else if (point.X >= textRect.Right) {
        index = std::min(FBuffer.Length(), index + 1);
    }
    // Extending leaves the anchor where the drag began; SelectionChanged then scrolls to the new
    // caret.
    FBuffer.MoveCaret(index, true);
    SelectionChanged();
}

void EditControl::OnLButtonUp() {
    if (FTracking) {
        // Cleared before the release, which sends WM_CAPTURECHANGED back to this window. A
        // button-up without tracking releases nothing, as the press was not taken here.
        FTracking = false;
        ReleaseCapture();
    }
}

// Also ends a drag when another window takes the capture and no button-up arrives.
void EditControl::OnCaptureChanged() {
    FTracking = false;
}

void EditControl::OnSetFocus() {
    // Painting shows the caret and the selection only while this is set.
    FFocused = true;
    InvalidateRect(FHwnd, nullptr, false);
    NotifyWinEvent(EVENT_OBJECT_FOCUS, FHwnd, OBJID_CLIENT, CHILDID_SELF);
    Notify(EN_SETFOCUS);
}

void EditControl::OnKillFocus() {
    FFocused = false;
    InvalidateRect(FHwnd, nullptr, false);
    Notify(EN_KILLFOCUS);
}

bool EditControl::IsReadOnly() const {
    return (GetWindowLongPtr(FHwnd, GWL_STYLE) & ES_READONLY) != 0;
}

bool EditControl::InsertText(std::string_view text, Source source) {
    if (source == Source::User && IsReadOnly()) {
        MessageBeep(MB_OK);
        return false;
    }
    const int selected = FBuffer.SelEnd() - FBuffer.SelStart();
    // The selected bytes are about to go, so they count as free. With a limit of 10, a length of 8
    // and 3 bytes selected, there is room for 5.
    const int room = std::max(0, FLimit - (FBuffer.Length() - selected));
    // Without horizontal scrolling the text may not grow wider than the window.
    const bool scrolls = (GetWindowLongPtr(FHwnd, GWL_STYLE) & ES_AUTOHSCROLL) != 0;
    // The width that remains once the selection is gone. If the text is 60 pixels wide and the
    // selection runs from 20 to 35, 45 are kept, and a text area of 100 has 55 left.
    const int kept = PrefixWidth(FBuffer.SelStart()) + PrefixWidth(FBuffer.Length()) -
                     PrefixWidth(FBuffer.SelEnd());
    const size_t fitting = FittingPrefix(
        text, room, scrolls ? std::numeric_limits<int>::max() : TextRect().Width() - kept);
    // Compared before the text is shortened, while its full size is still known.
    const bool truncated = fitting < text.size();
    text = text.substr(0, fitting);
    if (truncated) {
        Notify(EN_MAXTEXT);
        if (!Alive()) {
            return false;
        }
    }
    if (text.empty()) {
        return false;
    }
    FBuffer.ReplaceSelection(text);
    TextChanged();
    return true;
}

void EditControl::DeleteUserText(bool backward) {
    if (IsReadOnly()) {
        MessageBeep(MB_OK);
        return;
    }
    // When there was nothing to remove, such as Backspace at the start, no change is reported to
    // the parent.
    if (backward ? FBuffer.DeleteBackward() : FBuffer.DeleteForward()) {
        TextChanged();
    }
}

void EditControl::TextChanged() {
    FModified = true;
    // EnsureCaretVisible works from the prefix widths, so they have to match the new text before
    // it runs.
    RebuildPrefix();
    // The kernel keeps a copy of every window's text for its own callers (and for a screen
    // backend's title); the edit's own text stays the one WM_GETTEXT answers from.
    DefWindowProc(FHwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(FBuffer.Text().c_str()));
    EnsureCaretVisible();
    Notify(EN_UPDATE);
    if (!Alive()) {
        return;
    }
    InvalidateRect(FHwnd, nullptr, false);
    // The edit's accessible name is its text, so a change of text is announced as a change of
    // name.
    NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, FHwnd, OBJID_CLIENT, CHILDID_SELF);
    Notify(EN_CHANGE);
}

void EditControl::SelectionChanged() {
    EnsureCaretVisible();
    InvalidateRect(FHwnd, nullptr, false);
}

// Sends WM_COMMAND with the control's id in the low word and the code in the high word.
// SendMessage returns only after the parent has handled it, so the edit's state may differ
// afterwards.
void EditControl::Notify(Word code) {
    const HWND parent = GetParent(FHwnd);
    if (parent && !FDestroyed && !FCreating) {
        SendMessage(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(FHwnd), code),
                    reinterpret_cast<LPARAM>(FHwnd));
    }
}
