// When the tip shows and hides, where it goes, how large it is and how it is painted.

#include "ToolTipControl.h"

#include <base/CodePage.h>
#include <gfx/Gdi.h>
#include <gfx/SysColors.h>
#include <gfx/UxTheme.h>

#include <algorithm>
#include <string>

namespace {

constexpr UINT_PTR TimerShow = 1;
constexpr UINT_PTR TimerAutoPop = 2;
constexpr UINT_PTR TimerLeaveCheck = 3;
// How often the tip looks whether the cursor has left its tool without the tool window noticing
// (for instance into another window that relays nothing).
constexpr UINT LeaveCheckInterval = 100;

constexpr int TipBorder = 1;
constexpr int TipPaddingX = 2;
constexpr int TipPaddingY = 1;
// Between a centred tip and the bottom of its tool.
constexpr int CenterTipGap = 2;
constexpr std::uintptr_t FirstTextAddress = 0x10000;

// The info font of the classic scheme: Tahoma at 8 points, in the screen's resolution. Created
// once for the process, on the first tip (after the screen's resolution is known), and shared
// by every tool tip; it is never deleted.
HFONT InfoFont() {
    static HFONT font = [] {
        constexpr int InfoFontPoints = 8;
        constexpr int PointsPerInch = 72;
        LOGFONT logFont;
        logFont.lfHeight =
            -(InfoFontPoints * GetDeviceCaps(nullptr, LOGPIXELSY) + PointsPerInch / 2) /
            PointsPerInch;
        logFont.lfWeight = FW_NORMAL;
        logFont.lfCharSet = DEFAULT_CHARSET;
        const char face[] = "Tahoma";
        std::copy(std::begin(face), std::end(face), logFont.lfFaceName);
        return CreateFontIndirect(&logFont);
    }();
    return font;
}

// The tip goes below the cursor's visible arrow, which fills about two thirds of the cursor's
// cell.
int CursorDrop() {
    return GetSystemMetrics(SM_CYCURSOR) * 2 / 3;
}

template <typename Char>
size_t BoundedLength(const Char* text, const Char* buffer, size_t bufferSize) {
    if (text == buffer) {
        return std::find(buffer, buffer + bufferSize, Char{}) - buffer;
    }
    return std::char_traits<Char>::length(text);
}

bool IsText(const void* text) {
    return reinterpret_cast<std::uintptr_t>(text) >= FirstTextAddress;
}

} // namespace

void ToolTipControl::MouseMoved(HWND window, POINT client) {
    const auto key = ToolAt(window, client);
    if (!key) {
        Leave();
        return;
    }
    if (key == FCurrent) {
        // The tip waits for the mouse to rest: every move on the tool starts the wait again.
        const bool moved = !(client == FLastPoint);
        FLastPoint = client;
        FMovedWhileShown = FMovedWhileShown || (moved && FShownTool);
        if (moved && !FSuppressed && !FShownTool) {
            StartTimer(TimerShow, FInitialDelay);
        }
        return;
    }
    // Moving from one tool to the next while a tip shows brings the next tip sooner.
    const bool reshow = FShownTool.has_value();
    Pop();
    FCurrent = key;
    FLastPoint = client;
    FSuppressed = false;
    StartTimer(TimerShow, reshow ? FReshowDelay : FInitialDelay);
    StartTimer(TimerLeaveCheck, LeaveCheckInterval);
}

void ToolTipControl::ButtonPressed() {
    Pop();
    KillTimer(FHwnd, TimerShow);
    // After a click the tip stays away until the mouse has left the tool.
    FSuppressed = FCurrent.has_value();
}

void ToolTipControl::Leave() {
    Pop();
    KillTimer(FHwnd, TimerShow);
    KillTimer(FHwnd, TimerLeaveCheck);
    FCurrent.reset();
    FSuppressed = false;
}

