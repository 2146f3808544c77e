#pragma once
// The screen backend that puts the window kernel on Qt: every shown top-level kernel window gets
// a Qt window, the kernel's timers and posted messages run on Qt's event loop, and capture,
// cursor and beeps reach the real screen. Programs call Install() once, after creating their
// QApplication and before creating kernel windows.

#include <win/Kernel.h>

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <unordered_map>

class QApplication;

namespace qtbackend {

class KernelHostWidget;

class QtScreenBackend final : public QObject, public kernel::ScreenBackend {
public:
    QtScreenBackend();
    ~QtScreenBackend() override;

    // The installed backend, or nullptr before Install().
    static QtScreenBackend* Instance();

    // The widget that shows a top-level kernel window, or nullptr when it has none (not shown
    // yet, or hidden before it was ever shown).
    KernelHostWidget* WidgetFor(HWND topLevel) const;

    // Called by KernelHostWidget: a widget starts or stops showing a window. A window shown by a
    // widget that hosts it inside a form gets no window of its own.
    void Attach(HWND topLevel, KernelHostWidget* widget);
    // A widget stops showing a window.
    void Detach(HWND topLevel, KernelHostWidget* widget);

    // Where the pointer is, so that the kernel's cursor goes to the widget under it.
    void SetPointerWidget(KernelHostWidget* widget);

    // A window gets its Qt window only when it is first shown.
    void TopLevelCreated(HWND hwnd) override;
    // Closes the window's Qt window, if it has one.
    void TopLevelDestroyed(HWND hwnd) override;
    // Shows the window (making its Qt window the first time) or hides it.
    void TopLevelShown(HWND hwnd, bool visible) override;
    // Moves the window's Qt window.
    void TopLevelMoved(HWND hwnd, const RECT& screenRect) override;
    // Gives the window's Qt window the window's new title.
    void TopLevelTextChanged(HWND hwnd) override;
    // Repaints the window's widget, unless it is composing a picture right now.
    void NeedsRepaint(HWND topLevel) override;
    // Pumps the kernel's posted messages once the current Qt event is done.
    void MessagesPosted() override;
    // Sets Qt's timer for the kernel's next due timer.
    void TimersChanged(DWORD nextDue) override;
    // Keeps the mouse with the widget of the kernel's capture window.
    void CaptureChanged(HWND capture) override;
    // Shows the kernel's cursor on the widget under the pointer.
    void CursorChanged(HCURSOR cursor) override;
    // Sounds Qt's beep.
    void Beep(UINT type) override;
    // Lets Qt deliver the events that are pending.
    void ProcessEvents() override;
    // Waits for Qt's next events and delivers them.
    void WaitForEvents() override;

protected:
    // Follows the application's palette and the desktop's theme into the system colours.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void PumpPosted();
    void FireTimers();
    void ArmTimer();

    std::unordered_map<HWND, QPointer<KernelHostWidget>> FWidgets;
    QPointer<KernelHostWidget> FPointerWidget;
    QPointer<KernelHostWidget> FGrabbingWidget;
    QTimer FTimer;
    DWORD FNextDue = kNoTimer;
    bool FPumpQueued = false;
    bool FColorsQueued = false;
    HCURSOR FCursor = nullptr;

    static constexpr DWORD kNoTimer = 0xFFFFFFFF;
};

// Installs the machine's clock and the Qt backend for the life of the application. Calling it
// again (tests do, after kernel::Reset) reinstalls both.
void Install(QApplication& app);

} // namespace qtbackend
