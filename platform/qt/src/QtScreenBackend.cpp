#include <qtbackend/QtScreenBackend.h>

#include "KernelAccessible.h"
#include "QtClipboard.h"

#include <qtbackend/InputMapping.h>
#include <qtbackend/KernelHostWidget.h>
#include <qtbackend/PaletteColors.h>
#include <qtbackend/PopupMenuDisplay.h>
#include <qtbackend/QtThemeService.h>

#include <gfx/Gdi.h>

#include <QApplication>
#include <QEventLoop>
#include <QScreen>
#include <cmath>
#include <memory>

namespace qtbackend {
namespace {

QtScreenBackend* gInstance = nullptr;
PopupMenuDisplay gPopupMenus;

} // namespace

QtScreenBackend::QtScreenBackend() {
    FTimer.setSingleShot(true);
    // A coarse timer may fire a little early, before the kernel's clock reaches the due time.
    FTimer.setTimerType(Qt::PreciseTimer);
    connect(&FTimer, &QTimer::timeout, this, [this] { FireTimers(); });
}

QtScreenBackend::~QtScreenBackend() {
    if (kernel::GetScreenBackend() == this) {
        kernel::SetScreenBackend(nullptr);
    }
    if (gInstance == this) {
        gInstance = nullptr;
    }
}

QtScreenBackend* QtScreenBackend::Instance() {
    return gInstance;
}

KernelHostWidget* QtScreenBackend::WidgetFor(HWND topLevel) const {
    const auto it = FWidgets.find(topLevel);
    return it == FWidgets.end() ? nullptr : it->second.data();
}

void QtScreenBackend::Attach(HWND topLevel, KernelHostWidget* widget) {
    QPointer<KernelHostWidget>& slot = FWidgets[topLevel];
    // A window that had a Qt window of its own and is now taken into a form leaves that Qt
    // window behind, empty; it goes.
    if (slot && slot != widget && slot->IsSurface()) {
        slot->WindowDestroyed();
        slot->hide();
        slot->deleteLater();
    }
    slot = widget;
}

void QtScreenBackend::Detach(HWND topLevel, KernelHostWidget* widget) {
    const auto it = FWidgets.find(topLevel);
    if (it != FWidgets.end() && it->second == widget) {
        FWidgets.erase(it);
    }
}

void QtScreenBackend::SetPointerWidget(KernelHostWidget* widget) {
    FPointerWidget = widget;
    if (widget && FCursor) {
        widget->setCursor(CursorShapeFromHandle(FCursor));
    }
}

void QtScreenBackend::TopLevelCreated(HWND) {
    // A window gets its Qt window when it is first shown, so windows that are never shown (and
    // the many that tests create) cost nothing on the screen.
}

void QtScreenBackend::TopLevelDestroyed(HWND hwnd) {
    KernelHostWidget* widget = WidgetFor(hwnd);
    FWidgets.erase(hwnd);
    if (!widget) {
        return;
    }
    widget->WindowDestroyed();
    if (widget->IsSurface()) {
        // The destruction may come from inside one of the widget's own event handlers (a close
        // request), so the widget goes once control is back in the event loop.
        widget->hide();
        widget->deleteLater();
    }
}

void QtScreenBackend::TopLevelShown(HWND hwnd, bool visible) {
    KernelHostWidget* widget = WidgetFor(hwnd);
    if (!widget) {
        if (!visible) {
            return;
        }
        widget = KernelHostWidget::CreateSurface(hwnd);
    }
    // A widget inside a form shows its window with the form; only Qt windows of their own
    // follow the kernel.
    if (widget->IsSurface()) {
        widget->setVisible(visible);
    }
}

void QtScreenBackend::TopLevelMoved(HWND hwnd, const RECT& screenRect) {
    if (KernelHostWidget* widget = WidgetFor(hwnd)) {
        widget->WindowMoved(screenRect);
    }
}

void QtScreenBackend::TopLevelTextChanged(HWND hwnd) {
    if (KernelHostWidget* widget = WidgetFor(hwnd); widget && widget->IsSurface()) {
        widget->WindowTextChanged();
    }
}

void QtScreenBackend::NeedsRepaint(HWND topLevel) {
    if (KernelHostWidget* widget = WidgetFor(topLevel); widget && !widget->IsComposing()) {
        widget->update();
    }
}

void QtScreenBackend::MessagesPosted() {
    // Many posts in a row need one pump, which runs once the current event is done.
    if (FPumpQueued) {
        return;
    }
    FPumpQueued = true;
    QMetaObject::invokeMethod(
        this, [this] { PumpPosted(); }, Qt::QueuedConnection);
}

bool QtScreenBackend::eventFilter(QObject* watched, QEvent* event) {
    const bool paletteChanged = event->type() == QEvent::ApplicationPaletteChange &&
                                watched == QCoreApplication::instance();
    // A theme or style change reaches every window; one refresh serves them all.
    const bool styleChanged = event->type() == QEvent::StyleChange;
    if ((paletteChanged || styleChanged || event->type() == QEvent::ThemeChange) &&
        !FColorsQueued) {
        FColorsQueued = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                FColorsQueued = false;
                FollowPaletteChange();
                FollowStyleChange();
            },
            Qt::QueuedConnection);
    }
    return false;
}

