/*
 * Answers the messages of a tooltip window: it keeps the list of tools, finds the tool at a point,
 * exchanges tool data with callers, and sorts relayed mouse events into moves, presses and
 * departures. A tool is identified by its owner and id. The shown, current and tracked tools are
 * remembered as such keys, not as pointers, because adding to or erasing from FTools can move its
 * elements. Messages that alter a tool update the list first, then the hook on its window and any
 * visible tip. While a tool is tracked, relayed mouse events are ignored.
 */
#include "ToolTipControl.h"

#include "ToolTipHook.h"

#include <algorithm>
#include <cstring>

namespace {

// A text pointer below this value is a string resource id, which this platform does not have.
constexpr std::uintptr_t FirstTextAddress = 0x10000;
// TTM_GETTOOLINFO copies the text into the caller's buffer, which by the old rules holds this
// many characters including the terminating zero.
constexpr size_t ToolInfoTextBuffer = 80;
// A delay of -1 (0xFFFF in the low word) puts the delay back to its default.
constexpr Word DefaultDelayMarker = 0xFFFF;
// The default delays follow the double-click time: the tip shows after it, stays for ten times
// as long, and moves to a neighbouring tool after a fifth of it.
constexpr UINT AutoPopFactor = 10;
constexpr UINT ReshowDivisor = 5;

// WM_MOUSELEAVE lies outside the range from WM_MOUSEFIRST to WM_MOUSELAST and needs its own test.
bool IsMouseMessage(UINT msg) {
    return (msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST) || msg == WM_MOUSELEAVE;
}

} // namespace

// With TTF_IDISHWND the id is itself the handle of the window the tool covers, and the owner may
// be a different window. Without the flag the tool is a rectangle in the owner.
HWND ToolTipControl::Tool::Window() const {
    return (Flags & TTF_IDISHWND) ? reinterpret_cast<HWND>(Key.Id) : Key.Owner;
}

// A double-click time of 500 ms gives an initial delay of 500, a display time of 5000 and a reshow
// delay of 100.
ToolTipControl::ToolTipControl(HWND hwnd)
    : FHwnd(hwnd), FInitialDelay(GetDoubleClickTime()),
      FAutoPopDelay(GetDoubleClickTime() * AutoPopFactor),
      FReshowDelay(GetDoubleClickTime() / ReshowDivisor) {}

