#include <qtbackend/ControlWidget.h>

#include "KernelAccessible.h"
#include "ParentFontLink.h"
#include <qtbackend/ScreenScale.h>

#include <vcl/Messages.h>
#include <vcl/WinControl.h>

#include <QSizePolicy>

namespace qtbackend {

WinControlWidget::WinControlWidget(std::unique_ptr<TWinControl> control, QWidget* parent)
    : KernelHostWidget(parent) {
    InstallKernelAccessibility();
    FControl = control.release();
    // The control's default size is meant for a plain screen; as a hint it counts in Qt's
    // device-independent pixels, so the widget asks for the same room at any pixel ratio.
    FPreferredSize = QSize(FControl->GetWidth(), FControl->GetHeight());
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    OnMessage = [this](UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
        return HandleMessage(msg, wParam, lParam, result);
    };
    FControl->SetParentWindow(Handle());
    FControl->SetBounds(0, 0, width(), height());
    FControl->SetVisible(true);
    LinkParentFont(this, FControl);
}

WinControlWidget::~WinControlWidget() {
    // The control's window lives in the widget's; it goes first, and nothing it sends on its way
    // reaches this half-destroyed widget.
    OnMessage = nullptr;
    delete FControl;
    FControl = nullptr;
}

QSize WinControlWidget::sizeHint() const {
    return FPreferredSize;
}

QSize WinControlWidget::minimumSizeHint() const {
    // Room for the scroll bars and a little of what lies between them.
    const int bar = FromKernel(GetSystemMetrics(SM_CXVSCROLL));
    return QSize(3 * bar, 3 * bar);
}

bool WinControlWidget::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    switch (msg) {
    case WM_NOTIFY:
    case WM_COMMAND: {
        const HWND from = msg == WM_NOTIFY ? reinterpret_cast<const NMHDR*>(lParam)->hwndFrom
                                           : reinterpret_cast<HWND>(lParam);
        TMessage message{msg, wParam, lParam, 0};
        if (!DoControlMsg(from, message)) {
            return false;
        }
        result = message.Result;
        return true;
    }
    case WM_SIZE:
        FControl->SetBounds(0, 0, LOWORD(lParam), HIWORD(lParam));
        return false;
    case WM_SYSCOLORCHANGE:
        // The control learns of new system colours as a control on a form does from its form.
        if (FControl->HandleAllocated()) {
            SendMessage(FControl->GetHandle(), WM_SYSCOLORCHANGE, wParam, lParam);
        }
        return false;
    case WM_SETFOCUS:
        // Focus that reaches the widget (a click, Tab, setFocus) belongs to the control.
        if (FControl->HandleAllocated() && IsWindowEnabled(FControl->GetHandle())) {
            SetFocus(FControl->GetHandle());
        }
        return false;
    default:
        return false;
    }
}

} // namespace qtbackend
