// The window procedure of "SysTreeView32": one switch that hands each message to its handler,
// and the registration of the common control classes.

#include "TreeViewControl.h"

#include <comctl/Edit.h>
#include <comctl/TreeView.h>

#include <win/WindowObjects.h>

namespace {

// The default indent and scroll time of a new tree, and the least scroll time it accepts.
constexpr int kDefaultIndent = 19;
constexpr int kDefaultScrollTime = 200;
constexpr int kMinScrollTime = 100;

// The tree of each window.
TWindowObjects<TTreeView*>& Trees() {
    // A local static is built on first use, so the map exists before the first window asks for it.
    // An entry is bound at WM_NCCREATE and erased just before its tree is deleted.
    static TWindowObjects<TTreeView*> trees;
    return trees;
}

// The macros sign-extend each half. While the mouse is captured the pointer may be left of or
// above the client area, and an x word of 0xFFFB has to become -5, not 65531.
POINT PointOf(LPARAM lParam) {
    return {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
}

} // namespace

// For a child window hMenu carries the control's id, not a menu. The parent at creation becomes
// the target of the notifications.
TTreeView::TTreeView(HWND hwnd, const CREATESTRUCT& create)
    : FHandle(hwnd), FNotifyTarget(create.hwndParent),
      FId(reinterpret_cast<UINT_PTR>(create.hMenu)), FStyle(static_cast<DWORD>(create.style)),
      FIndent(kernel::ScaleToScreen(kDefaultIndent)), FScrollTime(kDefaultScrollTime) {
    // Setting no font still derives the bold font and measures the rows, so the tree has usable
    // metrics before a program sends WM_SETFONT.
    OnSetFont(nullptr, false);
}

// The bold font was made here and is deleted here; the font from WM_SETFONT belongs to the program
// and is left alone. When TNesting deletes the tree it has already emptied the graveyard, so the
// loop then handles just what has been added since.
TTreeView::~TTreeView() {
    DestroyToolTip();
    if (FBoldFont)
        DeleteObject(FBoldFont);
    for (HTREEITEM item : FGraveyard)
        FItems.Dispose(item);
}

// Finds the tree of the window, or makes it at WM_NCCREATE, and runs Dispatch inside a nesting
// count. Messages that arrive before WM_NCCREATE have no tree yet and get the default handling.
LRESULT TTreeView::WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto& trees = Trees();
    TTreeView* tree = trees.Find(hwnd);
    if (tree == nullptr) {
        if (msg != WM_NCCREATE)
            return DefWindowProc(hwnd, msg, wParam, lParam);
        const auto* create = reinterpret_cast<const CREATESTRUCT*>(lParam);
        trees.Bind(hwnd, new TTreeView(hwnd, *create));
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
    // The outermost message of a window frees what was deleted during it, also when an error
    // passes through (a sort routine that raises reaches here directly, not as a message).
    struct TNesting {
        TTreeView* Tree;
        HWND Wnd;
        ~TNesting() {
            // Handlers may send messages back to the tree, so calls nest. If a notification during
            // a click (depth 1) sends TVM_DELETEITEM, the depth goes to 2 and back to 1, and the
            // item's memory stays valid for the click's code until the count reaches 0.
            if (--Tree->FDepth != 0)
                return;
            // Items deleted during this message are freed now that no handler can hold them.
            for (HTREEITEM item : Tree->FGraveyard)
                Tree->FItems.Dispose(item);
            // Must be emptied before the delete below, because the destructor walks the same list
            // and would dispose of the items a second time.
            Tree->FGraveyard.clear();
            if (Tree->FDestroyed) {
                // The binding goes before the object, so a message sent to this handle during or
                // after the delete finds no tree and gets the default handling.
                Trees().Erase(Wnd);
                delete Tree;
            }
        }
    };
    // Raised before the guard exists, as the guard's destructor does nothing but lower it. The two
    // lines belong together.
    ++tree->FDepth;
    const TNesting nesting{tree, hwnd};
    // The result is computed before the guard runs. The guard may delete the tree, so nothing
    // after this call may use it.
    return tree->Dispatch(msg, wParam, lParam);
}

LRESULT TTreeView::Dispatch(UINT msg, WPARAM wParam, LPARAM lParam) {
    // Merely a cast: the handle comes from the caller and may be stale. Cases that use the item
    // directly pass it through Live first, which gives null for a handle that is no longer valid.
    auto item = [lParam] { return reinterpret_cast<HTREEITEM>(lParam); };
    switch (msg) {
    case TVM_INSERTITEMA:
        return OnInsertItem(reinterpret_cast<const TVINSERTSTRUCT*>(lParam));
    case TVM_DELETEITEM:
        return OnDeleteItem(item(), (wParam & TVDI_NONOTIFY) == 0);
    case TVM_MOVEITEM:
        return OnMoveItem(reinterpret_cast<const TVINSERTSTRUCT*>(lParam));
    case WM_GETOBJECT:
        return OnGetObject(static_cast<LONG>(lParam));
    case TVM_SETSTATEOFALL:
        return OnSetStateOfAll(static_cast<UINT>(wParam), static_cast<UINT>(lParam));
    case TVM_EXPAND:
        return Live(item()) ? Expand(item(), static_cast<UINT>(wParam), false) : FALSE;
    case TVM_GETITEMRECT:
        return OnGetItemRect(wParam != 0, reinterpret_cast<RECT*>(lParam));
    case TVM_GETCOUNT:
        return static_cast<LRESULT>(FItems.Count());
    case TVM_GETINDENT:
        return FIndent;
    case TVM_SETINDENT:
        return OnSetIndent(static_cast<int>(wParam));
    case TVM_GETIMAGELIST:
        return reinterpret_cast<LRESULT>(wParam == TVSIL_STATE ? FStateImages : FImages);
    case TVM_SETIMAGELIST:
        return OnSetImageList(wParam, reinterpret_cast<HIMAGELIST>(lParam));
    case TVM_GETNEXTITEM:
        return OnGetNextItem(static_cast<UINT>(wParam), item());
    case TVM_SELECTITEM:
        return OnSelectItem(static_cast<UINT>(wParam), item());
    case TVM_GETITEMA:
        return OnGetItem(reinterpret_cast<TVITEMEX*>(lParam));
    case TVM_SETITEMA:
        return OnSetItem(reinterpret_cast<const TVITEMEX*>(lParam));
    case TVM_EDITLABELA:
        return reinterpret_cast<LRESULT>(EditLabel(Live(item())));
    case TVM_GETEDITCONTROL:
        return reinterpret_cast<LRESULT>(FEdit);
    case TVM_GETVISIBLECOUNT:
        return PageRows();
    case TVM_HITTEST:
        return OnHitTest(reinterpret_cast<TVHITTESTINFO*>(lParam), wParam == TVHITTEST_WITHPARAM);
    case TVM_CREATEDRAGIMAGE:
        return Live(item()) ? reinterpret_cast<LRESULT>(CreateDragImage(item())) : 0;
    case TVM_SORTCHILDREN:
        return OnSortChildren(item(), wParam != 0, nullptr);
    case TVM_ENSUREVISIBLE:
        return Live(item()) ? EnsureVisible(item()) : FALSE;
    case TVM_SORTCHILDRENCB: {
        const auto* sort = reinterpret_cast<const TVSORTCB*>(lParam);
        return sort ? OnSortChildren(sort->hParent, wParam != 0, sort) : FALSE;
    }
    case TVM_ENDEDITLABELNOW:
        return EndEditLabel(wParam != 0);
    case TVM_GETISEARCHSTRINGA:
        return OnGetISearchString(reinterpret_cast<char*>(lParam));
    case TVM_SETTOOLTIPS: {
        HWND old = FToolTip;
        // FOwnToolTip is left as it is, so a tip window the tree made itself is still destroyed by
        // DestroyToolTip after a program has put its own in place.
        FToolTip = reinterpret_cast<HWND>(wParam);
        return reinterpret_cast<LRESULT>(old);
    }
    case TVM_GETTOOLTIPS:
        return reinterpret_cast<LRESULT>(FToolTip);
    case TVM_SETINSERTMARK:
        return OnSetInsertMark(wParam != 0, item());
    case TVM_SETITEMHEIGHT:
        // The signed cast keeps a request of -1 as -1; without it the low word would read as
        // 65535.
        return OnSetItemHeight(static_cast<SmallInt>(LOWORD(wParam)));
    case TVM_GETITEMHEIGHT:
        return FItemHeight;
    case TVM_SETBKCOLOR:
        return SetColor(FBkColor, static_cast<COLORREF>(lParam));
    case TVM_GETBKCOLOR:
        // Inside the tree CLR_DEFAULT stands for a colour that was not set; programs are told
        // CLR_NONE instead, matching what SetColor accepts and answers.
        return static_cast<LRESULT>(FBkColor == CLR_DEFAULT ? CLR_NONE : FBkColor);
    case TVM_SETTEXTCOLOR:
        return SetColor(FTextColor, static_cast<COLORREF>(lParam));
    case TVM_GETTEXTCOLOR:
        return static_cast<LRESULT>(FTextColor == CLR_DEFAULT ? CLR_NONE : FTextColor);
    case TVM_SETLINECOLOR:
        return SetColor(FLineColor, static_cast<COLORREF>(lParam));
    case TVM_GETLINECOLOR:
        // Unlike the background and text colours, an unset line colour is answered as CLR_DEFAULT.
        return static_cast<LRESULT>(FLineColor);
    case TVM_SETINSERTMARKCOLOR:
        return SetColor(FInsertMarkColor, static_cast<COLORREF>(lParam));
    case TVM_GETINSERTMARKCOLOR:
        return static_cast<LRESULT>(FInsertMarkColor);
    case TVM_SETSCROLLTIME: {
        int old = FScrollTime;
        // Shorter times are raised to the minimum: 50 is stored as 100, while 300 stays 300. The
        // answer is the previous time.
        FScrollTime = std::max(static_cast<int>(wParam), kMinScrollTime);
        return old;
    }
    case TVM_GETSCROLLTIME:
        return FScrollTime;
    case TVM_GETITEMSTATE:
        return Live(reinterpret_cast<HTREEITEM>(wParam))
                   ? reinterpret_cast<HTREEITEM>(wParam)->State & static_cast<UINT>(lParam)
                   : 0;
    case TVM_SETUNICODEFORMAT: {
        bool old = FUnicode;
        FUnicode = wParam != 0;
        return old;
    }
    case TVM_GETUNICODEFORMAT:
        return FUnicode;
    case kMsgUpdateScrollBars:
        UpdateScrollBars();
        return 0;
    case WM_PAINT:
        OnPaint();
        return 0;
    case WM_ERASEBKGND:
        return TRUE; // the background is painted with the rows, without flicker
    case WM_SIZE:
        // A new height changes how many rows fit, so the first visible item has to be checked
        // again; the mark is set before the scroll bars are worked out.
        FTopDirty = true;
        InvalidateAll();
        UpdateScrollBars();
        return 0;
    case WM_VSCROLL:
        OnVScroll(LOWORD(wParam), HIWORD(wParam));
        return 0;
    case WM_HSCROLL:
        OnHScroll(LOWORD(wParam), HIWORD(wParam));
        return 0;
    case WM_MOUSEWHEEL:
        // The wheel distance is signed: one notch towards the user arrives as 0xFF88 and must
        // become -120.
        OnMouseWheel(static_cast<SmallInt>(HIWORD(wParam)));
        return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
        // The tip hears of the press first, because OnButtonDown may run its own message loop in
        // TrackPress and not return until the press is over.
        RelayToToolTip(msg, wParam, lParam);
        OnButtonDown(msg == WM_RBUTTONDOWN || msg == WM_RBUTTONDBLCLK,
                     msg == WM_LBUTTONDBLCLK || msg == WM_RBUTTONDBLCLK, wParam, PointOf(lParam));
        return 0;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
        RelayToToolTip(msg, wParam, lParam);
        // A right release the tree did not track (its owner sends one after the right-click
        // notification) gets the default handling, which asks for the context menu.
        if (!OnButtonUp(msg == WM_RBUTTONUP, PointOf(lParam)) && msg == WM_RBUTTONUP)
            return DefWindowProc(FHandle, msg, wParam, lParam);
        return 0;
    case WM_MOUSEMOVE:
        RelayToToolTip(msg, wParam, lParam);
        OnMouseMove(wParam, PointOf(lParam));
        return 0;
    case WM_CAPTURECHANGED:
        // Losing the capture to another window ends the press without a click and lets TrackPress
        // leave its loop. CancelPress is not needed, as there is no capture left to release. It
        // clears FPress before releasing, so its own capture change finds nothing to undo.
        if (reinterpret_cast<HWND>(lParam) != FHandle)
            FPress = {};
        return 0;
    case WM_TIMER:
        OnTimer(wParam);
        return 0;
    case WM_KEYDOWN:
        OnKeyDown(static_cast<UINT>(wParam));
        return 0;
    case WM_CHAR:
        OnChar(static_cast<char>(wParam));
        return 0;
    case WM_GETDLGCODE:
        // Inside a dialog this makes the arrow keys and typed characters reach the tree instead of
        // moving the focus or choosing a mnemonic. Tab is not asked for and still leaves the
        // control.
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFOCUS:
        OnFocus(true);
        return 0;
    case WM_KILLFOCUS:
        OnFocus(false);
        return 0;
    case WM_SETFONT:
        OnSetFont(reinterpret_cast<HFONT>(wParam), LOWORD(lParam) != 0);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(FFont);
    case WM_SETREDRAW:
        OnSetRedraw(wParam != 0);
        return 0;
    case WM_STYLECHANGED:
        // Changes of the extended style arrive with the same message and are ignored.
        if (static_cast<int>(wParam) == GWL_STYLE) {
            const auto* change = reinterpret_cast<const STYLESTRUCT*>(lParam);
            OnStyleChanged(change->styleOld, change->styleNew);
        }
        return 0;
    case WM_SYSCOLORCHANGE:
        // A new scheme may come with new state images (the check marks are drawn in its
        // colours, and at the screen's resolution), so the rows are measured again.
        UpdateMetrics();
        InvalidateAll();
        ScheduleScrollBars();
        return 0;
    case WM_NOTIFY: {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        // The second test matters when there is no tip: a null FToolTip would otherwise match a
        // notification whose sender is null.
        if (header && header->hwndFrom == FToolTip && FToolTip)
            return OnToolTipNotify(header);
        return 0;
    }
    case WM_NOTIFYFORMAT:
        // With this answer the tip asks for its text by TTN_NEEDTEXTW, the branch of
        // OnToolTipNotify that is not limited to the record's fixed buffer.
        return NFR_UNICODE;
    case WM_CREATE:
        // The tool tip asks its owner for the character set of its notifications, so it is made
        // once the tree answers messages.
        CreateToolTip();
        return 0;
    case WM_DESTROY:
        OnDestroy();
        return 0;
    case WM_NCDESTROY:
        // The object goes when the outermost message to it returns.
        FDestroyed = true;
        return DefWindowProc(FHandle, msg, wParam, lParam);
    default:
        return DefWindowProc(FHandle, msg, wParam, lParam);
    }
}

// A null handle is a valid request that clears the caret or the drop target, while a handle that
// is not null but no longer live is refused.
LRESULT TTreeView::OnSelectItem(UINT relation, HTREEITEM handle) {
    HTREEITEM item = Live(handle);
    if (handle && !item)
        return FALSE;
    // The flag is masked off to find the relation; the caret case below reads it from the unmasked
    // value.
    switch (relation & ~TVSI_NOSINGLEEXPAND) {
    case TVGN_CARET:
        return SelectCaret(item, TVC_UNKNOWN, !(relation & TVSI_NOSINGLEEXPAND));
    case TVGN_DROPHILITE:
        SelectDropTarget(item);
        return TRUE;
    case TVGN_FIRSTVISIBLE:
        // Null is refused here because SetFirstVisible reads the item's parent at once.
        return item ? SetFirstVisible(item) : FALSE;
    default:
        return FALSE;
    }
}

LRESULT TTreeView::OnHitTest(TVHITTESTINFO* info, bool withParam) {
    if (!info)
        return 0;
    info->hItem = HitTest(info->pt, info->flags);
    // The lParam field exists just in the longer record, so the cast is valid only when the caller
    // announced that record through wParam. A miss stores 0.
    if (withParam)
        static_cast<TVHITTESTPARAMINFO*>(info)->lParam = info->hItem ? info->hItem->Param : 0;
    return reinterpret_cast<LRESULT>(info->hItem);
}

// Works on whichever colour member the caller passes by reference. CLR_NONE is stored as
// CLR_DEFAULT and translated back in the answer, so setting red and then CLR_NONE on a fresh tree
// answers first CLR_NONE and then red.
LRESULT TTreeView::SetColor(COLORREF& field, COLORREF color) {
    COLORREF old = field;
    field = color == CLR_NONE ? CLR_DEFAULT : color;
    InvalidateAll();
    return static_cast<LRESULT>(old == CLR_DEFAULT ? CLR_NONE : old);
}

void TTreeView::RelayToToolTip(UINT msg, WPARAM wParam, LPARAM lParam) {
    // The tip may be one a program handed over, which can be destroyed without the tree being
    // told.
    if (!FToolTip || !IsWindow(FToolTip))
        return;
    // The tool is added without TTF_SUBCLASS, so the tip does not see the tree's mouse messages by
    // itself; they are rebuilt here and passed on.
    MSG relay;
    relay.hwnd = FHandle;
    relay.message = msg;
    relay.wParam = wParam;
    relay.lParam = lParam;
    relay.time = GetMessageTime();
    SendMessage(FToolTip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&relay));
}

