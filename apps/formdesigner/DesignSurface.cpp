/*
 * Shows one form at design time inside a painted window frame and turns mouse input on a layer
 * above the form into selecting, moving and resizing. The overlay hands its events to the surface:
 * Press picks a handle or control and records where the drag began, Drag computes new bounds from
 * that record, and Release reports the result once. SyncToRoot derives the geometry of the
 * surface, host and overlay from the form's size and place, so it has to run again after either
 * changes. What to drop, delete or edit is left to callbacks, which are tested before use and may
 * stay unset.
 */
#include "DesignSurface.h"

#include <qtbackend/KernelHostWidget.h>

#include <base/CodePage.h>
#include <gfx/Brush.h>
#include <gfx/Gdi.h>
#include <vcl/Form.h>
#include <vcl/Messages.h>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

#include <algorithm>

namespace formdesigner {

namespace {

// The largest width, height and offset of a form the surface shows.
constexpr Integer MaxFormSide = 16384;

// Side of the drawn square in pixels. Press accepts one more pixel on each side, so the area that
// can be grabbed is 8 by 8.
constexpr int HandleSize = 6;
// One past the last handle number. It is no valid index into HandleEdges, so Drag has to test for
// it before looking up edges.
constexpr int MoveHandle = 8;
constexpr int NoDrag = -1;
// A resize stops at this width or height, which keeps an edge from crossing the opposite one.
constexpr int MinimumControlSize = 4;

// Which edges a handle moves: left, top, right, bottom (handles clockwise from top-left).
struct THandleEdges {
    bool Left, Top, Right, Bottom;
};
// Indexed by the handle number, so the order must match the order table in Handles: entry 3 is the
// middle of the right side in both, and moves the right edge only.
constexpr THandleEdges HandleEdges[8] = {
    {true, true, false, false},  {false, true, false, false}, {false, true, true, false},
    {false, false, true, false}, {false, false, true, true},  {false, false, false, true},
    {true, false, false, true},  {true, false, false, false},
};

} // namespace

class DesignSurface::OverlayWidget : public QWidget {
public:
    // Strong focus lets a click give the layer the keyboard, which the Delete and F1 handling
    // needs. Without mouse tracking, move events arrive only while a button is held.
    explicit OverlayWidget(DesignSurface* surface) : QWidget(surface), FSurface(surface) {
        setObjectName("designOverlay");
        setFocusPolicy(Qt::StrongFocus);
        setMouseTracking(false);
    }

protected:
    void paintEvent(QPaintEvent*) override { FSurface->PaintSelection(this); }
    void mousePressEvent(QMouseEvent* e) override {
        setFocus();
        FSurface->Press(e->position().toPoint(), e->button(), e->globalPosition().toPoint());
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        if (e->buttons() & Qt::LeftButton)
            FSurface->Drag(e->position().toPoint());
    }
    void mouseReleaseEvent(QMouseEvent*) override { FSurface->Release(); }
    // Does not pass the event on to the press handler, as QWidget would by default, so the second
    // click of a double click starts no drag. A point with no control under it stands for the form
    // itself.
    void mouseDoubleClickEvent(QMouseEvent* e) override {
        TControl* control = FSurface->ControlAt(e->position().toPoint());
        TComponent* target = control != nullptr ? static_cast<TComponent*>(control)
                                                : static_cast<TComponent*>(FSurface->FRoot);
        if (target != nullptr && FSurface->OnDoubleClick)
            FSurface->OnDoubleClick(target);
    }
    // Keys without a handler go to QWidget, which lets them travel on to the parent widget.
    void keyPressEvent(QKeyEvent* e) override {
        if (e->key() == Qt::Key_Delete && FSurface->OnDeleteKey)
            FSurface->OnDeleteKey();
        else if (e->key() == Qt::Key_F1 && FSurface->OnHelpKey)
            FSurface->OnHelpKey();
        else
            QWidget::keyPressEvent(e);
    }

private:
    DesignSurface* FSurface;
};

DesignSurface::DesignSurface(QWidget* parent) : QWidget(parent) {
    setObjectName("designSurface");
    FClient = new QWidget(this);
    FHost = new qtbackend::KernelHostWidget(FClient);
    FOverlay = new OverlayWidget(this);
    // The overlay must stay above FClient, its sibling, or the form's window would cover the
    // handles and take the mouse.
    FOverlay->raise();
}

DesignSurface::~DesignSurface() = default;

QWidget* DesignSurface::Overlay() const {
    return FOverlay;
}

// Sets the selection directly and does not call OnSelectionChanged, so the caller has to update
// whatever else shows the selection. The surface does not own the form: the caller keeps it alive
// until another root or null is set.
void DesignSurface::SetRoot(TCustomForm* Root) {
    FRoot = Root;
    FSelection = Root;
    FDragHandle = NoDrag;
    if (Root != nullptr) {
        Root->SetParentWindow(FHost->Handle());
        Root->SetVisible(true);
    }
    SyncToRoot();
}

void DesignSurface::SyncToRoot() {
    if (FRoot != nullptr) {
        // The form sits at the surface's top-left corner whatever its Left and Top say (those
        // place it on the screen when the program runs): the host is moved the other way.
        // A form file may say anything: sizes and places are kept within what a screen shows.
        const auto side = [](Integer v) { return std::clamp<Integer>(v, 1, MaxFormSide); };
        const auto offset = [](Integer v) { return std::clamp<Integer>(v, 0, MaxFormSide); };
        const QSize size(side(FRoot->GetWidth()), side(FRoot->GetHeight()));
        const QPoint place(offset(FRoot->GetLeft()), offset(FRoot->GetTop()));
        const int frame = FrameWidth();
        // Must come before the ClientRect calls below, which work from the surface's current width
        // and height. With a frame of 4 and a title bar of 24, a 480 by 360 form gives a surface
        // of 488 by 392 and a client area of 480 by 360 at (4, 28).
        setFixedSize(size + QSize(2 * frame, 2 * frame + TitleBarHeight()));
        FClient->setGeometry(ClientRect());
        // For a 480 by 360 form with Left 100 and Top 50, the host goes to (-100, -50) and is 580
        // by 410 large, so the form's corner lands on the corner of FClient and its far edges
        // still fit in the host.
        FHost->setGeometry(QRect(-place, size + QSize(place.x(), place.y())));
        FOverlay->setGeometry(ClientRect());
    }
    update();
    FOverlay->update();
}

// Asked of the style on each call, so geometry and painting use the same source for the measure.
int DesignSurface::FrameWidth() const {
    return style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, this);
}

