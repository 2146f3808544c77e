// TCanvas: lazy selection of the font, brush and pen into the device context.

#include <gfx/Bitmap.h>
#include <gfx/Canvas.h>

#include <base/Exceptions.h>

namespace {
// Draws through a device context that is obtained, and given its font, pen and brush, when an
// operation first needs them. FState records what is currently selected: RequiredState adds what
// is missing, and the change handlers of the three tools take their flag away so that the next
// operation selects the tool again. Drawing methods run Changing, then RequiredState, then the GDI
// call, then Changed. Queries and MoveTo skip the two notifications.
constexpr char SNoCanvasHandle[] = "Canvas does not allow drawing";
}

TCanvas::TCanvas() {
    // The handlers capture this, so they depend on the canvas staying at the same address for as
    // long as the tools can notify it.
    FFont->OnChange = [this](TObject*) { FontChanged(); };
    FBrush->OnChange = [this](TObject*) { BrushChanged(); };
    FPen->OnChange = [this](TObject*) { PenChanged(); };
}

TCanvas::~TCanvas() {
    // Takes the canvas's tools out of the context before the canvas goes away.
    SetHandle(nullptr);
}

HDC TCanvas::GetHandle() {
    RequiredState({csHandleValid});
    return FHandle;
}

void TCanvas::SetHandle(HDC dc) {
    if (FHandle == dc)
        return;
    // Has to happen while FHandle is still the old context. The new one starts with none of the
    // tools marked as selected, so they are selected again on demand.
    if (FHandle)
        DeselectHandles();
    FHandle = dc;
    FState = dc ? TCanvasState{csHandleValid} : TCanvasState{};
}

// Puts stock objects in place of the canvas's own, as GDI objects should not be deleted while a
// context has them selected. The handle and its flag stay.
void TCanvas::DeselectHandles() {
    if (!FHandle)
        return;
    if (FState.Contains(csFontValid))
        SelectObject(FHandle, GetStockObject(SYSTEM_FONT));
    if (FState.Contains(csPenValid))
        SelectObject(FHandle, GetStockObject(BLACK_PEN));
    if (FState.Contains(csBrushValid))
        SelectObject(FHandle, GetStockObject(WHITE_BRUSH));
    FState -= TCanvasState{csFontValid, csPenValid, csBrushValid};
}

void TCanvas::RequiredState(TCanvasState required) {
    // Worked out once, before the handle is created. The tool flags are set below after the handle
    // exists and are cleared when it changes, so a missing handle goes with missing tools.
    const TCanvasState needed = required - FState;
    if (needed.empty())
        return;
    if (needed.Contains(csHandleValid)) {
        // CreateHandle has to leave FHandle set; if it is still null, the operation ends with an
        // exception before any tool is touched.
        CreateHandle();
        if (!FHandle)
            throw EInvalidOperation(SNoCanvasHandle);
        FState.Include(csHandleValid);
    }
    if (needed.Contains(csFontValid)) {
        SelectObject(FHandle, FFont->GetHandle());
        SetTextColor(FHandle, ColorToRGB(FFont->GetColor()));
        FState.Include(csFontValid);
    }
    if (needed.Contains(csPenValid)) {
        SelectObject(FHandle, FPen->GetHandle());
        SetROP2(FHandle, FPen->Rop2());
        FState.Include(csPenValid);
    }
    if (needed.Contains(csBrushValid)) {
        SelectObject(FHandle, FBrush->GetHandle());
        SetBkColor(FHandle, ColorToRGB(FBrush->GetColor()));
        // A solid brush fills behind text and in the gaps of styled lines; with other styles what
        // is underneath stays visible. This is why text and line methods ask for the brush as
        // well.
        SetBkMode(FHandle, FBrush->GetStyle() == bsSolid ? OPAQUE : TRANSPARENT);
        FState.Include(csBrushValid);
    }
}

// Nothing is selected again here, so several changes in a row cost one selection at the next use.
// The stock font goes in first to free the old one. The pen and brush handlers work the same way.
void TCanvas::FontChanged() {
    if (FHandle && FState.Contains(csFontValid)) {
        SelectObject(FHandle, GetStockObject(SYSTEM_FONT));
        FState.Exclude(csFontValid);
    }
}
void TCanvas::PenChanged() {
    if (FHandle && FState.Contains(csPenValid)) {
        SelectObject(FHandle, GetStockObject(BLACK_PEN));
        FState.Exclude(csPenValid);
    }
}
void TCanvas::BrushChanged() {
    if (FHandle && FState.Contains(csBrushValid)) {
        SelectObject(FHandle, GetStockObject(WHITE_BRUSH));
        FState.Exclude(csBrushValid);
    }
}

// Runs before RequiredState in the drawing methods, so a handler that replaces the handle or
// alters a tool is still taken into account.
void TCanvas::Changing() {
    if (OnChanging)
        OnChanging(this);
}
void TCanvas::Changed() {
    if (OnChange)
        OnChange(this);
}

TPoint TCanvas::GetPenPos() {
    RequiredState({csHandleValid});
    POINT p;
    GetCurrentPositionEx(FHandle, &p);
    return p;
}

TColor TCanvas::GetPixels(Integer x, Integer y) {
    RequiredState({csHandleValid});
    const COLORREF c = GetPixel(FHandle, x, y);
    // GDI reports CLR_INVALID for a point outside the clipping region.
    return c == CLR_INVALID ? clNone : static_cast<TColor>(c);
}

