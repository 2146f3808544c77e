#pragma once
// TTimer: calls OnTimer every Interval milliseconds while Enabled. It runs on a kernel timer of
// a hidden window of its own, so it fires between messages on the kernel's clock (the virtual
// clock in tests). An Interval of 0 stops it as Enabled = false does.
//
// The class library starts a timer only once an OnTimer handler is assigned; here OnTimer is a
// plain member whose assignment cannot be seen, so the timer runs whenever it is enabled with an
// interval and simply calls nothing while OnTimer is empty.

#include <vcl/Component.h>
#include <vcl/Messages.h>

class TTimer : public TComponent {
public:
    // Makes an enabled timer of 1000 milliseconds, owned by AOwner.
    explicit TTimer(TComponent* AOwner);
    ~TTimer() override;

    // Whether the timer runs.
    bool GetEnabled() const { return FEnabled; }
    // Starts or stops the timer.
    void SetEnabled(bool Value);
    // The time between two OnTimer calls, in milliseconds.
    Cardinal GetInterval() const { return FInterval; }
    // Sets the time between two OnTimer calls; 0 stops the timer.
    void SetInterval(Cardinal Value);

    // Called every Interval milliseconds while the timer runs.
    TNotifyEvent OnTimer;

protected:
    // Calls OnTimer; the timer's window calls this on each tick.
    virtual void Timer();

private:
    void UpdateTimer();
    void WndProc(TMessage& Message);

    static constexpr UINT_PTR TimerId = 1;
    static constexpr Cardinal DefaultInterval = 1000;

    HWND FWindowHandle = nullptr;
    Cardinal FInterval = DefaultInterval;
    bool FEnabled = true;
};