int DesignSurface::TitleBarHeight() const {
    QStyleOptionTitleBar option;
    option.initFrom(this);
    return style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, this);
}

QRect DesignSurface::TitleBarRect() const {
    const int frame = FrameWidth();
    return QRect(frame, frame, width() - 2 * frame, TitleBarHeight());
}

QRect DesignSurface::ClientRect() const {
    const int frame = FrameWidth();
    return QRect(QPoint(frame, frame + TitleBarHeight()),
                 QSize(width() - 2 * frame, height() - 2 * frame - TitleBarHeight()));
}

void DesignSurface::paintEvent(QPaintEvent*) {
    if (FRoot == nullptr)
        return;
    QPainter painter(this);
    QStyleOptionFrame frame;
    frame.initFrom(this);
    frame.rect = rect();
    frame.lineWidth = FrameWidth();
    frame.state |= QStyle::State_Active;
    style()->drawPrimitive(QStyle::PE_FrameWindow, &frame, &painter, this);

    QStyleOptionTitleBar title;
    title.initFrom(this);
    title.rect = TitleBarRect();
    // QString::fromStdString expects UTF-8, so the caption is converted from the ANSI code page
    // first.
    title.text = QString::fromStdString(AnsiToUtf8(FRoot->GetCaption()));
    // The title bar of a form that runs: its caption and the buttons to minimise, maximise and
    // close it. The style draws the close button only for a window with a system menu; the menu's
    // own button is left out, as it would show Qt's icon where the form has none of its own.
    title.titleBarFlags = Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint;
    title.titleBarState = Qt::WindowActive;
    title.state |= QStyle::State_Active;
    // These buttons are only painted. A press on one reaches mousePressEvent like any other press
    // on the frame and selects the form.
    title.subControls = QStyle::SC_TitleBarLabel | QStyle::SC_TitleBarMinButton |
                        QStyle::SC_TitleBarMaxButton | QStyle::SC_TitleBarCloseButton;
    style()->drawComplexControl(QStyle::CC_TitleBar, &title, &painter, this);
}

