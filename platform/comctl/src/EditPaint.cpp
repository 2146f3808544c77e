// Layout and painting of the edit: where each character sits, how far the text is scrolled, and
// how text, selection and caret are drawn into the window's backing store.

#include "EditControl.h"

#include <base/CodePage.h>
#include <gfx/Gdi.h>
#include <gfx/SysColors.h>
#include <gfx/UxTheme.h>

#include <algorithm>

namespace {

// Room between the frame (or the window's edge) and the text, left and right.
constexpr int TextMargin = 1;
constexpr int CaretWidth = 1;
// When the caret runs past the right edge, the text scrolls by this fraction of the visible
// width at once, so typing at the end does not scroll at every character.
constexpr int ScrollStepDivisor = 4;

HGDIOBJ FontOrSystem(HFONT font) {
    return font ? font : GetStockObject(SYSTEM_FONT);
}

} // namespace

void EditControl::MeasureFont() {
    // Widths are measured once per font and byte, so layout costs one addition per character.
    // The text is drawn character by character at these positions, so caret and glyphs agree.
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, FontOrSystem(FFont));
    FCharWidths[0] = 0;
    for (int c = 1; c < 256; ++c) {
        const char ch = static_cast<char>(c);
        SIZE size;
        GetTextExtentPoint32(dc, &ch, 1, &size);
        FCharWidths[static_cast<size_t>(c)] = size.cx;
    }
    TEXTMETRIC metrics;
    GetTextMetrics(dc, &metrics);
    FLineHeight = metrics.tmHeight;
    FWideCharWidths.clear();
    SelectObject(dc, old);
    DeleteDC(dc);
    RebuildPrefix();
}

void EditControl::RebuildPrefix() {
    // Bytes inside a character share the position of its start; only character starts are ever
    // caret positions.
    const AnsiString& text = FBuffer.Text();
    const std::vector<int>& starts = FBuffer.CharStarts();
    FPrefix.assign(text.size() + 1, 0);
    for (size_t k = 0; k + 1 < starts.size(); ++k) {
        const auto start = static_cast<size_t>(starts[k]);
        const auto end = static_cast<size_t>(starts[k + 1]);
        const int x = FPrefix[start];
        std::fill(FPrefix.begin() + static_cast<std::ptrdiff_t>(start) + 1,
                  FPrefix.begin() + static_cast<std::ptrdiff_t>(end), x);
        FPrefix[end] = x + CharWidth(std::string_view(text).substr(start, end - start));
    }
}

int EditControl::PrefixWidth(int count) const {
    return FPrefix[static_cast<size_t>(std::clamp(count, 0, FBuffer.Length()))];
}

int EditControl::CharWidth(std::string_view bytes) const {
    if (bytes.size() == 1) {
        return FCharWidths[static_cast<Byte>(bytes[0])];
    }
    const std::string key(bytes);
    if (auto found = FWideCharWidths.find(key); found != FWideCharWidths.end()) {
        return found->second;
    }
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, FontOrSystem(FFont));
    SIZE size;
    GetTextExtentPoint32(dc, key.data(), static_cast<int>(key.size()), &size);
    SelectObject(dc, old);
    DeleteDC(dc);
    FWideCharWidths.emplace(key, size.cx);
    return size.cx;
}

size_t EditControl::FittingPrefix(std::string_view text, int maxBytes, int maxWidth) const {
    size_t fitting = 0;
    int width = 0;
    bool full = false;
    ForEachAnsiChar(AnsiString(text), [&](std::string_view bytes, char32_t, bool) {
        width += full ? 0 : CharWidth(bytes);
        full = full || fitting + bytes.size() > static_cast<size_t>(maxBytes) || width > maxWidth;
        if (!full) {
            fitting += bytes.size();
        }
    });
    return fitting;
}

bool EditControl::DrawsOwnBorder() const {
    // The border belongs to the frame; when the kernel gives the window no frame of its own the
    // client area is the whole window and the edit draws the border inside it.
    if ((GetWindowLongPtr(FHwnd, GWL_STYLE) & WS_BORDER) == 0) {
        return false;
    }
    RECT client;
    RECT window;
    GetClientRect(FHwnd, &client);
    GetWindowRect(FHwnd, &window);
    return client.Width() == window.Width() && client.Height() == window.Height();
}

RECT EditControl::TextRect() const {
    RECT rect;
    GetClientRect(FHwnd, &rect);
    if (DrawsOwnBorder()) {
        InflateRect(rect, -1, -1);
    }
    InflateRect(rect, -TextMargin, 0);
    return rect;
}

int EditControl::ClientXFromChar(int index) const {
    return TextRect().Left - FScrollX + PrefixWidth(index);
}

