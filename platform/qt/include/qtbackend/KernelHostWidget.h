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
    bool IsSurface() const { return FSurface; }
    // True while the widget lets the kernel paint before it composes; repaint requests that the
    // painting itself causes are already taken care of.
    bool IsComposing() const { return FComposing; }

    // Messages that reach the container window this widget created (WM_NOTIFY and WM_COMMAND of
    // its child controls, above all). Return true when handled; `result` is then the answer.
    std::function<bool(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result)> OnMessage;

    // Called by the backend when the kernel changed the window, so the widget follows it.
    void WindowDestroyed();
    void WindowMoved(const RECT& screenRect);
    void WindowTextChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;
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
