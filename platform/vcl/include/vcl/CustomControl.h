#pragma once
// TCustomControl: a windowed control that paints itself on a canvas in Paint.

#include <vcl/ControlCanvas.h>
#include <vcl/WinControl.h>

class TCustomControl : public TWinControl {
public:
    // Makes the control, owned by AOwner, with its canvas.
    explicit TCustomControl(TComponent* AOwner);
    ~TCustomControl() override;

    // The canvas Paint draws on.
    TCanvas* GetCanvas() const { return FCanvas.get(); }
    // Hands WM_PAINT to Paint, and every other message to the windowed control.
    void Dispatch(TMessage& Message) override;

protected:
    // Draws the control on Canvas, which is the paint context of the window while it runs.
    virtual void Paint() {}

private:
    void WMPaint(TMessage& Message);

    std::unique_ptr<TControlCanvas> FCanvas;
};