int EditControl::CharFromClientX(int x) const {
    // The nearest character start: a point on the left half of a character lies before it.
    const int textX = x - TextRect().Left + FScrollX;
    const std::vector<int>& starts = FBuffer.CharStarts();
    size_t low = 0;
    size_t high = starts.size() - 1;
    while (low < high) {
        const size_t mid = (low + high) / 2;
        const int middleOfChar = (PrefixWidth(starts[mid]) + PrefixWidth(starts[mid + 1])) / 2;
        if (textX < middleOfChar) {
            high = mid;
        } else {
            low = mid + 1;
        }
    }
    return starts[low];
}

void EditControl::EnsureCaretVisible() {
    const int visible = TextRect().Width();
    if (visible <= 0) {
        return;
    }
    const int total = PrefixWidth(FBuffer.Length());
    const int caretX = PrefixWidth(FBuffer.Caret());
    // Never leave blank room on the right while text is hidden on the left.
    FScrollX = std::min(FScrollX, std::max(0, total + CaretWidth - visible));
    if (caretX < FScrollX) {
        FScrollX = std::max(0, caretX - visible / ScrollStepDivisor);
    } else if (caretX + CaretWidth > FScrollX + visible) {
        FScrollX = std::min(caretX + CaretWidth - visible + visible / ScrollStepDivisor,
                            std::max(0, total + CaretWidth - visible));
    }
}

LRESULT EditControl::OnPosFromChar(WPARAM index) const {
    const int x = ClientXFromChar(static_cast<int>(std::min<WPARAM>(index, FBuffer.Length())));
    return MAKELPARAM(x, TextRect().Top);
}

LRESULT EditControl::OnCharFromPos(LPARAM point) const {
    return MAKELPARAM(CharFromClientX(GET_X_LPARAM(point)), 0);
}

void EditControl::OnPaint() {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(FHwnd, &paint);
    if (!dc) {
        return;
    }
    RECT client;
    GetClientRect(FHwnd, &client);
    const bool grey = IsReadOnly() || !IsWindowEnabled(FHwnd);
    FillRect(dc, &client, GetSysColorBrush(grey ? COLOR_BTNFACE : COLOR_WINDOW));
    if (DrawsOwnBorder()) {
        // Under a visual style the border is the style's frame, as the kernel draws it when the
        // edit has a frame of its own.
        HTHEME theme = OpenThemeData(FHwnd, "EDIT");
        const int state = !IsWindowEnabled(FHwnd) ? EPSN_DISABLED
                          : FFocused              ? EPSN_FOCUSED
                                                  : EPSN_NORMAL;
        if (!DrawThemeBackground(theme, dc, EP_EDITBORDER_NOSCROLL, state, &client))
            FrameRect(dc, &client, GetSysColorBrush(COLOR_WINDOWFRAME));
    }
    const RECT textRect = TextRect();
    const int saved = SaveDC(dc);
    IntersectClipRect(dc, textRect.Left, textRect.Top, textRect.Right, textRect.Bottom);
    SelectObject(dc, FontOrSystem(FFont));
    // The selection shows only while the edit has the focus, as without ES_NOHIDESEL.
    PaintText(dc, textRect, FFocused && FBuffer.HasSelection());
    if (FFocused) {
        // An inverting caret stays visible on the text, on the window and on the selection.
        PatBlt(dc, ClientXFromChar(FBuffer.Caret()), textRect.Top, CaretWidth, FLineHeight,
               DSTINVERT);
    }
    RestoreDC(dc, saved);
    EndPaint(FHwnd, &paint);
}

void EditControl::PaintText(HDC dc, const RECT& textRect, bool showSelection) const {
    const int selStart = showSelection ? FBuffer.SelStart() : 0;
    const int selEnd = showSelection ? FBuffer.SelEnd() : 0;
    if (showSelection) {
        const RECT band{ClientXFromChar(selStart), textRect.Top, ClientXFromChar(selEnd),
                        textRect.Top + FLineHeight};
        FillRect(dc, &band, GetSysColorBrush(COLOR_HIGHLIGHT));
    }
    SetBkMode(dc, TRANSPARENT);
    const COLORREF normal = GetSysColor(IsWindowEnabled(FHwnd) ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT);
    const COLORREF selected = GetSysColor(COLOR_HIGHLIGHTTEXT);
    // Only the characters that reach into the visible part are drawn.
    const int left = FScrollX;
    const int right = FScrollX + textRect.Width();
    const std::vector<int>& starts = FBuffer.CharStarts();
    const char* text = FBuffer.Text().data();
    auto k = static_cast<size_t>(
        std::upper_bound(starts.begin(), starts.end() - 1, left,
                         [this](int x, int start) { return x < PrefixWidth(start); }) -
        starts.begin());
    for (k = k > 0 ? k - 1 : 0; k + 1 < starts.size(); ++k) {
        const int x = PrefixWidth(starts[k]);
        if (x >= right) {
            break;
        }
        SetTextColor(dc, starts[k] >= selStart && starts[k] < selEnd ? selected : normal);
        TextOut(dc, textRect.Left - FScrollX + x, textRect.Top, text + starts[k],
                starts[k + 1] - starts[k]);
    }
}