void DesignSurface::mousePressEvent(QMouseEvent*) {
    if (FRoot != nullptr)
        Select(FRoot);
}

// Selecting the same component again does nothing, so the callback runs only on a real change.
// FSelection is set first, so a callback that asks for the selection gets the new one.
void DesignSurface::Select(TComponent* Component) {
    if (FSelection == Component)
        return;
    FSelection = Component;
    FOverlay->update();
    if (OnSelectionChanged)
        OnSelectionChanged(Component);
}

// A control's Left and Top count from its parent, so the offsets of the parents below the form are
// added up. A control at (10, 20) in a panel at (100, 50) gives (110, 70).
QRect DesignSurface::ControlRect(TControl* Control) const {
    QPoint origin(0, 0);
    for (TControl* c = Control->GetParent(); c != nullptr && c != FRoot; c = c->GetParent())
        origin += QPoint(c->GetLeft(), c->GetTop());
    return QRect(origin + QPoint(Control->GetLeft(), Control->GetTop()),
                 QSize(Control->GetWidth(), Control->GetHeight()));
}

// Empty for the form, for no selection and for components that are not controls. The cast reads
// the selected object, so FSelection must not point to a freed component here.
std::vector<QRect> DesignSurface::Handles() const {
    auto* control = dynamic_cast<TControl*>(FSelection);
    if (control == nullptr || FSelection == FRoot)
        return {};
    const QRect r = ControlRect(control);
    // QRect's right and bottom are the last pixels inside: for Left 10 and Width 100 the columns
    // are 10, 59 and 109, and the first handle covers 7 to 12.
    const int xs[3] = {r.left(), r.center().x(), r.right()};
    const int ys[3] = {r.top(), r.center().y(), r.bottom()};
    const int order[8][2] = {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}, {1, 2}, {0, 2}, {0, 1}};
    std::vector<QRect> handles;
    for (const auto& p : order)
        handles.emplace_back(xs[p[0]] - HandleSize / 2, ys[p[1]] - HandleSize / 2, HandleSize,
                             HandleSize);
    return handles;
}

// Goes down one level per round of the outer loop. If no child of a container is hit, found still
// holds the container. A child is considered only where its parent contains the point, so parts
// that stick out of the parent are not hit.
TControl* DesignSurface::ControlAt(QPoint Point) const {
    if (FRoot == nullptr)
        return nullptr;
    // The control drawn last is on top; look into windowed controls for their children.
    TWinControl* parent = FRoot;
    TControl* found = nullptr;
    for (bool deeper = true; deeper;) {
        deeper = false;
        for (Integer i = parent->GetControlCount() - 1; i >= 0; --i) {
            TControl* control = parent->GetControl(i);
            if (control->GetVisible() && ControlRect(control).contains(Point)) {
                found = control;
                if (auto* win = dynamic_cast<TWinControl*>(control);
                    win != nullptr && win->GetControlCount() > 0) {
                    parent = win;
                    deeper = true;
                }
                break;
            }
        }
    }
    return found;
}