LRESULT ToolTipControl::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    // Only the tool messages carry a TOOLINFOA; for the others this pointer is formed but not
    // used.
    auto* info = reinterpret_cast<TOOLINFOA*>(lParam);
    switch (msg) {
    case TTM_ADDTOOLA:
        return OnAddTool(info);
    case TTM_DELTOOLA:
        OnDelTool(info);
        return 0;
    case TTM_NEWTOOLRECTA:
        OnNewToolRect(info);
        return 0;
    case TTM_GETTOOLINFOA:
        return OnGetToolInfo(info);
    case TTM_SETTOOLINFOA:
        OnSetToolInfo(info);
        return 0;
    case TTM_HITTESTA:
        return OnHitTest(reinterpret_cast<TTHITTESTINFOA*>(lParam));
    case TTM_GETTEXTA:
        OnGetText(wParam, info);
        return 0;
    case TTM_UPDATETIPTEXTA:
        OnUpdateTipText(info);
        return 0;
    case TTM_GETTOOLCOUNT:
        return static_cast<LRESULT>(FTools.size());
    case TTM_ENUMTOOLSA:
        return OnEnumTools(wParam, info);
    case TTM_GETCURRENTTOOLA:
        return OnGetCurrentTool(info);
    case TTM_WINDOWFROMPOINT:
        return lParam ? reinterpret_cast<LRESULT>(
                            WindowFromPoint(*reinterpret_cast<const POINT*>(lParam)))
                      : 0;
    case TTM_RELAYEVENT:
        OnRelayEvent(reinterpret_cast<const MSG*>(lParam));
        return 0;
    case TTM_ACTIVATE:
        OnActivate(wParam != 0);
        return 0;
    case TTM_SETDELAYTIME:
        OnSetDelayTime(wParam, lParam);
        return 0;
    case TTM_GETDELAYTIME:
        return OnGetDelayTime(wParam);
    case TTM_TRACKACTIVATE:
        OnTrackActivate(wParam != 0, info);
        return 0;
    case TTM_TRACKPOSITION:
        OnTrackPosition(lParam);
        return 0;
    case TTM_SETTIPBKCOLOR:
        FBkColor = static_cast<COLORREF>(wParam);
        InvalidateRect(FHwnd, nullptr, true);
        return 0;
    case TTM_SETTIPTEXTCOLOR:
        FTextColor = static_cast<COLORREF>(wParam);
        InvalidateRect(FHwnd, nullptr, true);
        return 0;
    case TTM_GETTIPBKCOLOR:
        return BkColor();
    case TTM_GETTIPTEXTCOLOR:
        return TextColor();
    case TTM_SETMAXTIPWIDTH: {
        const int previous = FMaxTipWidth;
        FMaxTipWidth = static_cast<int>(lParam);
        return previous;
    }
    case TTM_GETMAXTIPWIDTH:
        return FMaxTipWidth;
    case TTM_SETMARGIN:
        if (lParam) {
            FMargin = *reinterpret_cast<const RECT*>(lParam);
        }
        return 0;
    case TTM_GETMARGIN:
        if (lParam) {
            *reinterpret_cast<RECT*>(lParam) = FMargin;
        }
        return 0;
    case TTM_POP:
        OnPop();
        return 0;
    case TTM_POPUP:
        OnPopup();
        return 0;
    case TTM_UPDATE:
        OnUpdate();
        return 0;
    case WM_TIMER:
        OnTimer(wParam);
        return 0;
    case WM_SETFONT:
        // Only the handle is kept, so the program has to keep the font alive for as long as the
        // tip uses it.
        FFont = reinterpret_cast<HFONT>(wParam);
        if (LOWORD(static_cast<WPARAM>(lParam)) != 0) {
            InvalidateRect(FHwnd, nullptr, true);
        }
        return 0;
    case WM_GETFONT:
        // The font in use, which is the info font until the program sets another.
        return reinterpret_cast<LRESULT>(Font());
    case WM_PAINT:
        OnPaint();
        return 0;
    // The hooks are removed here, while the tooltip's handle still exists; FDestroyed follows with
    // WM_NCDESTROY.
    case WM_DESTROY:
        OnDestroy();
        return DefWindowProc(FHwnd, msg, wParam, lParam);
    case WM_NCDESTROY:
        FDestroyed = true;
        return DefWindowProc(FHwnd, msg, wParam, lParam);
    default:
        // Mouse messages over the tip itself cover a range of values, which case labels cannot
        // express, so they are picked out here. They do not reach DefWindowProc.
        if (IsMouseMessage(msg)) {
            OnTipMouse(msg, wParam, lParam);
            return 0;
        }
        return DefWindowProc(FHwnd, msg, wParam, lParam);
    }
}

// Accepts the older, shorter structure without lParam as well as the full one. A null pointer or a
// smaller size gives no key, so callers that hold a key also know that info is not null and can
// read its fields.
std::optional<ToolTipControl::ToolKey> ToolTipControl::KeyOf(const TOOLINFOA* info) {
    if (!info || info->cbSize < TTTOOLINFOA_V1_SIZE) {
        return std::nullopt;
    }
    return ToolKey{info->hwnd, info->uId};
}

// The pointer holds only until FTools changes, so it must not be kept across an addition or a
// removal.
ToolTipControl::Tool* ToolTipControl::Find(const ToolKey& key) {
    auto found = std::find_if(FTools.begin(), FTools.end(),
                              [&](const Tool& tool) { return tool.Key == key; });
    return found == FTools.end() ? nullptr : &*found;
}

const ToolTipControl::Tool* ToolTipControl::Find(const ToolKey& key) const {
    // Shares the search with the other overload, which itself modifies nothing; the result becomes
    // const again on return.
    return const_cast<ToolTipControl*>(this)->Find(key);
}

std::optional<ToolTipControl::ToolKey> ToolTipControl::ToolAt(HWND window, POINT client) const {
    // A tool that covers a whole window comes before rectangles inside it, as a later rectangle
    // tool could never be reached otherwise; among rectangles the first added wins.
    for (const Tool& tool : FTools) {
        // Masking both flags and comparing with one demands that TTF_IDISHWND is set and TTF_TRACK
        // is clear. Tracking tools are shown by the program's request, so the mouse must not find
        // them.
        if ((tool.Flags & (TTF_IDISHWND | TTF_TRACK)) == TTF_IDISHWND && tool.Window() == window) {
            return tool.Key;
        }
    }
    for (const Tool& tool : FTools) {
        // PtInRect leaves out the right and bottom edges, so of two rectangles spanning 0 to 10
        // and 10 to 20, x = 10 belongs to the second alone.
        if ((tool.Flags & (TTF_IDISHWND | TTF_TRACK)) == 0 && tool.Key.Owner == window &&
            PtInRect(tool.Rect, client)) {
            return tool.Key;
        }
    }
    return std::nullopt;
}

