/*
 * Draws themed control parts with a QStyle. For drawing, kernel::PaintOnDC supplies a painter over
 * the target rectangle, and the part and state numbers are translated into a style option that the
 * style draws. Placing a scroll bar and measuring a part paint nothing: they ask the style for
 * geometry and scale it to the screen's pixels. Drawing and placing a scroll bar share
 * ScrollBarOption, so that the pieces reported lie where they are drawn. The one service lives in
 * gService, and the kernel is told of it, and of style changes, by the functions at the end.
 */
#include <qtbackend/QtThemeService.h>

#include <gfx/QtInterop.h>
#include <win/Kernel.h>

#include <QApplication>
#include <QStyleOption>
#include <algorithm>
#include <cmath>
#include <memory>

namespace qtbackend {
namespace {

// The check box and radio button states come in fours: normal, hot, pressed, disabled.
constexpr int kStatesPerMark = 4;
enum class Mark { Off, On, Mixed };

// A state number split into the value shown and at most one of three looks; with all three flags
// false the mark is normal.
struct MarkState {
    Mark Value;
    bool Hot;
    bool Pressed;
    bool Disabled;
};

MarkState MarkStateOf(int state) {
    // States count from 1: state 7 gives (7 - 1) / 4 = 1, on, and (7 - 1) % 4 = 2, pressed. Zero
    // and negative states are taken as 1, off and normal, and any state from 9 up counts as mixed.
    const int kind = (std::max(state, 1) - 1) / kStatesPerMark;
    const int form = (std::max(state, 1) - 1) % kStatesPerMark;
    return {kind == 0   ? Mark::Off
            : kind == 1 ? Mark::On
                        : Mark::Mixed,
            form == 1, form == 2, form == 3};
}

// The rectangle a style draws into: whole pixels of 96 dots per inch from the origin of the
// painter's area.
QRect StyleRect(const QRectF& area) {
    // Only the size of the area is used, to the nearest pixel: 100.4 by 20.6 becomes 100 by 21.
    return {0, 0, static_cast<int>(std::lround(area.width())),
            static_cast<int>(std::lround(area.height()))};
}

// Must come before a caller's own flags: it assigns the state afresh, and callers then add to it.
void PrepareOption(QStyleOption& option, const QRectF& area, bool enabled) {
    option.rect = StyleRect(area);
    option.palette = QApplication::palette();
    // Drawn as in an active window: some styles (Adwaita) fade the outlines of inactive ones.
    option.state = QStyle::State_Active;
    // Disabling takes both steps, as a style may go by the missing flag or by the palette's
    // current colour group.
    if (enabled)
        option.state |= QStyle::State_Enabled;
    else
        option.palette.setCurrentColorGroup(QPalette::Disabled);
}

void DrawMark(QStyle& style, QPainter& painter, const QRectF& area, int state,
              QStyle::PrimitiveElement element) {
    const MarkState mark = MarkStateOf(state);
    QStyleOptionButton option;
    PrepareOption(option, area, !mark.Disabled);
    // Exactly one of the three value flags is set; NoChange is Qt's flag for the mixed mark.
    option.state |= mark.Value == Mark::On      ? QStyle::State_On
                    : mark.Value == Mark::Mixed ? QStyle::State_NoChange
                                                : QStyle::State_Off;
    if (mark.Hot)
        option.state |= QStyle::State_MouseOver;
    if (mark.Pressed)
        option.state |= QStyle::State_Sunken;
    style.drawPrimitive(element, &option, &painter);
}

void DrawPushButton(QStyle& style, QPainter& painter, const QRectF& area, int state) {
    QStyleOptionButton option;
    PrepareOption(option, area, state != PBS_DISABLED);
    // A state other than pressed, hot or disabled gets the plain raised button.
    option.state |= state == PBS_PRESSED ? QStyle::State_Sunken : QStyle::State_Raised;
    if (state == PBS_HOT)
        option.state |= QStyle::State_MouseOver;
    style.drawPrimitive(QStyle::PE_PanelButtonCommand, &option, &painter);
}

void DrawGlyph(QStyle& style, QPainter& painter, const QRectF& area, int state) {
    QStyleOption option;
    PrepareOption(option, area, true);
    // Children only: the style's branch lines are left out, the tree draws its own.
    option.state |= QStyle::State_Children;
    // With State_Children alone the style draws the sign of a closed node; State_Open turns it
    // into that of an expanded one.
    if (state == GLPS_OPENED)
        option.state |= QStyle::State_Open;
    style.drawPrimitive(QStyle::PE_IndicatorBranch, &option, &painter);
}

void DrawTreeItem(QStyle& style, QPainter& painter, const QRectF& area, int state) {
    QStyleOptionViewItem option;
    PrepareOption(option, area, state != TREIS_DISABLED);
    // Lets the selection fill the whole rectangle; without it a style may colour only the part
    // behind the text.
    option.showDecorationSelected = true;
    // The rectangle is a complete item, so a style that shapes the ends of a row shapes both.
    option.viewItemPosition = QStyleOptionViewItem::OnlyOne;
    if (state == TREIS_SELECTED || state == TREIS_HOTSELECTED || state == TREIS_SELECTEDNOTFOCUS)
        option.state |= QStyle::State_Selected;
    if (state == TREIS_HOT || state == TREIS_HOTSELECTED)
        option.state |= QStyle::State_MouseOver;
    // A selection without focus is shown in the palette's inactive colours. PrepareOption has
    // already set the active flag, so it has to be taken off again here.
    if (state != TREIS_SELECTEDNOTFOCUS) {
        option.state |= QStyle::State_HasFocus;
    } else {
        option.state &= ~QStyle::State_Active;
        option.palette.setCurrentColorGroup(QPalette::Inactive);
    }
    style.drawPrimitive(QStyle::PE_PanelItemViewItem, &option, &painter);
}

void DrawFocusRect(QStyle& style, QPainter& painter, const QRectF& area) {
    QStyleOptionFocusRect option;
    PrepareOption(option, area, true);
    // Some styles leave the focus frame out unless the keyboard moved the focus, which the second
    // flag tells them.
    option.state |= QStyle::State_HasFocus | QStyle::State_KeyboardFocusChange;
    option.backgroundColor = option.palette.color(QPalette::Base);
    style.drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter);
}

void DrawEditBorder(QStyle& style, QPainter& painter, const QRectF& area, int state) {
    QStyleOptionFrame option;
    PrepareOption(option, area, state != EPSN_DISABLED);
    // Asked for after PrepareOption, since the style is handed the option and may read it for its
    // answer.
    option.lineWidth = style.pixelMetric(QStyle::PM_DefaultFrameWidth, &option);
    // CE_ShapedFrame chooses what to draw by the frame shape; StyledPanel leaves the look of the
    // border to the style.
    option.frameShape = QFrame::StyledPanel;
    option.state |= QStyle::State_Sunken;
    if (state == EPSN_FOCUSED)
        option.state |= QStyle::State_HasFocus;
    if (state == EPSN_HOT)
        option.state |= QStyle::State_MouseOver;
    style.drawControl(QStyle::CE_ShapedFrame, &option, &painter);
}

void DrawToolTip(QStyle& style, QPainter& painter, const QRectF& area) {
    QStyleOptionFrame option;
    PrepareOption(option, area, true);
    // A style that paints the tip from the general window colours then shows the tool tip colours
    // as well.
    option.palette.setColor(QPalette::Window, option.palette.color(QPalette::ToolTipBase));
    option.palette.setColor(QPalette::WindowText, option.palette.color(QPalette::ToolTipText));
    option.lineWidth = style.pixelMetric(QStyle::PM_DefaultFrameWidth, &option);
    style.drawPrimitive(QStyle::PE_PanelTipLabel, &option, &painter);
}

// Decides by class and part before any drawing, so false means that the painter was not touched.
// DrawPart passes this answer on to its caller.
bool Paint(QStyle& style, QPainter& painter, const QRectF& area, ThemeClass themeClass, int part,
           int state) {
    switch (themeClass) {
    case ThemeClass::Button:
        switch (part) {
        case BP_CHECKBOX:
            DrawMark(style, painter, area, state, QStyle::PE_IndicatorCheckBox);
            return true;
        case BP_RADIOBUTTON:
            DrawMark(style, painter, area, state, QStyle::PE_IndicatorRadioButton);
            return true;
        case BP_PUSHBUTTON:
            DrawPushButton(style, painter, area, state);
            return true;
        }
        return false;
    case ThemeClass::TreeView:
        switch (part) {
        case TVP_GLYPH:
            DrawGlyph(style, painter, area, state);
            return true;
        case TVP_TREEITEM:
            DrawTreeItem(style, painter, area, state);
            return true;
        case TVP_FOCUSRECT:
            DrawFocusRect(style, painter, area);
            return true;
        }
        return false;
    case ThemeClass::Edit:
        if (part != EP_EDITBORDER_NOSCROLL)
            return false;
        DrawEditBorder(style, painter, area, state);
        return true;
    case ThemeClass::ScrollBar:
        return false; // drawn whole by DrawScrollBar
    case ThemeClass::ToolTip:
        if (part != TTP_STANDARD)
            return false;
        DrawToolTip(style, painter, area);
        return true;
    }
    return false;
}

// The screen's pixels per pixel of 96 dots per inch.
qreal ScreenRatio() {
    // A null device context stands for the screen. The division is done in qreal, so 144 dots per
    // inch give 1.5 and not 1.
    return static_cast<qreal>(GetDeviceCaps(nullptr, LOGPIXELSX)) / kernel::DefaultScreenDpi;
}

// The Up pieces move toward the minimum, which Qt calls Sub, and the Down pieces toward the
// maximum, Add. The names serve a horizontal bar too.
QStyle::SubControl SubControlOf(ScrollBarPiece piece) {
    switch (piece) {
    case ScrollBarPiece::LineUp:
        return QStyle::SC_ScrollBarSubLine;
    case ScrollBarPiece::PageUp:
        return QStyle::SC_ScrollBarSubPage;
    case ScrollBarPiece::Thumb:
        return QStyle::SC_ScrollBarSlider;
    case ScrollBarPiece::PageDown:
        return QStyle::SC_ScrollBarAddPage;
    case ScrollBarPiece::LineDown:
        return QStyle::SC_ScrollBarAddLine;
    default:
        return QStyle::SC_None;
    }
}

// The window system's bar as Qt's slider: the largest position is the range less the page.
QStyleOptionSlider ScrollBarOption(const ScrollBarLook& look, QSize size) {
    QStyleOptionSlider option;
    PrepareOption(option, QRectF(QPointF(0, 0), QSizeF(size)), look.Enabled);
    option.orientation = look.Vertical ? Qt::Vertical : Qt::Horizontal;
    if (!look.Vertical)
        option.state |= QStyle::State_Horizontal;
    option.minimum = look.Min;
    // With Min 0, Max 99 and Page 10 the largest position is 99 - 9 = 90. A page of 0 takes
    // nothing off, and a page larger than the range leaves the maximum at Min, never below it.
    option.maximum = std::max(look.Min, look.Max - std::max(static_cast<int>(look.Page) - 1, 0));
    option.pageStep = static_cast<int>(look.Page);
    option.singleStep = 1;
    // Qt keeps the thumb's position apart from the value while a drag is pending; here both are
    // the one position of the bar.
    option.sliderPosition = look.Pos;
    option.sliderValue = look.Pos;
    option.subControls = QStyle::SC_All;
    // The piece held down is drawn sunken; otherwise the one under the mouse is drawn hot.
    if (look.Pressed != ScrollBarPiece::None) {
        option.activeSubControls = SubControlOf(look.Pressed);
        // The flag is set for the whole bar; activeSubControls tells the style which piece it is
        // meant for.
        option.state |= QStyle::State_Sunken;
    } else if (look.Hot != ScrollBarPiece::None) {
        option.activeSubControls = SubControlOf(look.Hot);
        option.state |= QStyle::State_MouseOver;
    }
    return option;
}

// The size of the bar as the style sees it: 34 screen pixels at a ratio of 2 are 17. It rounds as
// StyleRect does, because the style lays out its pieces from this size and a different one could
// shift them from where they are drawn.
QSize LogicalSize(const RECT& rect, qreal ratio) {
    return {static_cast<int>(std::lround(rect.Width() / ratio)),
            static_cast<int>(std::lround(rect.Height() / ratio))};
}

// A rectangle of the style's, in pixels of 96 dots per inch from the bar's corner, on the screen.
RECT ToScreenPixels(const QRect& r, const RECT& bar, qreal ratio) {
    // A piece the style does not show becomes an empty rectangle at the bar's corner.
    if (r.isEmpty())
        return {bar.Left, bar.Top, bar.Left, bar.Top};
    const auto at = [ratio](int v) { return static_cast<int>(std::lround(v * ratio)); };
    // QRect's right and bottom are the last pixels inside, RECT's the first ones past, hence the +
    // 1. Edges are scaled rather than sizes, so neighbours still meet: at a ratio of 1.5 a piece
    // covering 0 to 16 ends at 17 * 1.5 = 25.5, rounded to 26, and the piece starting at 17 begins
    // there.
    return {bar.Left + at(r.left()), bar.Top + at(r.top()), bar.Left + at(r.right() + 1),
            bar.Top + at(r.bottom() + 1)};
}

// Owns the service; the kernel is given only a bare pointer to it.
std::unique_ptr<QtThemeService> gService;

} // namespace