void DesignSurface::Press(QPoint Point, Qt::MouseButton Button, QPoint GlobalPos) {
    if (FRoot == nullptr)
        return;
    if (Button == Qt::LeftButton && OnDrop) {
        // A null result means nothing was dropped, and the press goes on as an ordinary click.
        if (TComponent* dropped = OnDrop(Point)) {
            Select(dropped);
            return;
        }
    }
    FDragHandle = NoDrag;
    // Handles are tried before controls, so a handle that lies over a neighbouring control still
    // resizes the selected one. Where handles overlap on a tiny control, the one with the highest
    // number wins.
    const std::vector<QRect> handles = Handles();
    for (int i = 0; Button == Qt::LeftButton && i < static_cast<int>(handles.size()); ++i)
        if (handles[static_cast<std::size_t>(i)].adjusted(-1, -1, 1, 1).contains(Point))
            FDragHandle = i;
    if (FDragHandle == NoDrag) {
        TControl* control = ControlAt(Point);
        Select(control != nullptr ? static_cast<TComponent*>(control) : FRoot);
        // Only the left button starts a move. A right click selects the control for the menu and
        // leaves the drag off.
        if (control != nullptr && Button == Qt::LeftButton)
            FDragHandle = MoveHandle;
    }
    if (auto* control = dynamic_cast<TControl*>(FSelection); control != nullptr) {
        // Kept in the parent's coordinates, which SetBounds expects, while Point is in overlay
        // coordinates. Only differences between points are used, so the two never mix.
        FDragOriginal =
            QRect(control->GetLeft(), control->GetTop(), control->GetWidth(), control->GetHeight());
    }
    FDragStart = Point;
    FDragMoved = false;
    // Comes last because the callback may run a menu and a verb that frees the selected component;
    // nothing here uses the selection afterwards.
    if (Button == Qt::RightButton && OnContextMenu)
        OnContextMenu(FSelection, GlobalPos);
}

void DesignSurface::Drag(QPoint Point) {
    auto* control = dynamic_cast<TControl*>(FSelection);
    if (FDragHandle == NoDrag || control == nullptr || control == FRoot)
        return;
    // Measured from the press and applied to the original bounds, not to the last position, so
    // rounding at the minimum size does not add up during the drag.
    const QPoint delta = Point - FDragStart;
    QRect r = FDragOriginal;
    if (FDragHandle == MoveHandle) {
        r.translate(delta);
    } else {
        const THandleEdges& edges = HandleEdges[FDragHandle];
        // Right and bottom are exclusive here, unlike QRect's own, so width is simply right minus
        // left. For a control from 10 to 60, pulling the left edge by 100 gives min(110, 56),
        // which leaves it 4 wide with its right edge in place.
        int left = r.left(), top = r.top(), right = r.left() + r.width(),
            bottom = r.top() + r.height();
        if (edges.Left)
            left = std::min(left + delta.x(), right - MinimumControlSize);
        if (edges.Top)
            top = std::min(top + delta.y(), bottom - MinimumControlSize);
        if (edges.Right)
            right = std::max(right + delta.x(), left + MinimumControlSize);
        if (edges.Bottom)
            bottom = std::max(bottom + delta.y(), top + MinimumControlSize);
        r = QRect(left, top, right - left, bottom - top);
    }
    // Movement of zero does not count as a change at first. Once the control has moved, zero must
    // be applied too, or it could not be dragged back to its start.
    if (!FDragMoved && delta.manhattanLength() == 0)
        return;
    FDragMoved = true;
    control->SetBounds(r.left(), r.top(), r.width(), r.height());
    FOverlay->update();
}

// The release of any button ends the drag. The state is cleared before the callback, and OnChanged
// runs once per drag instead of once per mouse move.
void DesignSurface::Release() {
    const bool changed = FDragMoved;
    FDragHandle = NoDrag;
    FDragMoved = false;
    if (changed && OnChanged)
        OnChanged();
}

void DesignSurface::PaintSelection(QWidget* Target) {
    QPainter painter(Target);
    // With a pen, drawRect would add an outline and make each square one pixel larger.
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    for (const QRect& handle : Handles())
        painter.drawRect(handle);
}

} // namespace formdesigner
