// The kernel as a whole: its backend hook, system metrics, beeps and the reset between tests.

#include "KernelState.h"

#include <gfx/Gdi.h>
#include <gfx/UxTheme.h>

using namespace kernel::detail;

namespace {

// The window system's defaults for the metrics the controls ask for.
constexpr int ScrollBarWidth = 16;
constexpr int DragThreshold = 4;
constexpr int DoubleClickArea = 4;
constexpr int EdgeWidth = 2;
constexpr int SmallIconSize = 16;
constexpr int IconSize = 32;
constexpr int CursorSize = 32;
constexpr int CaptionHeight = 19;
constexpr int DefaultScreenWidth = 1920;
constexpr int DefaultScreenHeight = 1080;
constexpr UINT DoubleClickTime = 500;

// The drawing layer keeps the screen size that a backend reports (kernel::SetScreenSize); until
// one does, the kernel's default applies.
int ScreenSide(int index, int fallback) {
    const int value = GetDeviceCaps(nullptr, index);
    return value > 0 ? value : fallback;
}

// The sizes the window system gives at 96 dots per inch; on a finer screen they grow with its
// resolution, as the screen's coordinates are its own pixels. Borders and 3-D edges keep their
// one-pixel lines, so they stay as thin and sharp as on a plain screen.
int MetricAt96Dpi(int index) {
    switch (index) {
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL:
    case SM_CYVTHUMB:
    case SM_CXHTHUMB:
        return ScrollBarWidth;
    case SM_CYCAPTION:
        return CaptionHeight;
    case SM_CXICON:
    case SM_CYICON:
        return IconSize;
    case SM_CXCURSOR:
    case SM_CYCURSOR:
        return CursorSize;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK:
        return DoubleClickArea;
    case SM_CXSMICON:
    case SM_CYSMICON:
        return SmallIconSize;
    case SM_CXDRAG:
    case SM_CYDRAG:
        return DragThreshold;
    default:
        return 0;
    }
}

// Under a visual style scroll bars are as wide as the style makes them.
int StyledScrollBarWidth() {
    SIZE size;
    return GetThemePartSize(OpenThemeData(nullptr, ThemeClass::ScrollBar), SBP_THUMBBTNVERT, 0,
                            &size)
               ? size.cx
               : 0;
}

} // namespace

int GetSystemMetrics(int index) {
    switch (index) {
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL:
        if (const int width = StyledScrollBarWidth())
            return width;
        return kernel::ScaleToScreen(ScrollBarWidth);
    case SM_CXSCREEN:
        return ScreenSide(HORZRES, DefaultScreenWidth);
    case SM_CYSCREEN:
        return ScreenSide(VERTRES, DefaultScreenHeight);
    case SM_CXBORDER:
    case SM_CYBORDER:
        return 1;
    case SM_CXEDGE:
    case SM_CYEDGE:
        return EdgeWidth;
    default:
        return kernel::ScaleToScreen(MetricAt96Dpi(index));
    }
}

UINT GetDoubleClickTime() {
    return DoubleClickTime;
}

BOOL MessageBeep(UINT type) {
    auto& s = State();
    s.beeps.push_back({type, kernel::GetClock().Now()});
    if (s.backend) {
        s.backend->Beep(type);
    }
    return TRUE;
}

namespace kernel {

void SetScreenBackend(ScreenBackend* backend) {
    State().backend = backend;
}

ScreenBackend* GetScreenBackend() {
    return State().backend;
}

const std::vector<BeepRecord>& Beeps() {
    return State().beeps;
}

void ClearBeeps() {
    State().beeps.clear();
}

void BroadcastSysColorChange() {
    // A copy, since a window's answer may create or destroy top-level windows.
    const std::vector<HWND> topLevels = State().topLevels;
    for (const HWND top : topLevels) {
        if (!IsWindow(top)) {
            continue;
        }
        SendMessage(top, WM_SYSCOLORCHANGE, 0, 0);
        if (IsWindow(top)) {
            RedrawWindow(top, nullptr, nullptr,
                         RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
        }
    }
}

// Registered classes survive a reset: they belong to the code that registered them, which may
// register each class only once.
void Reset() {
    auto& s = State();
    // Windows are destroyed with their messages, so controls free what they own, and an
    // installed backend hears of every top-level window it was given, so it can drop its surface.
    // The backend stays installed.
    while (!s.topLevels.empty()) {
        const HWND top = s.topLevels.front();
        if (!DestroyWindow(top)) {
            s.topLevels.erase(s.topLevels.begin());
        }
    }
    for (auto& slot : s.slots) {
        if (slot.window) {
            DropBackingStore(*slot.window);
        }
    }
    ResetPainting();
    s.slots.clear();
    s.freeSlots.clear();
    s.topLevels.clear();
    s.posted.clear();
    s.input.clear();
    s.inputReady.clear();
    s.holdDepth = 0;
    s.quitPosted = false;
    s.quitCode = 0;
    s.messageTime = 0;
    s.messagePos = 0;
    s.clock = std::make_shared<VirtualClock>();
    s.timers.clear();
    ReportTimers();
    s.timerSequence = 0;
    s.nextThreadTimerId = 0;
    s.reportedNextDue = 0xFFFFFFFF;
    s.focus = nullptr;
    s.active = nullptr;
    s.capture = nullptr;
    s.cursor = nullptr;
    s.cursorPos = {};
    std::fill(std::begin(s.keys), std::end(s.keys), 0);
    s.lastMoveTarget = nullptr;
    s.lastFocus.clear();
    s.lastClick = {};
    s.barTracking = {};
    s.beeps.clear();
}

} // namespace kernel