void QtScreenBackend::PumpPosted() {
    FPumpQueued = false;
    // A message loop of the kernel waits for Qt's events right now (a tree tracking a press);
    // what is queued is that loop's to take. The kernel asks again when the wait is over.
    if (kernel::IsWaitingForEvents()) {
        return;
    }
    kernel::PumpMessages();
}

void QtScreenBackend::TimersChanged(DWORD nextDue) {
    FNextDue = nextDue;
    ArmTimer();
}

void QtScreenBackend::ArmTimer() {
    if (FNextDue == kNoTimer) {
        FTimer.stop();
        return;
    }
    const DWORD now = kernel::GetClock().Now();
    // Due times wrap with the clock, as the window system's tick count does.
    const auto remaining = static_cast<std::int32_t>(FNextDue - now);
    FTimer.start(std::max<std::int32_t>(remaining, 0));
}

void QtScreenBackend::FireTimers() {
    const DWORD now = kernel::GetClock().Now();
    if (FNextDue != kNoTimer && static_cast<std::int32_t>(FNextDue - now) > 0) {
        // Qt's clock and the kernel's disagree by a rounding; wait for the rest.
        ArmTimer();
        return;
    }
    kernel::FireDueTimers();
}

void QtScreenBackend::CaptureChanged(HWND capture) {
    KernelHostWidget* widget = capture ? WidgetFor(GetAncestorTopLevel(capture)) : nullptr;
    if (FGrabbingWidget && FGrabbingWidget != widget) {
        FGrabbingWidget->releaseMouse();
        FGrabbingWidget = nullptr;
    }
    // Qt already keeps the pointer for the pressed widget while a button is down; an explicit
    // grab makes it stay with the kernel's capture window when no button is.
    if (widget && widget->isVisible() && FGrabbingWidget != widget) {
        widget->grabMouse();
        FGrabbingWidget = widget;
    }
}

void QtScreenBackend::CursorChanged(HCURSOR cursor) {
    FCursor = cursor;
    if (FPointerWidget) {
        FPointerWidget->setCursor(CursorShapeFromHandle(cursor));
    }
}

void QtScreenBackend::Beep(UINT) {
    QApplication::beep();
}

void QtScreenBackend::ProcessEvents() {
    QCoreApplication::processEvents();
}

void QtScreenBackend::WaitForEvents() {
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void Install(QApplication& app) {
    if (!gInstance) {
        gInstance = new QtScreenBackend();
        gInstance->setParent(&app);
        // A filter on the application sees the palette and theme changes of the whole program.
        app.installEventFilter(gInstance);
    }
    kernel::SetClock(std::make_shared<kernel::SystemClock>());
    kernel::SetScreenBackend(gInstance);
    SetPopupMenuDisplay(&gPopupMenus);
    InstallKernelAccessibility();
    static QtClipboard clipboard;
    kernel::SetClipboardBackend(&clipboard);
    // The kernel counts the screen's own pixels and reports its resolution from the device
    // pixel ratio, so that programs draw as finely as the screen shows (96 dots per inch at a
    // ratio of 1, 192 at 2).
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const double ratio = screen->devicePixelRatio();
        kernel::SetScreenDpi(static_cast<int>(std::lround(kernel::DefaultScreenDpi * ratio)));
        kernel::SetScreenSize(static_cast<int>(std::lround(screen->size().width() * ratio)),
                              static_cast<int>(std::lround(screen->size().height() * ratio)));
    }
    // Text on a real screen looks as the user's other programs do; the drawing layer keeps it
    // off by default only for the exactness that its own tests and XOR drawing need.
    kernel::SetTextAntialiasing(true);
    // On a real screen the controls take the desktop's colours; offscreen (tests, screenshots)
    // they keep the classic ones.
    // The same holds for visual styles: the running QStyle draws the controls on a real screen.
    if (QGuiApplication::platformName() != QLatin1String("offscreen")) {
        ApplyPaletteColors(QGuiApplication::palette());
        InstallVisualStyles();
    }
}

} // namespace qtbackend
