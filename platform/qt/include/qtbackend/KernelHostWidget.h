#pragma once
// A QWidget that shows one top-level kernel window and its children and feeds them the user's
// input. The same class serves both ways a kernel window reaches the screen: as the Qt window of
// a shown top-level kernel window (the backend creates those), and as a control placed inside a
// Qt form, where the widget creates or adopts a kernel window with no kernel parent and keeps
// that window's size equal to its own.

#include <win/WinUser.h>

#include <QPointer>
#include <QWidget>
#include <functional>

namespace qtbackend {

class KernelHostWidget : public QWidget {
public:
    // Hosts a new kernel window of a plain container class; put kernel controls into it as
    // children of Handle(). The widget destroys the window when it goes. Install the backend
    // (qtbackend::Install) first: the widget learns through it when to repaint.
    explicit KernelHostWidget(QWidget* parent = nullptr);
    // Hosts an existing kernel window, which must have no kernel parent. The widget takes it
    // over and destroys it when the widget goes.
    explicit KernelHostWidget(HWND window, QWidget* parent = nullptr);
    ~KernelHostWidget() override;

    // The Qt window of a shown top-level kernel window; used by the backend.
    static KernelHostWidget* CreateSurface(HWND topLevel);

    // The hosted kernel window; nullptr once it has been destroyed.
    HWND Handle() const { return FWindow; }
    // Whether the widget is the Qt window of a top-level kernel window, rather than a control on a
    // form.
    bool IsSurface() const { return FSurface; }
    // True while the widget lets the kernel paint before it composes; repaint requests that the
    // painting itself causes are already taken care of.
    bool IsComposing() const { return FComposing; }

    // Messages that reach the container window this widget created (WM_NOTIFY and WM_COMMAND of
    // its child controls, above all). Return true when handled; `result` is then the answer.
    std::function<bool(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result)> OnMessage;

    // Called by the backend when the kernel changed the window, so the widget follows it.
    void WindowDestroyed();
    // The kernel moved or sized the window: a surface follows it.
    void WindowMoved(const RECT& screenRect);
    // The kernel window's text changed: a surface shows it as its title.
    void WindowTextChanged();

protected:
    // Lets the kernel paint, then shows the window's composed picture.
    void paintEvent(QPaintEvent* event) override;
    // Sizes the kernel window to the widget.
    void resizeEvent(QResizeEvent* event) override;
    // Moves the kernel window with the widget.
    void moveEvent(QMoveEvent* event) override;
    // Shows the kernel window with the widget, and follows the moves of the widget's Qt window.
    void showEvent(QShowEvent* event) override;
    // Hides the kernel window of a hosted control with the widget.
    void hideEvent(QHideEvent* event) override;
    // Lets the kernel window of a surface decide whether it closes.
    void closeEvent(QCloseEvent* event) override;
    // Hands a button press to the kernel.
    void mousePressEvent(QMouseEvent* event) override;
    // Hands a button release to the kernel.
    void mouseReleaseEvent(QMouseEvent* event) override;
    // Hands the second press of a double click to the kernel as a press; the kernel tells double
    // clicks itself.
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    // Hands a mouse move to the kernel.
    void mouseMoveEvent(QMouseEvent* event) override;
    // Hands a wheel turn to the kernel.
    void wheelEvent(QWheelEvent* event) override;
    // Tells the backend that the pointer is over this widget.
    void enterEvent(QEnterEvent* event) override;
    // Tells the kernel that the mouse left the window.
    void leaveEvent(QEvent* event) override;
    // Hands a key press, and the text it types, to the kernel.
    void keyPressEvent(QKeyEvent* event) override;
    // Hands a key release to the kernel; auto-repeated releases are dropped.
    void keyReleaseEvent(QKeyEvent* event) override;
    // Tells the kernel that the window got the focus.
    void focusInEvent(QFocusEvent* event) override;
    // Tells the kernel that the window lost the focus.
    void focusOutEvent(QFocusEvent* event) override;
    // Moves the focus on with Tab, except where Tab is a key of the window (a surface, or a control
    // that wants it).
    bool focusNextPrevChild(bool next) override;
    // Follows the moves of the Qt window that holds a hosted control.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct SurfaceTag {};
    KernelHostWidget(HWND window, SurfaceTag);

    void Adopt(HWND window);
    void Configure();
    // Tells the kernel where the widget is and how large, unless the change came from it.
    void SyncWindowToWidget();
    POINT ClientPoint(const QPointF& widgetPoint) const;
    void ForwardButton(QMouseEvent* event, bool down);
    void ForwardKey(QKeyEvent* event, bool down);
    // Whether the focused kernel window of this widget handles Tab itself.
    bool WindowWantsTab() const;

    static LRESULT ContainerProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    static const char* ContainerClass();

    HWND FWindow = nullptr;
    // The Qt window a hosted window sits in; when it moves, the kernel window's screen position
    // (which places its tool tips and other popups) moves with it.
    QPointer<QWidget> FWatchedWindow;
    bool FSurface = false;
    // The window is the widget's own container, whose user data points back at the widget.
    bool FContainer = false;
    bool FSyncing = false;
    bool FComposing = false;
};

} // namespace qtbackend