void ToolTipControl::CheckLeft() {
    if (!FCurrent) {
        KillTimer(FHwnd, TimerLeaveCheck);
        return;
    }
    POINT cursor;
    GetCursorPos(&cursor);
    // Only a cursor that really moved can have left; relayed positions need no second opinion.
    if (cursor == FLastCursor) {
        return;
    }
    FLastCursor = cursor;
    const HWND under = WindowFromPoint(cursor);
    if (under == FHwnd) {
        return;
    }
    POINT client = cursor;
    if (under) {
        ScreenToClient(under, &client);
    }
    if (!under || ToolAt(under, client) != FCurrent) {
        Leave();
    }
}

void ToolTipControl::OnTimer(UINT_PTR id) {
    switch (id) {
    case TimerShow:
        KillTimer(FHwnd, TimerShow);
        if (FCurrent && !FShownTool && !FSuppressed) {
            Show(*FCurrent, Placement::NearCursor);
        }
        break;
    case TimerAutoPop:
        KillTimer(FHwnd, TimerAutoPop);
        if (!FTrackTool) {
            Pop();
            FSuppressed = FCurrent.has_value();
        }
        break;
    case TimerLeaveCheck:
        CheckLeft();
        break;
    default:
        break;
    }
}

void ToolTipControl::OnPop() {
    const bool moved = FMovedWhileShown && FShownTool == FCurrent;
    Pop();
    // A program that pops the tip as the mouse moves on (to another part of one tool, say) means
    // to have the tip shown afresh; one that pops it under a resting mouse means it to go.
    if (moved && FCurrent && !FSuppressed) {
        StartTimer(TimerShow, FReshowDelay);
    }
}

void ToolTipControl::OnPopup() {
    POINT cursor;
    GetCursorPos(&cursor);
    std::optional<ToolKey> key;
    if (const HWND under = WindowFromPoint(cursor)) {
        POINT client = cursor;
        ScreenToClient(under, &client);
        key = ToolAt(under, client);
    }
    if (!key) {
        key = FCurrent;
    }
    if (key) {
        FCurrent = key;
        KillTimer(FHwnd, TimerShow);
        Show(*key, Placement::NearCursor);
    }
}