// A style held in FStyle wins. Otherwise the application's style is looked up at each call and not
// kept, so a new one is used from the next drawing on.
QStyle* QtThemeService::Style() const {
    return FStyle ? FStyle.data() : QApplication::style();
}

bool QtThemeService::DrawPart(HDC dc, ThemeClass themeClass, int part, int state,
                              const RECT& rect) {
    QStyle* style = Style();
    if (!style)
        return false;
    // Stays false if the painting callback is not run, or if Paint does not know the part.
    bool drawn = false;
    kernel::PaintOnDC(dc, rect, [&](QPainter& painter, const QRectF& area) {
        drawn = Paint(*style, painter, area, themeClass, part, state);
    });
    return drawn;
}

bool QtThemeService::DrawScrollBar(HDC dc, const ScrollBarLook& look) {
    QStyle* style = Style();
    if (!style)
        return false;
    return kernel::PaintOnDC(dc, look.Bar, [&](QPainter& painter, const QRectF& area) {
        const QStyleOptionSlider option = ScrollBarOption(look, StyleRect(area).size());
        style->drawComplexControl(QStyle::CC_ScrollBar, &option, &painter);
    });
}

// Fills the places only when it returns true; without a style they are left as they were.
bool QtThemeService::PlaceScrollBar(const ScrollBarLook& look, ScrollBarPlaces& places) {
    QStyle* style = Style();
    if (!style)
        return false;
    const qreal ratio = ScreenRatio();
    // Built from the bar's size in pixels of 96 dots per inch, the units the style works in; the
    // results are scaled back below.
    const QStyleOptionSlider option = ScrollBarOption(look, LogicalSize(look.Bar, ratio));
    const auto place = [&](QStyle::SubControl part) {
        return ToScreenPixels(style->subControlRect(QStyle::CC_ScrollBar, &option, part), look.Bar,
                              ratio);
    };
    places.LineUp = place(QStyle::SC_ScrollBarSubLine);
    places.LineDown = place(QStyle::SC_ScrollBarAddLine);
    places.Track = place(QStyle::SC_ScrollBarGroove);
    places.Thumb = place(QStyle::SC_ScrollBarSlider);
    return true;
}

