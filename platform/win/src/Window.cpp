// Creating and destroying windows, their family relations, their long values and their text.

#include "KernelState.h"

#include <algorithm>
#include <cstring>

using namespace kernel::detail;

namespace {

// A standard scroll bar of a window created with the bar's style starts with this range.
constexpr int DefaultStyleBarMax = 100;

// A window whose parent is not found is treated as top-level. The result refers to the live list,
// so changes through it take effect at once.
std::vector<HWND>& SiblingsOf(Window& w) {
    if (Window* parent = Find(w.parent)) {
        return parent->children;
    }
    return State().topLevels;
}

// Finds the list through w.parent, so it has to run before that field is changed.
void Unlink(Window& w) {
    auto& siblings = SiblingsOf(w);
    siblings.erase(std::remove(siblings.begin(), siblings.end(), w.handle), siblings.end());
}

// Child windows join their siblings at the bottom of the z-order, so that creation order is the
// order GetWindow walks; a new top-level window comes to the top.
void Link(Window& w) {
    if (Window* parent = Find(w.parent)) {
        parent->children.push_back(w.handle);
    } else {
        State().topLevels.insert(State().topLevels.begin(), w.handle);
    }
}

// The whole subtree is flagged before any message goes out, so a handler that calls DestroyWindow
// on a part of it gets FALSE instead of starting a second teardown.
void MarkDestroying(HWND hwnd) {
    if (Window* w = Find(hwnd)) {
        w->destroying = true;
        for (HWND child : w->children) {
            MarkDestroying(child);
        }
    }
}

// Parents hear WM_DESTROY before their children. The window is looked up again after the message
// because its handler may have freed it, and the child list is copied because handlers may change
// it.
void SendDestroy(HWND hwnd) {
    SendMessage(hwnd, WM_DESTROY, 0, 0);
    Window* w = Find(hwnd);
    if (!w) {
        return;
    }
    const std::vector<HWND> children = w->children;
    for (HWND child : children) {
        SendDestroy(child);
    }
}

// Runs the other way round from SendDestroy: children get WM_NCDESTROY first, their parent last.
void SendNcDestroy(HWND hwnd) {
    Window* w = Find(hwnd);
    if (!w) {
        return;
    }
    const std::vector<HWND> children = w->children;
    for (HWND child : children) {
        SendNcDestroy(child);
    }
    SendMessage(hwnd, WM_NCDESTROY, 0, 0);
}

// Frees children before their parent and clears shared state that still names the handle. It does
// not take the window out of its sibling list, so callers unlink the root first; for children the
// loop below does it.
void FreeTree(HWND hwnd) {
    Window* w = Find(hwnd);
    if (!w) {
        return;
    }
    while (!w->children.empty()) {
        const HWND child = w->children.back();
        FreeTree(child);
        // The recursive call works on the same window table, so the pointer is fetched anew before
        // it is used again.
        w = Find(hwnd);
        if (Window* c = Find(child)) {
            Unlink(*c);
        } else {
            w->children.pop_back();
        }
    }
    DropTimersOf(hwnd);
    DropPostedOf(hwnd);
    DropBackingStore(*w);
    auto& s = State();
    if (s.lastMoveTarget == hwnd) {
        s.lastMoveTarget = nullptr;
    }
    if (s.lastClick.hwnd == hwnd) {
        s.lastClick.valid = false;
    }
    if (s.barTracking.hwnd == hwnd) {
        s.barTracking = {};
    }
    FreeWindow(hwnd);
}

// The window is destroyed before its messages were all sent when creation fails; this removes
// what creation had linked.
void AbortCreation(HWND hwnd) {
    if (Window* w = Find(hwnd)) {
        Unlink(*w);
        FreeTree(hwnd);
    }
}

// Sets only whether the bars are shown; their ranges and positions stay as they are.
void ApplyScrollStyles(Window& w) {
    w.bars[SB_VERT].shown = (w.style & WS_VSCROLL) != 0;
    w.bars[SB_HORZ].shown = (w.style & WS_HSCROLL) != 0;
}

} // namespace

