// In-place label editing: a single-line edit window of the kernel over the item's label, which
// Enter commits, Escape cancels and losing the focus commits.

#include "TreeViewControl.h"

#include <comctl/Edit.h>

#include <win/WindowObjects.h>

#include <algorithm>

namespace {

// The edit is at least this wide, so that a short label still leaves room to type.
constexpr int kMinEditWidth = 64;
// The edit reaches this far beyond the label on the left and right, for its border.
constexpr int kEditFrame = 3;
constexpr UINT_PTR kEditId = 1;

// The tree that owns each open label editor.
TWindowObjects<TTreeView*>& Editors() {
    static TWindowObjects<TTreeView*> editors;
    return editors;
}

} // namespace

// The edit window exists (hidden, already hooked by the tree) before TVN_BEGINLABELEDIT is
// sent, so that the parent can find it with TVM_GETEDITCONTROL, subclass it or give it a font
// while it decides; a refusal destroys it again.
HWND TTreeView::EditLabel(HTREEITEM item) {
    if (!Live(item) || item->Deleting)
        return nullptr;
    if (FEdit)
        EndEditLabel(false);
    if (GetFocus() != FHandle)
        SetFocus(FHandle);
    EnsureVisible(item);
    RECT label;
    if (!Live(item) || !ItemRect(item, true, label))
        return nullptr;
    std::string text = ItemText(item);
    HWND edit = CreateLabelEditor(label, text);
    if (!edit)
        return nullptr;
    FEdit = edit;
    FEditItem = item;
    NMTVDISPINFO nm;
    FillItem(item, nm.item, TVIF_HANDLE | TVIF_PARAM | TVIF_STATE | TVIF_TEXT);
    nm.item.pszText = text.data();
    nm.item.cchTextMax = static_cast<int>(text.size() + 1);
    if (Notify(TVN_BEGINLABELEDIT, &nm.hdr) != 0 || !Live(item) || FEdit != edit) {
        if (FEdit == edit) {
            FEdit = nullptr;
            FEditItem = nullptr;
        }
        Editors().Erase(edit);
        DestroyWindow(edit);
        return nullptr;
    }
    ShowWindow(edit, SW_SHOW);
    SendMessage(edit, EM_SETSEL, 0, -1);
    SetFocus(edit);
    return edit;
}

HWND TTreeView::CreateLabelEditor(const RECT& label, const std::string& text) {
    RegisterEditClass();
    int left = label.Left - kEditFrame;
    int width = std::max(label.Width() + 2 * kEditFrame, kMinEditWidth);
    width = std::max(std::min(width, ClientWidth() - left), kMinEditWidth);
    HWND edit = CreateWindowEx(0, WC_EDIT, text.c_str(), WS_CHILD | WS_BORDER | ES_AUTOHSCROLL,
                               left, label.Top, width, label.Height(), FHandle,
                               reinterpret_cast<HMENU>(kEditId), nullptr, nullptr);
    if (!edit)
        return nullptr;
    SendMessage(edit, WM_SETFONT, reinterpret_cast<WPARAM>(Font()), FALSE);
    Editors().Bind(edit, this);
    FEditDefProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtr(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&TTreeView::EditProc)));
    return edit;
}

// Ends the edit: TVN_ENDLABELEDIT carries the typed text, or a null text when cancelled; a
// nonzero answer stores the text (through TVN_SETDISPINFO for callback texts).
bool TTreeView::EndEditLabel(bool cancel) {
    if (!FEdit || FEnding)
        return false;
    FEnding = true;
    HWND edit = FEdit;
    HTREEITEM item = FEditItem && Live(FEditItem) ? FEditItem : nullptr;
    std::string text(static_cast<std::size_t>(std::max(0, GetWindowTextLength(edit))) + 1, '\0');
    GetWindowText(edit, text.data(), static_cast<int>(text.size()));
    text.resize(std::char_traits<char>::length(text.c_str()));
    bool hadFocus = GetFocus() == edit;
    ShowWindow(edit, SW_HIDE);
    LRESULT accepted = 0;
    if (item) {
        NMTVDISPINFO nm;
        FillItem(item, nm.item, TVIF_HANDLE | TVIF_PARAM | TVIF_STATE | TVIF_TEXT);
        nm.item.pszText = cancel ? nullptr : text.data();
        nm.item.cchTextMax = cancel ? 0 : static_cast<int>(text.size() + 1);
        accepted = Notify(TVN_ENDLABELEDIT, &nm.hdr);
        if (accepted && !cancel && Live(item)) {
            if (item->TextCallback) {
                NMTVDISPINFO set;
                FillItem(item, set.item, TVIF_HANDLE | TVIF_PARAM | TVIF_TEXT);
                set.item.pszText = text.data();
                set.item.cchTextMax = static_cast<int>(text.size() + 1);
                Notify(TVN_SETDISPINFO, &set.hdr);
                item->Width = -1;
            } else {
                SetItemText(item, text.c_str());
            }
            if (Live(item))
                AccEvent(EVENT_OBJECT_NAMECHANGE, item);
            ScheduleScrollBars();
        }
    }
    FEdit = nullptr;
    FEditItem = nullptr;
    Editors().Erase(edit);
    if (hadFocus)
        SetFocus(FHandle);
    DestroyWindow(edit);
    FEnding = false;
    if (item)
        InvalidateItem(item);
    return true;
}