// The state is ignored. A size of 0 by 0 means that there is no style or that the part is not one
// measured here.
SIZE QtThemeService::PartSize(ThemeClass themeClass, int part, int) {
    QStyle* style = Style();
    if (style && themeClass == ThemeClass::ScrollBar && part == SBP_THUMBBTNVERT) {
        // The bar's thickness serves as both width and height, giving a square.
        const int extent = kernel::ScaleToScreen(style->pixelMetric(QStyle::PM_ScrollBarExtent));
        return {extent, extent};
    }
    if (!style || themeClass != ThemeClass::Button)
        return {0, 0};
    // The check box's metrics are the starting choice; a radio button replaces both, and any other
    // button part has no size.
    QStyle::PixelMetric width = QStyle::PM_IndicatorWidth;
    QStyle::PixelMetric height = QStyle::PM_IndicatorHeight;
    if (part == BP_RADIOBUTTON) {
        width = QStyle::PM_ExclusiveIndicatorWidth;
        height = QStyle::PM_ExclusiveIndicatorHeight;
    } else if (part != BP_CHECKBOX) {
        return {0, 0};
    }
    return {kernel::ScaleToScreen(style->pixelMetric(width)),
            kernel::ScaleToScreen(style->pixelMetric(height))};
}

// A second call replaces the earlier service. The broadcast comes last, so that windows answering
// it already find the new one.
void InstallVisualStyles(QStyle* style) {
    gService = std::make_unique<QtThemeService>(style);
    kernel::SetThemeService(gService.get());
    kernel::BroadcastSysColorChange();
}

// The order matters: the kernel lets go of its pointer before the service is destroyed, and
// windows hear of the change only when the service is gone.
void RemoveVisualStyles() {
    kernel::SetThemeService(nullptr);
    gService.reset();
    kernel::BroadcastSysColorChange();
}

// The service itself needs no change, as it looks up the application's style when used; the
// windows only have to be told. Without visual styles installed nothing happens.
void FollowStyleChange() {
    if (gService)
        kernel::BroadcastSysColorChange();
}

} // namespace qtbackend
