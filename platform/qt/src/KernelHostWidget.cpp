#include <qtbackend/KernelHostWidget.h>

#include "AnsiText.h"
#include <qtbackend/ScreenScale.h>

#include <qtbackend/InputMapping.h>
#include <qtbackend/QtScreenBackend.h>
#include <qtbackend/WindowComposer.h>

#include <base/Exceptions.h>
#include <gfx/SysColors.h>
#include <win/Kernel.h>

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <string>

namespace qtbackend {
namespace {

// The byte the key sends as text that the window system never sends as a character: Delete.
constexpr char kDeleteCharacter = '\x7F';

RECT WindowRectOf(HWND hwnd) {
    RECT rect;
    GetWindowRect(hwnd, &rect);
    return rect;
}

Qt::WindowFlags SurfaceFlags(HWND hwnd) {
    const DWORD style = static_cast<DWORD>(GetWindowLongPtr(hwnd, GWL_STYLE));
    // A popup is drawn entirely by the kernel and must neither take the focus nor get a frame
    // from the window manager; a tool tip window is the closest thing Qt offers.
    if (style & WS_POPUP) {
        return Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus;
    }
    return Qt::Window;
}

} // namespace

KernelHostWidget::KernelHostWidget(QWidget* parent) : QWidget(parent) {
    const HWND window =
        CreateWindowEx(0, ContainerClass(), "", WS_CLIPCHILDREN, 0, 0, ToKernel(width()),
                       ToKernel(height()), nullptr, nullptr, nullptr, nullptr);
    if (!window) {
        throw EOutOfResources("Cannot create the kernel window of a host widget");
    }
    SetWindowLongPtr(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    FContainer = true;
    Adopt(window);
}

KernelHostWidget::KernelHostWidget(HWND window, QWidget* parent) : QWidget(parent) {
    if (!IsWindow(window)) {
        throw EInvalidOperation("A host widget needs an existing kernel window");
    }
    if (GetParent(window)) {
        throw EInvalidOperation("A host widget can only host a window without a kernel parent");
    }
    const RECT rect = WindowRectOf(window);
    resize(FromKernel(rect.Width()), FromKernel(rect.Height()));
    Adopt(window);
}

KernelHostWidget::KernelHostWidget(HWND window, SurfaceTag)
    : QWidget(nullptr, SurfaceFlags(window)) {
    FSurface = true;
    if (windowFlags() & Qt::ToolTip) {
        setAttribute(Qt::WA_ShowWithoutActivating);
    }
    FSyncing = true;
    setGeometry(FromKernel(WindowRectOf(window)));
    FSyncing = false;
    Adopt(window);
    WindowTextChanged();
}

KernelHostWidget* KernelHostWidget::CreateSurface(HWND topLevel) {
    return new KernelHostWidget(topLevel, SurfaceTag{});
}

KernelHostWidget::~KernelHostWidget() {
    const HWND window = FWindow;
    if (!window) {
        return;
    }
    FWindow = nullptr;
    if (QtScreenBackend* backend = QtScreenBackend::Instance()) {
        backend->Detach(window, this);
    }
    if (!FSurface && IsWindow(window)) {
        // The container's procedure must not reach this widget while the window goes.
        if (FContainer) {
            SetWindowLongPtr(window, GWLP_USERDATA, 0);
        }
        DestroyWindow(window);
    }
}

void KernelHostWidget::Adopt(HWND window) {
    FWindow = window;
    setMouseTracking(true);
    setFocusPolicy(FSurface && (windowFlags() & Qt::WindowDoesNotAcceptFocus) ? Qt::NoFocus
                                                                              : Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    if (QtScreenBackend* backend = QtScreenBackend::Instance()) {
        backend->Attach(window, this);
    }
}

void KernelHostWidget::WindowDestroyed() {
    FWindow = nullptr;
    update();
}

void KernelHostWidget::WindowMoved(const RECT& screenRect) {
    if (FSyncing) {
        return;
    }
    if (FSurface) {
        FSyncing = true;
        setGeometry(FromKernel(screenRect));
        FSyncing = false;
    }
    // A hosted window follows the form's layout: the widget's size wins.
    update();
}

void KernelHostWidget::WindowTextChanged() {
    if (!FWindow) {
        return;
    }
    std::string text(static_cast<std::size_t>(GetWindowTextLength(FWindow)) + 1, '\0');
    text.resize(static_cast<std::size_t>(
        GetWindowText(FWindow, text.data(), static_cast<int>(text.size()))));
    setWindowTitle(FromAnsi(text));
}

void KernelHostWidget::SyncWindowToWidget() {
    if (FSyncing || !FWindow) {
        return;
    }
    const POINT origin = ToKernel(QPointF(mapToGlobal(QPoint(0, 0))));
    const int kernelWidth = ToKernel(width());
    const int kernelHeight = ToKernel(height());
    const RECT current = WindowRectOf(FWindow);
    if (current == Bounds(origin.X, origin.Y, kernelWidth, kernelHeight)) {
        return;
    }
    FSyncing = true;
    SetWindowPos(FWindow, nullptr, origin.X, origin.Y, kernelWidth, kernelHeight,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    FSyncing = false;
}

POINT KernelHostWidget::ClientPoint(const QPointF& widgetPoint) const {
    // Input goes to the kernel in the client coordinates of the top-level window, which sit
    // inside its frame and scroll bars.
    const RECT client = kernel::GetClientAreaInWindow(FWindow);
    const POINT p = ToKernel(widgetPoint);
    return {p.X - client.Left, p.Y - client.Top};
}

void KernelHostWidget::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const QRect dirty = event->rect();
    if (!FWindow) {
        painter.fillRect(dirty, palette().window());
        return;
    }
    FComposing = true;
    kernel::PaintPending(FWindow);
    FComposing = false;
    const RECT outer = WindowRectOf(FWindow);
    if (FromKernel(outer.Width()) < width() || FromKernel(outer.Height()) < height()) {
        painter.fillRect(dirty, palette().window());
    }
    // The windows are composed in the kernel's pixels, which are the screen's own when the
    // kernel's resolution matches the device pixel ratio: the pictures are then copied to the
    // screen pixel for pixel, not scaled.
    const double scale = ScreenScale();
    painter.scale(1 / scale, 1 / scale);
    ComposeWindow(painter, FWindow, QPoint(0, 0), ToKernelCovering(dirty));
}

void KernelHostWidget::resizeEvent(QResizeEvent*) {
    SyncWindowToWidget();
}

void KernelHostWidget::moveEvent(QMoveEvent*) {
    SyncWindowToWidget();
}

void KernelHostWidget::showEvent(QShowEvent*) {
    if (!FSurface && window() != this && FWatchedWindow != window()) {
        if (FWatchedWindow) {
            FWatchedWindow->removeEventFilter(this);
        }
        FWatchedWindow = window();
        FWatchedWindow->installEventFilter(this);
    }
    SyncWindowToWidget();
    // A window in a form is visible exactly when its widget is; a top-level window's visibility
    // is the kernel's to decide, and the widget only follows it.
    if (!FSurface && FWindow && !IsWindowVisible(FWindow)) {
        ShowWindow(FWindow, SW_SHOWNA);
    }
}

void KernelHostWidget::hideEvent(QHideEvent*) {
    if (!FSurface && FWindow && IsWindowVisible(FWindow)) {
        ShowWindow(FWindow, SW_HIDE);
    }
}

void KernelHostWidget::closeEvent(QCloseEvent* event) {
    if (!FSurface || !FWindow) {
        QWidget::closeEvent(event);
        return;
    }
    // The kernel window decides whether it closes; if it does, destroying it takes this widget
    // away through the backend.
    event->ignore();
    SendMessage(FWindow, WM_CLOSE, 0, 0);
}

void KernelHostWidget::ForwardButton(QMouseEvent* event, bool down) {
    const auto button = MouseButtonFromQt(event->button());
    if (!FWindow || !button) {
        event->ignore();
        return;
    }
    kernel::InputMouseButton(FWindow, ClientPoint(event->position()), *button, down,
                             ModifiersFromQt(event->modifiers()));
}

void KernelHostWidget::mousePressEvent(QMouseEvent* event) {
    ForwardButton(event, true);
}

void KernelHostWidget::mouseReleaseEvent(QMouseEvent* event) {
    ForwardButton(event, false);
}

// The kernel tells double clicks by its own time and distance rules, so Qt's second press is
// just a press.
void KernelHostWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    ForwardButton(event, true);
}

void KernelHostWidget::mouseMoveEvent(QMouseEvent* event) {
    if (FWindow) {
        kernel::InputMouseMove(FWindow, ClientPoint(event->position()),
                               ModifiersFromQt(event->modifiers()));
    }
}

void KernelHostWidget::wheelEvent(QWheelEvent* event) {
    // Qt's angle delta counts eighths of a degree, 120 to a notch, as the window system does.
    const int delta = event->angleDelta().y();
    if (!FWindow || delta == 0) {
        event->ignore();
        return;
    }
    kernel::InputMouseWheel(FWindow, ClientPoint(event->position()), delta,
                            ModifiersFromQt(event->modifiers()));
}

void KernelHostWidget::enterEvent(QEnterEvent*) {
    if (QtScreenBackend* backend = QtScreenBackend::Instance()) {
        backend->SetPointerWidget(this);
    }
}

void KernelHostWidget::leaveEvent(QEvent*) {
    if (FWindow) {
        kernel::InputMouseLeave(FWindow);
    }
}

void KernelHostWidget::ForwardKey(QKeyEvent* event, bool down) {
    // The window system repeats a held key as further key-downs without key-ups in between.
    if (!FWindow || (!down && event->isAutoRepeat())) {
        event->ignore();
        return;
    }
    QString typed = event->text();
    typed.remove(QChar(kDeleteCharacter));
    // The release of a key that typed a character must map to the same code as its press.
    const UINT vk = VirtualKeyFromQt(event->key(), event->modifiers(), !typed.isEmpty());
    if (vk == 0) {
        event->ignore();
        return;
    }
    kernel::InputKey(vk, down, ModifiersFromQt(event->modifiers()),
                     down ? ToAnsi(typed) : AnsiString());
}

void KernelHostWidget::keyPressEvent(QKeyEvent* event) {
    ForwardKey(event, true);
}

void KernelHostWidget::keyReleaseEvent(QKeyEvent* event) {
    ForwardKey(event, false);
}

void KernelHostWidget::focusInEvent(QFocusEvent*) {
    if (FWindow) {
        kernel::InputFocus(FWindow, true);
    }
}

void KernelHostWidget::focusOutEvent(QFocusEvent*) {
    if (FWindow) {
        kernel::InputFocus(FWindow, false);
    }
}

bool KernelHostWidget::focusNextPrevChild(bool next) {
    // In a top-level window, and for a control that asks for it, Tab is a key like any other.
    if (FSurface || WindowWantsTab()) {
        return false;
    }
    return QWidget::focusNextPrevChild(next);
}

bool KernelHostWidget::eventFilter(QObject* watched, QEvent* event) {
    if (watched == FWatchedWindow && event->type() == QEvent::Move) {
        SyncWindowToWidget();
    }
    return false;
}

bool KernelHostWidget::WindowWantsTab() const {
    const HWND focus = GetFocus();
    if (!FWindow || !focus || (focus != FWindow && !IsChild(FWindow, focus))) {
        return false;
    }
    const LRESULT code = SendMessage(focus, WM_GETDLGCODE, VK_TAB, 0);
    return (code & (DLGC_WANTTAB | DLGC_WANTALLKEYS)) != 0;
}

LRESULT KernelHostWidget::ContainerProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<KernelHostWidget*>(GetWindowLongPtr(hwnd, GWLP_USERDATA));
    if (self && self->OnMessage) {
        LRESULT result = 0;
        if (self->OnMessage(msg, wParam, lParam, result)) {
            return result;
        }
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

const char* KernelHostWidget::ContainerClass() {
    static constexpr const char* kName = "QtHostContainer";
    // Registered on first use; the kernel forgets classes when tests reset it, so the check is
    // made every time rather than once per process.
    WNDCLASS existing;
    if (!GetClassInfo(nullptr, kName, &existing)) {
        WNDCLASS wc;
        wc.lpfnWndProc = &KernelHostWidget::ContainerProc;
        wc.hCursor = IDC_ARROW;
        wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<std::intptr_t>(COLOR_BTNFACE + 1));
        wc.lpszClassName = kName;
        RegisterClass(&wc);
    }
    return kName;
}

} // namespace qtbackend