void ToolTipControl::StoreText(Tool& tool, const char* text) {
    // The callback marker is a special pointer value and not the address of a string, so it is
    // compared here and must not be read.
    tool.Callback = text == LPSTR_TEXTCALLBACK;
    // Resource ids stand for strings of a module's resources, which do not exist here; such a
    // tool has no text and never shows.
    const bool isString =
        text && !tool.Callback && reinterpret_cast<std::uintptr_t>(text) >= FirstTextAddress;
    tool.Text = isString ? AnsiString(text) : AnsiString();
}

// The caller's lpszText is input as well as output: null means that no text is wanted, otherwise
// it points to the buffer to fill. For a callback tool the pointer itself is replaced by the
// marker and the buffer is left alone.
void ToolTipControl::FillInfo(const Tool& tool, TOOLINFOA* info) const {
    info->uFlags = tool.Flags;
    info->hwnd = tool.Key.Owner;
    info->uId = tool.Key.Id;
    info->rect = tool.Rect;
    info->hinst = tool.Instance;
    if (tool.Callback) {
        info->lpszText = LPSTR_TEXTCALLBACK;
    } else if (info->lpszText && info->lpszText != LPSTR_TEXTCALLBACK) {
        // One place is kept for the zero, so a text of 100 bytes is cut to 79.
        const size_t count = std::min(tool.Text.size(), ToolInfoTextBuffer - 1);
        std::memcpy(info->lpszText, tool.Text.data(), count);
        info->lpszText[count] = '\0';
    }
    // The older structure ends before lParam; writing the field there would overwrite whatever
    // follows it in the caller's memory.
    if (info->cbSize >= sizeof(TOOLINFOA)) {
        info->lParam = tool.Param;
    }
}

LRESULT ToolTipControl::OnAddTool(const TOOLINFOA* info) {
    const auto key = KeyOf(info);
    // A rectangle tool needs an existing owner window, since its rectangle lies in that window. A
    // tool that covers a window is accepted without this check, which is why the owner is tested
    // again before it is asked for its format.
    if (!key || (!(info->uFlags & TTF_IDISHWND) && !IsWindow(info->hwnd))) {
        return 0;
    }
    // A second tool with the same owner and id replaces the first: two could never be told
    // apart by any later message.
    if (Find(*key)) {
        // Going through the full removal also takes away the old hook and a tip that is showing
        // for the old tool. The replacement is then added at the end of the list.
        OnDelTool(info);
    }
    Tool tool;
    tool.Key = *key;
    tool.Flags = info->uFlags;
    tool.Rect = info->rect;
    tool.Instance = info->hinst;
    tool.Param = info->cbSize >= sizeof(TOOLINFOA) ? info->lParam : 0;
    StoreText(tool, info->lpszText);
    // The owner says once, when its tool is added, in which character set it wants to be asked.
    tool.WideNotifications = IsWindow(tool.Key.Owner) &&
                             SendMessage(tool.Key.Owner, WM_NOTIFYFORMAT,
                                         reinterpret_cast<WPARAM>(FHwnd), NF_QUERY) == NFR_UNICODE;
    // The owner's handler ran during SendMessage and may have destroyed the tooltip. OnDestroy has
    // then already removed the hooks, and one added now would be left behind.
    if (FDestroyed) {
        return 0;
    }
    FTools.push_back(tool);
    Subclass(tool);
    return 1;
}

void ToolTipControl::OnDelTool(const TOOLINFOA* info) {
    const auto key = KeyOf(info);
    if (!key) {
        return;
    }
    auto found = std::find_if(FTools.begin(), FTools.end(),
                              [&](const Tool& tool) { return tool.Key == *key; });
    if (found == FTools.end()) {
        return;
    }
    // Unsubclass needs the flags and the window of the tool, which are gone from the list after
    // the erase.
    const Tool removed = *found;
    FTools.erase(found);
    Unsubclass(removed);
    // key holds a value here, so an empty FTrackTool does not match. The same goes for the two
    // comparisons below.
    if (FTrackTool == key) {
        FTrackTool.reset();
    }
    if (FShownTool == key) {
        Pop();
    }
    if (FCurrent == key) {
        Leave();
    }
}

