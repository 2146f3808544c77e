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
    explicit TTimer(TComponent* AOwner);
    ~TTimer() override;

    bool GetEnabled() const { return FEnabled; }
    void SetEnabled(bool Value);
    Cardinal GetInterval() const { return FInterval; }
    void SetInterval(Cardinal Value);

    TNotifyEvent OnTimer;

protected:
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