// The tree's subclass of its label editor: Enter and Escape end the edit, and so does the loss
// of the focus. Everything else goes to the edit's own procedure (or whoever subclassed it
// after us).
LRESULT TTreeView::EditProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    TTreeView* tree = Editors().Find(hwnd);
    if (tree == nullptr)
        return DefWindowProc(hwnd, msg, wParam, lParam);
    WNDPROC next = tree->FEditDefProc;
    switch (msg) {
    case WM_GETDLGCODE:
        return CallWindowProc(next, hwnd, msg, wParam, lParam) | DLGC_WANTALLKEYS;
    case WM_KEYDOWN:
        if (wParam == VK_RETURN || wParam == VK_ESCAPE) {
            tree->EndEditLabel(wParam == VK_ESCAPE);
            return 0;
        }
        break;
    case WM_CHAR:
        if (wParam == '\r' || wParam == 0x1B)
            return 0; // already handled as keys; the edit would only beep
        {
            LRESULT result = CallWindowProc(next, hwnd, msg, wParam, lParam);
            if (tree->FEdit == hwnd)
                tree->FitLabelEditor();
            return result;
        }
    case WM_KILLFOCUS: {
        LRESULT result = CallWindowProc(next, hwnd, msg, wParam, lParam);
        tree->EndEditLabel(false);
        return result;
    }
    case WM_PASTE:
    case WM_SETTEXT:
    case WM_SETFONT: {
        // Text that comes in may need room: the editor grows with it.
        LRESULT result = CallWindowProc(next, hwnd, msg, wParam, lParam);
        if (tree->FEdit == hwnd)
            tree->FitLabelEditor();
        return result;
    }
    case WM_NCDESTROY:
        Editors().Erase(hwnd);
        break;
    default:
        break;
    }
    return CallWindowProc(next, hwnd, msg, wParam, lParam);
}

void TTreeView::FitLabelEditor() {
    HWND edit = FEdit;
    const int length = std::max(0, GetWindowTextLength(edit));
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    GetWindowText(edit, text.data(), length + 1);
    HDC dc = GetDC(edit);
    auto font = reinterpret_cast<HFONT>(SendMessage(edit, WM_GETFONT, 0, 0));
    HGDIOBJ oldFont = SelectObject(dc, font ? font : Font());
    SIZE size{};
    GetTextExtentPoint32(dc, text.c_str(), length, &size);
    // One wide character of room ahead of the caret, as typing goes on.
    SIZE room{};
    GetTextExtentPoint32(dc, "W", 1, &room);
    SelectObject(dc, oldFont);
    ReleaseDC(edit, dc);
    RECT bounds;
    GetWindowRect(edit, &bounds);
    MapWindowPoints(nullptr, FHandle, reinterpret_cast<POINT*>(&bounds), 2);
    int width = std::max<int>(size.cx + room.cx + 2 * kEditFrame, kMinEditWidth);
    width = std::min(width, std::max(ClientWidth() - static_cast<int>(bounds.Left), kMinEditWidth));
    // A font taller than the row (a node's own font) makes the editor taller, so that the text
    // is not cut; it never shrinks below the row.
    const int height = std::max<int>(bounds.Height(), room.cy + 2);
    if (width > bounds.Width() || height > bounds.Height())
        SetWindowPos(edit, nullptr, 0, 0, std::max<int>(width, bounds.Width()), height,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}