void TTreeView::OnStyleChanged(DWORD oldStyle, DWORD newStyle) {
    // Stored first, because CreateToolTip tests FStyle and would return at once if the old
    // TVS_NOTOOLTIPS bit were still there.
    FStyle = newStyle;
    // The exclusive or leaves just the bits that changed, so a change of some other style keeps
    // the present tip.
    if ((oldStyle ^ newStyle) & TVS_NOTOOLTIPS) {
        if (newStyle & TVS_NOTOOLTIPS)
            DestroyToolTip();
        else
            CreateToolTip();
    }
    UpdateMetrics();
    InvalidateAll();
    ScheduleScrollBars();
}

// The tree borrows the given font and owns the bold copy derived from it. FFont is set before
// Font() is asked, and the rows are measured once both fonts are in place.
void TTreeView::OnSetFont(HFONT font, bool redraw) {
    FFont = font;
    if (FBoldFont) {
        DeleteObject(FBoldFont);
        // If the font cannot be read below, the member stays null and PaintRow draws bold items in
        // the normal font.
        FBoldFont = nullptr;
    }
    LOGFONT lf;
    if (GetObject(Font(), sizeof(lf), &lf)) {
        lf.lfWeight = FW_BOLD;
        FBoldFont = CreateFontIndirect(&lf);
    }
    UpdateMetrics();
    ScheduleScrollBars();
    if (redraw)
        InvalidateAll();
}