// Changes just the stored rectangle, which the next ToolAt uses; a visible tip is not moved from
// here. An unknown tool is ignored.
void ToolTipControl::OnNewToolRect(const TOOLINFOA* info) {
    const auto key = KeyOf(info);
    if (Tool* tool = key ? Find(*key) : nullptr) {
        tool->Rect = info->rect;
    }
}

LRESULT ToolTipControl::OnGetToolInfo(TOOLINFOA* info) const {
    const auto key = KeyOf(info);
    const Tool* tool = key ? Find(*key) : nullptr;
    if (!tool) {
        return 0;
    }
    FillInfo(*tool, info);
    return 1;
}

// The tool is found by owner and id, so these cannot change here; the window it covers can still
// change when TTF_IDISHWND is switched.
void ToolTipControl::OnSetToolInfo(const TOOLINFOA* info) {
    const auto key = KeyOf(info);
    Tool* tool = key ? Find(*key) : nullptr;
    if (!tool) {
        return;
    }
    // Hooking follows the flags, so a change of TTF_SUBCLASS or of the tool window takes effect.
    const Tool old = *tool;
    tool->Flags = info->uFlags;
    tool->Rect = info->rect;
    tool->Instance = info->hinst;
    // With the older structure the previous lParam value stays.
    if (info->cbSize >= sizeof(TOOLINFOA)) {
        tool->Param = info->lParam;
    }
    StoreText(*tool, info->lpszText);
    const Tool updated = *tool;
    // Each call goes by the flags and the window of the tool it is given, so the old state undoes
    // the old hook and the new state sets the new one. If TTF_SUBCLASS was dropped, the first call
    // unhooks and the second does nothing.
    Unsubclass(old);
    Subclass(updated);
    if (FShownTool == key) {
        OnUpdate();
    }
}

LRESULT ToolTipControl::OnHitTest(TTHITTESTINFOA* hit) const {
    if (!hit) {
        return 0;
    }
    const auto key = ToolAt(hit->hwnd, hit->pt);
    if (!key) {
        return 0;
    }
    // ToolAt took the key from FTools just now and nothing has changed the list since, so Find
    // cannot return null.
    FillInfo(*Find(*key), &hit->ti);
    return 1;
}

void ToolTipControl::OnGetText(WPARAM size, TOOLINFOA* info) {
    const auto key = KeyOf(info);
    if (!key || !info->lpszText || info->lpszText == LPSTR_TEXTCALLBACK) {
        return;
    }
    // A size of 0 comes from callers written before the size was passed; they supply the
    // traditional buffer.
    const size_t capacity = size ? static_cast<size_t>(size) : ToolInfoTextBuffer;
    // An unknown tool leaves an empty string in the buffer, so the caller does not go on to read
    // old contents.
    const AnsiString text = Find(*key) ? QueryText(*key) : AnsiString();
    const size_t count = std::min(text.size(), capacity - 1);
    std::memcpy(info->lpszText, text.data(), count);
    info->lpszText[count] = '\0';
}

// Replaces the text and nothing else, so unlike OnSetToolInfo it has no need to touch the hooks.
// The window is refreshed only if this tool's tip is the one showing.
void ToolTipControl::OnUpdateTipText(const TOOLINFOA* info) {
    const auto key = KeyOf(info);
    Tool* tool = key ? Find(*key) : nullptr;
    if (!tool) {
        return;
    }
    StoreText(*tool, info->lpszText);
    if (FShownTool == key) {
        OnUpdate();
    }
}

// Tools are numbered from 0 in the order of the list. Deleting one moves the later ones down, so a
// caller that deletes while counting upwards skips tools.
LRESULT ToolTipControl::OnEnumTools(WPARAM index, TOOLINFOA* info) const {
    if (!info || info->cbSize < TTTOOLINFOA_V1_SIZE || index >= FTools.size()) {
        return 0;
    }
    FillInfo(FTools[index], info);
    return 1;
}

// Reports the tool whose tip is showing, which need not be the one in FCurrent. A null info is
// allowed and just asks whether there is such a tool.
LRESULT ToolTipControl::OnGetCurrentTool(TOOLINFOA* info) const {
    const Tool* tool = FShownTool ? Find(*FShownTool) : nullptr;
    if (!tool) {
        return 0;
    }
    if (info && info->cbSize >= TTTOOLINFOA_V1_SIZE) {
        FillInfo(*tool, info);
    }
    return 1;
}