// Builds the window, links it, and then sends the creation messages in order: WM_NCCREATE,
// WM_CREATE, WM_SIZE, WM_MOVE. Any handler may destroy the window, so the code keeps the handle
// and looks the window up again after each message instead of trusting an old pointer. Null means
// that creation failed or that the window did not survive it.
HWND CreateWindowEx(DWORD exStyle, const char* className, const char* windowName, DWORD style,
                    int x, int y, int width, int height, HWND parent, HMENU menu,
                    HINSTANCE instance, void* param) {
    auto& s = State();
    std::string key = className ? className : "";
    // Class names match without regard to case, which relies on the keys of the class table being
    // in lower case.
    std::transform(key.begin(), key.end(), key.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const auto cls = s.classes.find(key);
    if (cls == s.classes.end()) {
        return nullptr;
    }
    if (parent && !Find(parent)) {
        return nullptr;
    }
    if ((style & WS_CHILD) && !parent) {
        return nullptr;
    }

    auto window = std::make_unique<Window>();
    window->cls = cls->second;
    window->proc = cls->second->wc.lpfnWndProc;
    // The window stays hidden until its creation messages are done; ShowWindow at the end sets it
    // visible. The CREATESTRUCT still carries the style as requested.
    window->style = style & ~WS_VISIBLE;
    window->exStyle = exStyle;
    window->instance = instance;
    window->text = windowName ? windowName : "";
    // For a child the menu argument holds its control id. For other windows the parent argument
    // names an owner, and it is raised to that window's top-level ancestor.
    if (style & WS_CHILD) {
        window->parent = parent;
        window->id = reinterpret_cast<LONG_PTR>(menu);
    } else {
        window->owner = parent ? TopLevelOf(parent) : nullptr;
    }
    window->rect = Bounds(x, y, std::max(width, 0), std::max(height, 0));
    window->extra.assign(static_cast<std::size_t>(std::max(cls->second->wc.cbWndExtra, 0)), 0);
    ApplyScrollStyles(*window);
    for (int bar : {SB_HORZ, SB_VERT}) {
        if (window->bars[bar].shown) {
            window->bars[bar].nMax = DefaultStyleBarMax;
        }
    }
    const RECT client = ClientInWindow(*window);
    window->clientSize = {client.Width(), client.Height()};
    const HWND hwnd = AllocateWindow(std::move(window));
    if (!hwnd) {
        return nullptr;
    }
    // Linked before the first message, so that handlers can already reach the window through its
    // parent or the top-level list.
    Link(*Find(hwnd));

    CREATESTRUCT cs;
    cs.lpCreateParams = param;
    cs.hInstance = instance;
    cs.hMenu = menu;
    cs.hwndParent = parent;
    cs.cx = std::max(width, 0);
    cs.cy = std::max(height, 0);
    cs.x = x;
    cs.y = y;
    cs.style = static_cast<LONG_PTR>(style);
    cs.lpszName = windowName;
    cs.lpszClass = className;
    cs.dwExStyle = exStyle;

    // A refusal here ends with WM_NCDESTROY alone, without WM_DESTROY, since WM_CREATE was never
    // sent.
    if (!SendMessage(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
        if (Find(hwnd)) {
            SendMessage(hwnd, WM_NCDESTROY, 0, 0);
        }
        AbortCreation(hwnd);
        return nullptr;
    }
    if (!Find(hwnd)) {
        return nullptr;
    }
    // A window that got this far is taken down with the full message sequence. AbortCreation then
    // has work only if the handle still exists.
    if (SendMessage(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        DestroyWindow(hwnd);
        AbortCreation(hwnd);
        return nullptr;
    }
    Window* w = Find(hwnd);
    if (!w) {
        return nullptr;
    }
    // Measured again because the handlers so far may have changed the window's size or styles.
    const RECT created = ClientInWindow(*w);
    w->clientSize = {created.Width(), created.Height()};
    SendMessage(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(created.Width(), created.Height()));
    if ((w = Find(hwnd)) != nullptr) {
        const RECT r = w->rect;
        // WM_MOVE reports the corner of the client area, not of the window: a window at 10,20
        // whose client area starts at 2,3 sends 12,23.
        SendMessage(hwnd, WM_MOVE, 0, MAKELPARAM(r.Left + created.Left, r.Top + created.Top));
    }
    if (!Find(hwnd)) {
        return nullptr;
    }
    // The announced flag records that the backend knows this window, so that the matching
    // TopLevelDestroyed is sent once and only for windows it was told about.
    if (!Find(hwnd)->parent && s.backend) {
        Find(hwnd)->announced = true;
        s.backend->TopLevelCreated(hwnd);
    }
    InvalidateRect(hwnd, nullptr, TRUE);
    if (style & WS_VISIBLE) {
        ShowWindow(hwnd, SW_SHOW);
    }
    return Find(hwnd) ? hwnd : nullptr;
}

// Takes a window down in a fixed order: owned windows, hiding, WM_DESTROY from the top down,
// WM_NCDESTROY from the bottom up, the backend, and last the memory. The window therefore still
// exists while its handlers run. A window already being destroyed is refused.
BOOL DestroyWindow(HWND hwnd) {
    Window* w = Find(hwnd);
    if (!w || w->destroying) {
        return FALSE;
    }
    auto& s = State();
    // Owned windows (pop-ups such as tool tips) go before their owner.
    std::vector<HWND> owned;
    // The handles are gathered first, because destroying a window changes the slots being walked.
    for (auto& slot : s.slots) {
        if (slot.window && slot.window->owner == hwnd) {
            owned.push_back(slot.window->handle);
        }
    }
    for (HWND o : owned) {
        DestroyWindow(o);
    }
    // Handlers of the owned windows may have destroyed this one in the meantime.
    if (!(w = Find(hwnd)) || w->destroying) {
        return FALSE;
    }
    MarkDestroying(hwnd);
    const bool topLevel = w->parent == nullptr;
    if (w->style & WS_VISIBLE) {
        w->style &= ~WS_VISIBLE;
        if (topLevel && s.backend && w->announced) {
            s.backend->TopLevelShown(hwnd, false);
        } else if (!topLevel) {
            // The parent has to repaint the area the child covered. The rectangle is copied so
            // that the call does not depend on the window's own field.
            const RECT area = w->rect;
            InvalidateRect(w->parent, &area, TRUE);
        }
    }
    ReleaseForDestroy(hwnd);
    SendDestroy(hwnd);
    SendNcDestroy(hwnd);
    if (s.backend && (w = Find(hwnd)) != nullptr && w->announced) {
        w->announced = false;
        s.backend->TopLevelDestroyed(hwnd);
    }
    if (s.active == hwnd) {
        s.active = nullptr;
    }
    if ((w = Find(hwnd)) != nullptr) {
        Unlink(*w);
        FreeTree(hwnd);
    }
    return TRUE;
}

BOOL IsWindow(HWND hwnd) {
    return Find(hwnd) ? TRUE : FALSE;
}

// Climbs from hwnd through its parents, so descendants at any depth count, but a window is not its
// own child.
BOOL IsChild(HWND parent, HWND hwnd) {
    if (!Find(parent)) {
        return FALSE;
    }
    for (Window* w = Find(hwnd); w && w->parent; w = Find(w->parent)) {
        if (w->parent == parent) {
            return TRUE;
        }
    }
    return FALSE;
}

// An owner is reported only for pop-up windows; another top-level window gives null even if it has
// one.
HWND GetParent(HWND hwnd) {
    Window* w = Find(hwnd);
    if (!w) {
        return nullptr;
    }
    if (w->parent) {
        return w->parent;
    }
    return (w->style & WS_POPUP) ? w->owner : nullptr;
}

// Returns the former parent. Null is ambiguous: it means failure, but also success for a window
// that was top-level before.
HWND SetParent(HWND child, HWND newParent) {
    Window* w = Find(child);
    // The IsChild test keeps a window from being put under its own descendant, which would close
    // the parent chain into a loop.
    if (!w || (newParent && !Find(newParent)) || child == newParent ||
        (newParent && IsChild(child, newParent))) {
        return nullptr;
    }
    const HWND old = w->parent;
    const bool wasTopLevel = old == nullptr;
    auto& s = State();
    // A window that becomes a child ceases to exist for the backend, though its handle and content
    // live on here.
    if (wasTopLevel && newParent && s.backend && w->announced) {
        w->announced = false;
        s.backend->TopLevelDestroyed(child);
    }
    Unlink(*w);
    w->parent = newParent;
    w->owner = nullptr;
    if (newParent) {
        w->style |= WS_CHILD;
        // Unlike a newly created child, which joins at the bottom, a moved one goes to the front
        // of the list, the top of the z-order.
        Find(newParent)->children.insert(Find(newParent)->children.begin(), child);
    } else {
        w->style &= ~WS_CHILD;
        s.topLevels.insert(s.topLevels.begin(), child);
        if (s.backend) {
            w->announced = true;
            s.backend->TopLevelCreated(child);
            s.backend->TopLevelShown(child, (w->style & WS_VISIBLE) != 0);
        }
    }
    InvalidateRect(child, nullptr, TRUE);
    return old;
}

HWND GetWindow(HWND hwnd, UINT relation) {
    Window* w = Find(hwnd);
    if (!w) {
        return nullptr;
    }
    if (relation == GW_CHILD) {
        return w->children.empty() ? nullptr : w->children.front();
    }
    if (relation == GW_OWNER) {
        return w->owner;
    }
    // The list runs from top to bottom of the z-order. With A, B, C in it, the next window after B
    // is C and the previous one is A; past either end the answer is null.
    const auto& siblings = SiblingsOf(*w);
    const auto it = std::find(siblings.begin(), siblings.end(), hwnd);
    switch (relation) {
    case GW_HWNDFIRST:
        return siblings.front();
    case GW_HWNDLAST:
        return siblings.back();
    case GW_HWNDNEXT:
        return (it == siblings.end() || it + 1 == siblings.end()) ? nullptr : *(it + 1);
    case GW_HWNDPREV:
        return (it == siblings.end() || it == siblings.begin()) ? nullptr : *(it - 1);
    default:
        return nullptr;
    }
}

HWND GetAncestorTopLevel(HWND hwnd) {
    return TopLevelOf(hwnd);
}

LONG_PTR GetWindowLongPtr(HWND hwnd, int index) {
    Window* w = Find(hwnd);
    if (!w) {
        return 0;
    }
    switch (index) {
    case GWLP_WNDPROC:
        return reinterpret_cast<LONG_PTR>(w->proc);
    case GWLP_HINSTANCE:
        return reinterpret_cast<LONG_PTR>(w->instance);
    case GWLP_ID:
        return w->id;
    case GWL_STYLE:
        return static_cast<LONG_PTR>(w->style);
    case GWL_EXSTYLE:
        return static_cast<LONG_PTR>(w->exStyle);
    case GWLP_USERDATA:
        return w->userData;
    default:
        break;
    }
    // Other indexes are byte offsets into the extra bytes, and the whole value must fit. With 16
    // extra bytes and 8-byte values, offsets 0 to 8 are accepted.
    if (index < 0 || static_cast<std::size_t>(index) + sizeof(LONG_PTR) > w->extra.size()) {
        return 0;
    }
    LONG_PTR value = 0;
    // Copied bytewise, because an offset need not be aligned for a LONG_PTR.
    std::memcpy(&value, w->extra.data() + index, sizeof value);
    return value;
}

namespace {

// Expects a live window, which SetWindowLongPtr has checked. The new style is stored between the
// two messages, and the old one is returned.
LONG_PTR ChangeStyle(HWND hwnd, int index, DWORD value) {
    Window* w = Find(hwnd);
    const DWORD old = index == GWL_STYLE ? w->style : w->exStyle;
    // The handler of WM_STYLECHANGING gets a pointer to this and may alter styleNew; what it
    // leaves there is what gets stored.
    STYLESTRUCT ss{old, value};
    SendMessage(hwnd, WM_STYLECHANGING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&ss));
    if (!(w = Find(hwnd))) {
        return 0;
    }
    (index == GWL_STYLE ? w->style : w->exStyle) = ss.styleNew;
    // The exclusive or leaves just the bits that differ, so the bars are touched only when a
    // scroll style was switched.
    if (index == GWL_STYLE && ((old ^ ss.styleNew) & (WS_VSCROLL | WS_HSCROLL))) {
        ApplyScrollStyles(*w);
    }
    // Written again in case the first handler changed it.
    ss.styleOld = old;
    SendMessage(hwnd, WM_STYLECHANGED, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&ss));
    FrameChanged(hwnd);
    return static_cast<LONG_PTR>(old);
}

} // namespace

// Returns the previous value. Since 0 also stands for a missing window or a bad index, it does not
// by itself show a failure.
LONG_PTR SetWindowLongPtr(HWND hwnd, int index, LONG_PTR value) {
    Window* w = Find(hwnd);
    if (!w) {
        return 0;
    }
    LONG_PTR old = 0;
    switch (index) {
    case GWLP_WNDPROC:
        old = reinterpret_cast<LONG_PTR>(w->proc);
        // A null procedure is ignored, so the window keeps the one it has.
        if (value) {
            w->proc = reinterpret_cast<WNDPROC>(value);
        }
        return old;
    case GWLP_HINSTANCE:
        old = reinterpret_cast<LONG_PTR>(w->instance);
        w->instance = reinterpret_cast<HINSTANCE>(value);
        return old;
    case GWLP_ID:
        old = w->id;
        w->id = value;
        return old;
    case GWL_STYLE:
    case GWL_EXSTYLE:
        return ChangeStyle(hwnd, index, static_cast<DWORD>(value));
    case GWLP_USERDATA:
        old = w->userData;
        w->userData = value;
        return old;
    default:
        break;
    }
    if (index < 0 || static_cast<std::size_t>(index) + sizeof(LONG_PTR) > w->extra.size()) {
        return 0;
    }
    std::memcpy(&old, w->extra.data() + index, sizeof old);
    std::memcpy(w->extra.data() + index, &value, sizeof value);
    return old;
}

// Top-level windows have no control id and give 0.
int GetDlgCtrlID(HWND hwnd) {
    Window* w = Find(hwnd);
    return w && w->parent ? static_cast<int>(w->id) : 0;
}

BOOL SetWindowText(HWND hwnd, const char* text) {
    if (!Find(hwnd)) {
        return FALSE;
    }
    // The text travels as a message, so a window procedure can react to it or keep its text
    // elsewhere. Null is sent as an empty text.
    return SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : "")) ? TRUE
                                                                                        : FALSE;
}

int GetWindowText(HWND hwnd, char* buffer, int size) {
    if (!Find(hwnd) || !buffer || size <= 0) {
        return 0;
    }
    // Emptied first, so the caller finds a terminated string even when the handler writes nothing.
    buffer[0] = '\0';
    return static_cast<int>(
        SendMessage(hwnd, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLength(HWND hwnd) {
    return Find(hwnd) ? static_cast<int>(SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0)) : 0;
}