void ToolTipControl::OnUpdate() {
    if (!FShownTool) {
        return;
    }
    const AnsiString text = QueryText(*FShownTool);
    if (FDestroyed || !FShownTool) {
        return;
    }
    if (text.empty()) {
        Pop();
        return;
    }
    FShownText = text;
    const SIZE size = TipSize(text);
    SetWindowPos(FHwnd, HWND_TOP, 0, 0, size.cx, size.cy,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    InvalidateRect(FHwnd, nullptr, true);
}

void ToolTipControl::OnTrackPosition(LPARAM position) {
    FTrackPosition = POINT{GET_X_LPARAM(position), GET_Y_LPARAM(position)};
    const Tool* tool = FTrackTool ? Find(*FTrackTool) : nullptr;
    if (!tool || FShownTool != FTrackTool) {
        return;
    }
    RECT window;
    GetWindowRect(FHwnd, &window);
    const POINT pos =
        TipPosition(*tool, Placement::Tracking, SIZE{window.Width(), window.Height()});
    SetWindowPos(FHwnd, HWND_TOP, pos.X, pos.Y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void ToolTipControl::OnTipMouse(UINT msg, WPARAM wParam, LPARAM lParam) {
    const Tool* tool = FShownTool ? Find(*FShownTool) : nullptr;
    const bool press = msg == WM_LBUTTONDOWN || msg == WM_RBUTTONDOWN || msg == WM_MBUTTONDOWN;
    if (tool && (tool->Flags & TTF_TRANSPARENT) && msg != WM_MOUSELEAVE && msg != WM_MOUSEWHEEL) {
        // A transparent tip lies over its tool as if it were not there: the mouse acts on the
        // tool window below.
        POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        MapWindowPoints(FHwnd, tool->Window(), &point, 1);
        SendMessage(tool->Window(), msg, wParam, MAKELPARAM(point.X, point.Y));
    } else if (press) {
        ButtonPressed();
    }
}

AnsiString ToolTipControl::QueryText(const ToolKey& key) {
    const Tool* tool = Find(key);
    if (!tool || !tool->Callback) {
        return tool ? tool->Text : AnsiString();
    }
    AnsiString text;
    UINT replyFlags = 0;
    if (tool->WideNotifications) {
        NMTTDISPINFOW info;
        info.hdr = NMHDR{FHwnd, key.Id, TTN_GETDISPINFOW};
        // Owners that only fill the buffer find the text pointer already aimed at it.
        info.lpszText = info.szText;
        info.uFlags = tool->Flags;
        info.lParam = tool->Param;
        SendMessage(key.Owner, WM_NOTIFY, key.Id, reinterpret_cast<LPARAM>(&info));
        if (IsText(info.lpszText)) {
            text = Utf16ToAnsi(std::u16string(
                info.lpszText, BoundedLength(info.lpszText, info.szText, TT_DISPINFO_TEXT_MAX)));
        }
        replyFlags = info.uFlags;
    } else {
        NMTTDISPINFOA info;
        info.hdr = NMHDR{FHwnd, key.Id, TTN_GETDISPINFOA};
        info.lpszText = info.szText;
        info.uFlags = tool->Flags;
        info.lParam = tool->Param;
        SendMessage(key.Owner, WM_NOTIFY, key.Id, reinterpret_cast<LPARAM>(&info));
        if (IsText(info.lpszText)) {
            text.assign(info.lpszText,
                        BoundedLength<char>(info.lpszText, info.szText, TT_DISPINFO_TEXT_MAX));
        }
        replyFlags = info.uFlags;
    }
    if (replyFlags & TTF_DI_SETITEM) {
        if (Tool* kept = Find(key)) {
            kept->Text = text;
            kept->Callback = false;
        }
    }
    return text;
}

LRESULT ToolTipControl::SendNotify(const ToolKey& key, UINT code) {
    NMHDR header{FHwnd, key.Id, code};
    return SendMessage(key.Owner, WM_NOTIFY, key.Id, reinterpret_cast<LPARAM>(&header));
}

void ToolTipControl::Show(const ToolKey& key, Placement placement) {
    const AnsiString text = QueryText(key);
    if (FDestroyed) {
        return;
    }
    const Tool* tool = Find(key);
    if (FShownTool && FShownTool != key) {
        Pop();
    }
    if (!tool || text.empty()) {
        Pop();
        return;
    }
    FShownText = text;
    const SIZE size = TipSize(text);
    const POINT pos = TipPosition(*tool, placement, size);
    SetWindowPos(FHwnd, HWND_TOP, pos.X, pos.Y, size.cx, size.cy, SWP_NOACTIVATE);
    FShownTool = key;
    // The owner may place the tip itself (over the text it completes, say) and answer nonzero.
    const LRESULT placed = SendNotify(key, TTN_SHOW);
    if (FDestroyed || FShownTool != key) {
        return;
    }
    if (!placed) {
        SetWindowPos(FHwnd, HWND_TOP, pos.X, pos.Y, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
    }
    InvalidateRect(FHwnd, nullptr, true);
    ShowWindow(FHwnd, SW_SHOWNA);
    FMovedWhileShown = false;
    if (placement != Placement::Tracking) {
        StartTimer(TimerAutoPop, FAutoPopDelay);
    }
}

void ToolTipControl::Pop() {
    KillTimer(FHwnd, TimerAutoPop);
    if (!FShownTool) {
        return;
    }
    const ToolKey key = *FShownTool;
    FShownTool.reset();
    ShowWindow(FHwnd, SW_HIDE);
    if (Find(key)) {
        SendNotify(key, TTN_POP);
    }
}

HFONT ToolTipControl::Font() const {
    return FFont ? FFont : InfoFont();
}

UINT ToolTipControl::TextFormat() const {
    UINT format = DT_LEFT | (FMaxTipWidth > 0 ? DT_WORDBREAK : DT_SINGLELINE);
    if (GetWindowLongPtr(FHwnd, GWL_STYLE) & TTS_NOPREFIX) {
        format |= DT_NOPREFIX;
    }
    return format;
}

COLORREF ToolTipControl::BkColor() const {
    return FBkColor == CLR_DEFAULT ? GetSysColor(COLOR_INFOBK) : FBkColor;
}

COLORREF ToolTipControl::TextColor() const {
    return FTextColor == CLR_DEFAULT ? GetSysColor(COLOR_INFOTEXT) : FTextColor;
}

SIZE ToolTipControl::TipSize(const AnsiString& text) const {
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, Font());
    RECT bounds{0, 0, std::max(FMaxTipWidth, 0), 0};
    DrawText(dc, text.c_str(), -1, &bounds, TextFormat() | DT_CALCRECT);
    SelectObject(dc, old);
    DeleteDC(dc);
    return SIZE{bounds.Width() + 2 * (TipBorder + TipPaddingX) + FMargin.Left + FMargin.Right,
                bounds.Height() + 2 * (TipBorder + TipPaddingY) + FMargin.Top + FMargin.Bottom};
}

POINT ToolTipControl::TipPosition(const Tool& tool, Placement placement, SIZE size) const {
    POINT cursor;
    GetCursorPos(&cursor);
    POINT pos;
    if (placement == Placement::Tracking) {
        pos = FTrackPosition;
        if (tool.Flags & TTF_ABSOLUTE) {
            return pos;
        }
    } else if (tool.Flags & TTF_CENTERTIP) {
        RECT area = tool.Rect;
        if (tool.Flags & TTF_IDISHWND) {
            GetClientRect(tool.Window(), &area);
        }
        POINT corners[2] = {area.TopLeft(), area.BottomRight()};
        MapWindowPoints(tool.Window(), nullptr, corners, 2);
        pos = POINT{(corners[0].X + corners[1].X - size.cx) / 2, corners[1].Y + CenterTipGap};
    } else {
        pos = POINT{cursor.X, cursor.Y + CursorDrop()};
    }
    // Keep the whole tip on the screen; one that would leave at the bottom goes above the
    // cursor instead.
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    pos.X = std::max(0, std::min(pos.X, screenWidth - size.cx));
    if (pos.Y + size.cy > screenHeight) {
        pos.Y = placement == Placement::Tracking ? screenHeight - size.cy : cursor.Y - size.cy;
    }
    pos.Y = std::max(0, pos.Y);
    return pos;
}

void ToolTipControl::OnPaint() {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(FHwnd, &paint);
    if (!dc) {
        return;
    }
    RECT client;
    GetClientRect(FHwnd, &client);
    // Under a visual style a tip in the default colours is the style's tip panel.
    HTHEME theme = OpenThemeData(FHwnd, "TOOLTIP");
    if (!theme || FBkColor != CLR_DEFAULT ||
        !DrawThemeBackground(theme, dc, TTP_STANDARD, TTSS_NORMAL, &client)) {
        HBRUSH background = CreateSolidBrush(BkColor());
        HBRUSH border = CreateSolidBrush(TextColor());
        FillRect(dc, &client, background);
        FrameRect(dc, &client, border);
        DeleteObject(background);
        DeleteObject(border);
    }
    RECT textRect{client.Left + TipBorder + TipPaddingX + FMargin.Left,
                  client.Top + TipBorder + TipPaddingY + FMargin.Top,
                  client.Right - TipBorder - TipPaddingX - FMargin.Right,
                  client.Bottom - TipBorder - TipPaddingY - FMargin.Bottom};
    const int saved = SaveDC(dc);
    SelectObject(dc, Font());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, TextColor());
    DrawText(dc, FShownText.c_str(), -1, &textRect, TextFormat());
    RestoreDC(dc, saved);
    EndPaint(FHwnd, &paint);
}

void ToolTipControl::StartTimer(UINT_PTR id, UINT ms) {
    // A zero delay still goes through the timer, so the tip never shows inside the relayed
    // message that asked for it.
    SetTimer(FHwnd, id, std::max<UINT>(ms, 1), nullptr);
}
