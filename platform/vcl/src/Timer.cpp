/*
 * Calls OnTimer at a set interval, driven by WM_TIMER messages to a utility window that belongs to
 * the timer object. The constructor and the setters lead to UpdateTimer, which restarts the system
 * timer with the current settings, and the window passes its messages to WndProc.
 */
#include <vcl/Timer.h>

#include <vcl/Application.h>
#include <vcl/UtilWindow.h>

TTimer::TTimer(TComponent* AOwner) : TComponent(AOwner) {
    UpdateTimer();
}

TTimer::~TTimer() {
    FEnabled = false;
    if (FWindowHandle != nullptr) {
        KillTimer(FWindowHandle, TimerId);
        DeallocateHWnd(FWindowHandle);
    }
}

void TTimer::SetEnabled(bool Value) {
    if (FEnabled == Value)
        return;
    FEnabled = Value;
    UpdateTimer();
}

void TTimer::SetInterval(Cardinal Value) {
    if (FInterval == Value)
        return;
    FInterval = Value;
    UpdateTimer();
}

void TTimer::UpdateTimer() {
    // The window is made again when the kernel has been reset under the timer.
    if (FWindowHandle == nullptr || !IsWindow(FWindowHandle))
        FWindowHandle = AllocateHWnd([this](TMessage& Message) { WndProc(Message); });
    // The old timer stops first, so a change begins a full new interval; an interval of 0 leaves
    // it stopped.
    KillTimer(FWindowHandle, TimerId);
    if (FInterval != 0 && FEnabled) {
        if (SetTimer(FWindowHandle, TimerId, FInterval, nullptr) == 0)
            throw EOutOfResources("Not enough timers available");
    }
}

void TTimer::WndProc(TMessage& Message) {
    if (Message.Msg != WM_TIMER) {
        Message.Result = DefWindowProc(FWindowHandle, Message.Msg, Message.WParam, Message.LParam);
        return;
    }
    try {
        Timer();
    } catch (...) {
        Application->HandleException(this);
    }
}

void TTimer::Timer() {
    if (OnTimer)
        OnTimer(this);
}
