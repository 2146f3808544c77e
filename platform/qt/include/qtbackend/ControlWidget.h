#pragma once
// A Qt widget that holds one windowed control of the class library and does the hosting work a
// class-library parent would do: it passes the notifications of the control's window back to the
// control (the reflection of WM_NOTIFY and WM_COMMAND), keeps the control as large as the widget,
// and hands the focus on to the control when the widget gets it. The widget sits in a layout,
// sizes, focuses and tabs like any other; the control belongs to it.
//
//   auto* w = new qtbackend::ControlWidget<TMyControl>(parent);
//   w->control()->...
//
// mkTreeViewWidget (qtbackend/mkTreeViewWidget.h) is this widget for the tree-view control.

#include <qtbackend/KernelHostWidget.h>

#include <comctl/CommCtrl.h>

#include <QSize>
#include <functional>
#include <memory>

class TWinControl;

namespace qtbackend {

// The Qt widget that hosts one windowed control; ControlWidget gives it the control's class.
class WinControlWidget : public KernelHostWidget {
    Q_OBJECT

public:
    ~WinControlWidget() override;

    // The control; it lives as long as the widget.
    TWinControl* Control() const { return FControl; }
    // The control's size when it was made, as the widget's preferred size; the layout decides.
    QSize sizeHint() const override;
    // Room for the scroll bars and a little between them.
    QSize minimumSizeHint() const override;

protected:
    // Takes the control over and places it in the widget's kernel window. The control must have
    // no parent control of its own.
    WinControlWidget(std::unique_ptr<TWinControl> control, QWidget* parent);

private:
    bool HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result);

    TWinControl* FControl = nullptr;
    QSize FPreferredSize;
};

// The widget for a control class: made with `new TControl(nullptr)`, reachable as that class.
template <class TControl> class ControlWidget : public WinControlWidget {
public:
    // Makes the control and the widget that hosts it.
    explicit ControlWidget(QWidget* parent = nullptr)
        : WinControlWidget(std::make_unique<TControl>(nullptr), parent) {}

    // The control, as its own class.
    TControl* control() const { return static_cast<TControl*>(Control()); }
};

} // namespace qtbackend
