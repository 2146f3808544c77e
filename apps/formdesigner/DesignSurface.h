#pragma once
// The form surface: the form being designed, shown through the Qt backend inside a window frame
// with a title bar that shows its Caption, as the form looks when the program runs, with a
// transparent layer on top of its client area that takes the designer's mouse input (the controls
// on the form get none, as at design time), and draws the grab handles of the selected component. A
// click with a palette component chosen drops a new one; otherwise a click selects, a drag moves, a
// drag on a handle resizes, a double click runs the component editor's Edit and a right click its
// menu of verbs.

#include <QPoint>
#include <QRect>
#include <QWidget>

#include <functional>

class TComponent;
class TControl;
class TCustomForm;

namespace qtbackend {
class KernelHostWidget;
}

namespace formdesigner {

class DesignSurface : public QWidget {
public:
    explicit DesignSurface(QWidget* parent = nullptr);
    ~DesignSurface() override;

    // The kernel window forms are shown in.
    qtbackend::KernelHostWidget* Host() const { return FHost; }
    QWidget* Overlay() const;
    // Shows Root (its window goes into the host); null shows nothing.
    void SetRoot(TCustomForm* Root);
    // Follows the root's size and caption after a change of its properties.
    void SyncToRoot();
    // Where the form's title bar and its client area (the overlay's place) lie on the surface.
    QRect TitleBarRect() const;
    QRect ClientRect() const;

    TComponent* GetSelection() const { return FSelection; }
    void Select(TComponent* Component);
    // The rectangle of a control on the surface, in overlay coordinates.
    QRect ControlRect(TControl* Control) const;
    // The grab handles of the selected control, from top-left clockwise.
    std::vector<QRect> Handles() const;

    // Asked to drop a component at a point of the form; returns the component made, or null
    // when nothing is to be dropped.
    std::function<TComponent*(QPoint)> OnDrop;
    std::function<void(TComponent*)> OnSelectionChanged;
    // A control was moved or resized by the mouse.
    std::function<void()> OnChanged;
    std::function<void(TComponent*)> OnDoubleClick;
    std::function<void(TComponent*, QPoint GlobalPos)> OnContextMenu;
    std::function<void()> OnDeleteKey;
    std::function<void()> OnHelpKey;

protected:
    void paintEvent(QPaintEvent* Event) override;
    // A press on the frame or the title bar selects the form.
    void mousePressEvent(QMouseEvent* Event) override;

private:
    class OverlayWidget;
    friend class OverlayWidget;

    TControl* ControlAt(QPoint Point) const;
    void Press(QPoint Point, Qt::MouseButton Button, QPoint GlobalPos);
    void Drag(QPoint Point);
    void Release();
    void PaintSelection(QWidget* Target);

    int FrameWidth() const;
    int TitleBarHeight() const;

    // Clips the form's window to the client area: the host lies partly outside it when the form's
    // Left and Top are not zero.
    QWidget* FClient = nullptr;
    qtbackend::KernelHostWidget* FHost = nullptr;
    OverlayWidget* FOverlay = nullptr;
    TCustomForm* FRoot = nullptr;
    TComponent* FSelection = nullptr;
    // The drag in progress: -1 none, 8 a move, 0..7 the handle being dragged.
    int FDragHandle = -1;
    QPoint FDragStart;
    QRect FDragOriginal;
    bool FDragMoved = false;
};

} // namespace formdesigner
