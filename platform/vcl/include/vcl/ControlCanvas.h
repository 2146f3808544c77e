#pragma once
// TControlCanvas: a canvas that draws on a control. Its device context is taken from the
// control's window when a drawing operation first needs one (GetDC; a control without a window
// of its own draws on its parent's window, moved and clipped to its bounds) and released again
// when the message during which it was taken has been handled, or when the window goes.

#include <vcl/Control.h>

#include <gfx/Canvas.h>

class TControlCanvas : public TCanvas {
public:
    TControlCanvas() = default;
    ~TControlCanvas() override;

    // The control the canvas draws on; nil for none.
    TControl* GetControl() const { return FControl; }
    // Makes the canvas draw on another control, releasing the device context it holds.
    void SetControl(TControl* AControl);
    // Releases the device context taken from the window, if the canvas holds one.
    void FreeHandle();

protected:
    // Takes the device context from the control's window.
    void CreateHandle() override;

private:
    TControl* FControl = nullptr;
    HWND FWindowHandle = nullptr;
    HDC FDeviceContext = nullptr;
};

// Releases the device contexts that control canvases took: all of them, or those of one control.
void FreeDeviceContexts(TControl* Control = nullptr);
