// Painting on a control's canvas: in Paint when the window paints, and through a control canvas
// between paints.

#include "VclFixture.h"

#include <vcl/CustomControl.h>

#include <gfx/Gdi.h>

using namespace vcltest;

namespace {

// Fills its whole client area with one color and counts its paints, so a pixel shows what was
// painted and the counter shows that Paint ran.
class TFilledControl : public TCustomControl {
public:
    using TCustomControl::TCustomControl;
    TColor Fill = clRed;
    int Paints = 0;

protected:
    void Paint() override {
        ++Paints;
        GetCanvas()->GetBrush()->SetColor(Fill);
        GetCanvas()->FillRect(GetClientRect());
    }
};

// Reads what is on the window now, in client coordinates, and does not cause a paint.
COLORREF PixelOf(HWND hwnd, TPoint p) {
    HDC dc = GetDC(hwnd);
    const COLORREF c = GetPixel(dc, p.X, p.Y);
    ReleaseDC(hwnd, dc);
    return c;
}

class PaintingTest : public VclTest {};

TEST_F(PaintingTest, CustomControlPaintsOnItsCanvasWhenItsWindowPaints) {
    auto* control = new TFilledControl(Form);
    control->SetBounds(10, 10, 40, 30);
    control->SetParent(Form);

    // Repaint paints before it returns, so the pixel can be read right after it.
    control->Repaint();

    // A lower bound, because the number of paints is not fixed.
    EXPECT_GE(control->Paints, 1);
    EXPECT_EQ(PixelOf(control->GetHandle(), {20, 15}), ColorToRGB(clRed));
    EXPECT_FALSE(control->GetCanvas()->HandleAllocated())
        << "the paint context is not kept after the paint";
}

// Drawing in the click handler makes the canvas get a device context by itself. It still holds the
// context inside the handler and has given it back once the input calls return, while the drawn
// pixels stay on the window.
TEST_F(PaintingTest, ControlCanvasDrawsOnTheWindowAndGivesItsContextBackAfterTheMessage) {
    TSpyControl* control = NewControl(10, 10, 40, 30);
    TControlCanvas canvas;
    canvas.SetControl(control);
    bool heldDuringMessage = false;
    control->OnClick = [&](TObject*) {
        canvas.GetBrush()->SetColor(clBlue);
        canvas.FillRect(Rect(0, 0, 10, 10));
        // Must be noted here, as the context is gone by the time the test could ask.
        heldDuringMessage = canvas.HandleAllocated();
    };

    const POINT p = FormPoint(control, {5, 5});
    kernel::InputMouseButton(Form->GetHandle(), p, kernel::MouseButton::Left, true, {});
    kernel::InputMouseButton(Form->GetHandle(), p, kernel::MouseButton::Left, false, {});

    EXPECT_TRUE(heldDuringMessage);
    EXPECT_FALSE(canvas.HandleAllocated());
    EXPECT_EQ(PixelOf(control->GetHandle(), {5, 5}), ColorToRGB(clBlue));
}

} // namespace

namespace {

TEST_F(PaintingTest, AWindowedControlErasesItsBackgroundWithItsColor) {
    // A control that paints nothing of its own shows its Color, and a new Color after a repaint.
    auto* control = new TCustomControl(Form);
    control->SetBounds(10, 10, 40, 30);
    control->SetParent(Form);
    for (const TColor color : {clYellow, clTeal}) {
        control->SetColor(color);
        // The background is read only after a repaint, which makes the window erase itself with
        // the new color.
        control->Repaint();
        EXPECT_EQ(PixelOf(control->GetHandle(), {20, 15}), ColorToRGB(color));
    }
}

} // namespace