// With redrawing off the control neither paints nor touches its scroll bars; turning it on
// again brings both up to date.
void TTreeView::OnSetRedraw(bool redraw) {
    // Set before the work below, which is meant to run with redrawing already on.
    FRedraw = redraw;
    FItems.SetDeferred(!redraw);
    if (redraw) {
        FTopDirty = true;
        UpdateScrollBars();
        // Needed even if nothing changed: a WM_PAINT handled while redrawing was off validated its
        // area without drawing anything.
        InvalidateAll();
        AccRedrawOn();
    }
}

// The window is going away: every item is deleted with its notification, as the parent may
// keep data per item.
void TTreeView::OnDestroy() {
    FDestroying = true;
    // True cancels the edit, the same argument TVM_ENDEDITLABELNOW takes from wParam.
    if (FEdit)
        EndEditLabel(true);
    // A handler may destroy the window during a press; closing the press here makes the loop in
    // TrackPress stop.
    CancelPress();
    DestroyToolTip();
    // Redrawing goes off and the item store is deferred before the deletions, so that removing the
    // items one after another does not repaint or update scroll bars for a window that is closing.
    FRedraw = false;
    FItems.SetDeferred(true);
    // A window that is going away reports no selection change, only the deletions.
    if (FCaret)
        FCaret->State &= ~TVIS_SELECTED;
    FCaret = nullptr;
    OnDeleteItem(TVI_ROOT);
}