void TCanvas::SetPixels(Integer x, Integer y, TColor color) {
    Changing();
    RequiredState({csHandleValid, csPenValid});
    SetPixel(FHandle, x, y, ColorToRGB(color));
    Changed();
}

TRect TCanvas::GetClipRect() {
    RequiredState({csHandleValid});
    RECT r;
    GetClipBox(FHandle, &r);
    return r;
}

void TCanvas::CopyRect(const TRect& dest, TCanvas* canvas, const TRect& source) {
    Changing();
    // The font and brush are needed for their colours: a monochrome source is copied to a colour
    // surface using the destination's text and background colours. In the other direction the
    // source's background colour decides which pixels turn white, hence the brush on the other
    // canvas.
    RequiredState({csHandleValid, csFontValid, csBrushValid});
    canvas->RequiredState({csHandleValid, csBrushValid});
    StretchBlt(FHandle, dest.Left, dest.Top, dest.Width(), dest.Height(), canvas->FHandle,
               source.Left, source.Top, source.Width(), source.Height(), FCopyMode);
    Changed();
}

void TCanvas::Draw(Integer x, Integer y, TBitmap* graphic) {
    if (!graphic || graphic->Empty())
        return;
    // Passes on the graphic's own size, so nothing is scaled: 32 x 16 at (10, 20) fills the
    // rectangle 10, 20, 42, 36.
    StretchDraw(Bounds(x, y, graphic->GetWidth(), graphic->GetHeight()), graphic);
}

void TCanvas::StretchDraw(const TRect& rect, TBitmap* graphic) {
    if (!graphic || graphic->Empty())
        return;
    Changing();
    RequiredState({csHandleValid});
    graphic->Draw(this, rect);
    Changed();
}

// GDI draws this with XOR, so a second call with the same rectangle removes it.
void TCanvas::DrawFocusRect(const TRect& rect) {
    Changing();
    RequiredState({csHandleValid, csBrushValid});
    ::DrawFocusRect(FHandle, &rect);
    Changed();
}

void TCanvas::Ellipse(Integer x1, Integer y1, Integer x2, Integer y2) {
    Changing();
    RequiredState({csHandleValid, csPenValid, csBrushValid});
    ::Ellipse(FHandle, x1, y1, x2, y2);
    Changed();
}

void TCanvas::FillRect(const TRect& rect) {
    Changing();
    RequiredState({csHandleValid, csBrushValid});
    ::FillRect(FHandle, &rect, FBrush->GetHandle());
    Changed();
}

void TCanvas::FrameRect(const TRect& rect) {
    Changing();
    RequiredState({csHandleValid, csBrushValid});
    ::FrameRect(FHandle, &rect, FBrush->GetHandle());
    Changed();
}

void TCanvas::MoveTo(Integer x, Integer y) {
    RequiredState({csHandleValid});
    MoveToEx(FHandle, x, y, nullptr);
}

void TCanvas::LineTo(Integer x, Integer y) {
    Changing();
    // The brush supplies the background colour and mode for the gaps of a dashed pen.
    RequiredState({csHandleValid, csPenValid, csBrushValid});
    ::LineTo(FHandle, x, y);
    Changed();
}

void TCanvas::Polygon(const std::vector<TPoint>& points) {
    Changing();
    RequiredState({csHandleValid, csPenValid, csBrushValid});
    ::Polygon(FHandle, points.data(), static_cast<int>(points.size()));
    Changed();
}

void TCanvas::Polyline(const std::vector<TPoint>& points) {
    Changing();
    RequiredState({csHandleValid, csPenValid, csBrushValid});
    ::Polyline(FHandle, points.data(), static_cast<int>(points.size()));
    Changed();
}

void TCanvas::Rectangle(Integer x1, Integer y1, Integer x2, Integer y2) {
    Changing();
    RequiredState({csHandleValid, csPenValid, csBrushValid});
    ::Rectangle(FHandle, x1, y1, x2, y2);
    Changed();
}

void TCanvas::RoundRect(Integer x1, Integer y1, Integer x2, Integer y2, Integer x3, Integer y3) {
    Changing();
    RequiredState({csHandleValid, csPenValid, csBrushValid});
    ::RoundRect(FHandle, x1, y1, x2, y2, x3, y3);
    Changed();
}

void TCanvas::TextOut(Integer x, Integer y, const String& text) {
    Changing();
    RequiredState({csHandleValid, csFontValid, csBrushValid});
    ::TextOut(FHandle, x, y, text.data(), static_cast<int>(text.size()));
    // Leaves the pen position at the end of the text: at x = 10 a text 40 wide moves it to 50.
    MoveToEx(FHandle, x + TextWidth(text), y, nullptr);
    Changed();
}

void TCanvas::TextRect(const TRect& rect, Integer x, Integer y, const String& text) {
    Changing();
    RequiredState({csHandleValid, csFontValid, csBrushValid});
    UINT options = ETO_CLIPPED;
    // With a clear brush the rectangle keeps its old content behind the text; otherwise it is
    // filled with the background colour first.
    if (FBrush->GetStyle() != bsClear)
        options |= ETO_OPAQUE;
    ExtTextOut(FHandle, x, y, options, &rect, text.data(), static_cast<UINT>(text.size()), nullptr);
    Changed();
}

TSize TCanvas::TextExtent(const String& text) {
    RequiredState({csHandleValid, csFontValid});
    SIZE size;
    GetTextExtentPoint32(FHandle, text.data(), static_cast<int>(text.size()), &size);
    return size;
}