void ToolTipControl::OnRelayEvent(const MSG* msg) {
    if (!msg || !FActive || FTrackTool) {
        return;
    }
    // Screen coordinates, as WindowFromPoint expects them. The position handed to MouseMoved comes
    // from the message instead and is relative to the window that received it.
    GetCursorPos(&FLastCursor);
    switch (msg->message) {
    case WM_MOUSEMOVE:
        MouseMoved(msg->hwnd, POINT{GET_X_LPARAM(msg->lParam), GET_Y_LPARAM(msg->lParam)});
        break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
    case WM_MOUSEWHEEL:
        ButtonPressed();
        break;
    case WM_MOUSELEAVE:
        // A tip laid over its tool takes the mouse from the tool window without the mouse
        // leaving the tool; the position check decides then.
        if (WindowFromPoint(FLastCursor) == FHwnd) {
            CheckLeft();
        } else {
            Leave();
        }
        break;
    default:
        break;
    }
}

void ToolTipControl::OnActivate(bool active) {
    FActive = active;
    // Switching off runs Leave at once. Switching on shows nothing by itself; the next relayed
    // event starts things again.
    if (!active) {
        Leave();
    }
}

void ToolTipControl::OnSetDelayTime(WPARAM kind, LPARAM time) {
    // Only the low word counts, and 0xFFFF is taken as the marker, so the longest delay that can
    // be set directly is 65534 ms.
    const Word value = LOWORD(static_cast<WPARAM>(time));
    const bool reset = value == DefaultDelayMarker;
    const UINT base = GetDoubleClickTime();
    switch (kind) {
    // Derives all three delays from one value: 200 gives 200, 2000 and 40. The other kinds set a
    // single delay and leave the rest alone.
    case TTDT_AUTOMATIC: {
        const UINT initial = reset ? base : value;
        FInitialDelay = initial;
        FAutoPopDelay = initial * AutoPopFactor;
        FReshowDelay = initial / ReshowDivisor;
        break;
    }
    case TTDT_INITIAL:
        FInitialDelay = reset ? base : value;
        break;
    case TTDT_AUTOPOP:
        FAutoPopDelay = reset ? base * AutoPopFactor : value;
        break;
    case TTDT_RESHOW:
        FReshowDelay = reset ? base / ReshowDivisor : value;
        break;
    default:
        break;
    }
}

LRESULT ToolTipControl::OnGetDelayTime(WPARAM kind) const {
    switch (kind) {
    case TTDT_AUTOPOP:
        return FAutoPopDelay;
    case TTDT_RESHOW:
        return FReshowDelay;
    // TTDT_INITIAL ends up here, and so do TTDT_AUTOMATIC and unknown kinds.
    default:
        return FInitialDelay;
    }
}

void ToolTipControl::OnTrackActivate(bool activate, const TOOLINFOA* info) {
    const auto key = KeyOf(info);
    if (!key || !Find(*key)) {
        return;
    }
    if (activate) {
        // The previous tip and the current tool are cleared first, so nothing from following the
        // mouse carries over. FTrackTool is set before Show, so events relayed while the tip
        // appears are already ignored.
        Pop();
        FCurrent.reset();
        FTrackTool = key;
        Show(*key, Placement::Tracking);
    } else if (FTrackTool == key) {
        FTrackTool.reset();
        Pop();
    }
}

// The hooks carry this tooltip's handle, so they must go before the handle does. Emptying the list
// makes later lookups find nothing.
void ToolTipControl::OnDestroy() {
    for (const Tool& tool : FTools) {
        Unsubclass(tool);
    }
    FTools.clear();
}

// Without TTF_SUBCLASS no hook is set, and the program has to pass the mouse messages on itself
// with TTM_RELAYEVENT.
void ToolTipControl::Subclass(const Tool& tool) const {
    if (tool.Flags & TTF_SUBCLASS) {
        HookToolWindow(tool.Window(), FHwnd);
    }
}

// Mirrors Subclass and must be given the tool as it was when it was hooked; with changed flags it
// would miss the hook or look for it on another window.
void ToolTipControl::Unsubclass(const Tool& tool) const {
    if (tool.Flags & TTF_SUBCLASS) {
        UnhookToolWindow(tool.Window(), FHwnd);
    }
}