// ---- Registration ----------------------------------------------------------------------------

bool RegisterTreeViewClass() {
    WNDCLASS wc;
    // Makes repeated calls harmless: a second registration of the same name would fail, so a class
    // that is already there counts as success.
    if (GetClassInfo(nullptr, WC_TREEVIEW, &wc))
        return true;
    // Without this style the window system sends a second WM_LBUTTONDOWN instead of
    // WM_LBUTTONDBLCLK, and the double-click branch of OnButtonDown would not run.
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = &TTreeView::WndProc;
    wc.hCursor = IDC_ARROW;
    wc.lpszClassName = WC_TREEVIEW;
    return RegisterClass(&wc) != 0;
}

// Registers the classes behind the tree-view and bar bits; other bits are ignored and do not make
// the call fail. The tree needs the edit class for its labels and the tool-tip class for its tips,
// so they come together.
BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* init) {
    if (!init)
        return FALSE;
    bool ok = true;
    if (init->dwICC & ICC_TREEVIEW_CLASSES)
        ok = RegisterTreeViewClass() && RegisterEditClass() && RegisterToolTipsClass() && ok;
    if (init->dwICC & ICC_BAR_CLASSES)
        ok = RegisterToolTipsClass() && ok;
    return ok ? TRUE : FALSE;
}

BOOL InitCommonControl(DWORD classFlag) {
    INITCOMMONCONTROLSEX init;
    // The size field is left alone, as InitCommonControlsEx reads nothing but dwICC.
    init.dwICC = classFlag;
    return InitCommonControlsEx(&init);
}

// Has no result to return, so a failed registration shows up later, when creating a window of that
// class fails.
void InitCommonControls() {
    INITCOMMONCONTROLSEX init;
    init.dwICC = ICC_WIN95_CLASSES;
    InitCommonControlsEx(&init);
}
