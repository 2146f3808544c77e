#pragma once
// TCanvas: drawing with a font, a brush and a pen on a device context. The canvas selects its
// objects into the context only when an operation needs them, and takes them out again when they
// change, so a changed font or brush is never drawn with a stale handle.

#include <base/Persistent.h>
#include <base/Set.h>
#include <gfx/Brush.h>
#include <gfx/Font.h>
#include <gfx/Pen.h>

#include <memory>
#include <vector>

class TBitmap;

// What a canvas has selected into its context.
enum TCanvasStates { csHandleValid, csFontValid, csPenValid, csBrushValid };
// The set of what a canvas has selected into its context.
using TCanvasState = TSet<TCanvasStates, csBrushValid>;

// The raster operation with which CopyRect combines source and destination.
using TCopyMode = DWORD;
// Fill with black.
constexpr TCopyMode cmBlackness = BLACKNESS;
// Invert the destination.
constexpr TCopyMode cmDstInvert = DSTINVERT;
// The source AND the brush.
constexpr TCopyMode cmMergeCopy = MERGECOPY;
// The inverted source OR the destination.
constexpr TCopyMode cmMergePaint = MERGEPAINT;
// The inverted source.
constexpr TCopyMode cmNotSrcCopy = NOTSRCCOPY;
// The inverse of source OR destination.
constexpr TCopyMode cmNotSrcErase = NOTSRCERASE;
// The brush.
constexpr TCopyMode cmPatCopy = PATCOPY;
// The brush XOR the destination.
constexpr TCopyMode cmPatInvert = PATINVERT;
// The brush OR the inverted source OR the destination.
constexpr TCopyMode cmPatPaint = PATPAINT;
// The source AND the destination.
constexpr TCopyMode cmSrcAnd = SRCAND;
// The source as it is.
constexpr TCopyMode cmSrcCopy = SRCCOPY;
// The source AND the inverted destination.
constexpr TCopyMode cmSrcErase = SRCERASE;
// The source XOR the destination.
constexpr TCopyMode cmSrcInvert = SRCINVERT;
// The source OR the destination.
constexpr TCopyMode cmSrcPaint = SRCPAINT;
// Fill with white.
constexpr TCopyMode cmWhiteness = WHITENESS;

class TCanvas : public TPersistent {
public:
    TCanvas();
    ~TCanvas() override;

    // The device context; a canvas that has none asks CreateHandle for one and raises
    // EInvalidOperation when it still has none.
    HDC GetHandle();
    // Takes the canvas's objects out of the old context and uses the new one (nullptr: none).
    // The context stays the caller's.
    void SetHandle(HDC dc);
    // Whether the canvas has a device context.
    bool HandleAllocated() const { return FHandle != nullptr; }

    // The font text is drawn with.
    TFont* GetFont() const { return FFont.get(); }
    // Copies a font into the canvas's font.
    void SetFont(TFont* font) { FFont->Assign(font); }
    // The brush shapes are filled with.
    TBrush* GetBrush() const { return FBrush.get(); }
    // Copies a brush into the canvas's brush.
    void SetBrush(TBrush* brush) { FBrush->Assign(brush); }
    // The pen lines are drawn with.
    TPen* GetPen() const { return FPen.get(); }
    // Copies a pen into the canvas's pen.
    void SetPen(TPen* pen) { FPen->Assign(pen); }
    // Where LineTo draws from.
    TPoint GetPenPos();
    // Moves the pen without drawing.
    void SetPenPos(TPoint position) { MoveTo(position.X, position.Y); }
    // How CopyRect combines source and destination.
    TCopyMode GetCopyMode() const { return FCopyMode; }
    // Sets how CopyRect combines source and destination.
    void SetCopyMode(TCopyMode mode) { FCopyMode = mode; }
    // clNone outside the surface or the clip region.
    TColor GetPixels(Integer x, Integer y);
    void SetPixels(Integer x, Integer y, TColor color);
    // The bounds of the clip region in logical coordinates.
    TRect GetClipRect();

    // Copies the source rectangle of canvas into dest, stretching it and combining by CopyMode.
    void CopyRect(const TRect& dest, TCanvas* canvas, const TRect& source);
    // Draws the bitmap with its top-left corner at x, y.
    void Draw(Integer x, Integer y, TBitmap* graphic);
    // Draws the bitmap stretched into the rectangle.
    void StretchDraw(const TRect& rect, TBitmap* graphic);
    // Draws the dotted focus rectangle by XOR; drawing it again removes it.
    void DrawFocusRect(const TRect& rect);
    // Draws an ellipse in the bounding box with the pen, filled with the brush.
    void Ellipse(Integer x1, Integer y1, Integer x2, Integer y2);
    // Fills the rectangle with the brush.
    void FillRect(const TRect& rect);
    // Draws the rectangle's frame, one pixel wide, with the brush.
    void FrameRect(const TRect& rect);
    // Moves the pen to x, y without drawing.
    void MoveTo(Integer x, Integer y);
    // Draws a line with the pen from the pen position to x, y (which is left out).
    void LineTo(Integer x, Integer y);
    // Draws a closed polygon with the pen, filled with the brush.
    void Polygon(const std::vector<TPoint>& points);
    // Draws connected lines through the points with the pen.
    void Polyline(const std::vector<TPoint>& points);
    // Draws a rectangle with the pen, filled with the brush.
    void Rectangle(Integer x1, Integer y1, Integer x2, Integer y2);
    // Rectangle of a TRect.
    void Rectangle(const TRect& rect) { Rectangle(rect.Left, rect.Top, rect.Right, rect.Bottom); }
    // Draws a rectangle with corners rounded by ellipses of x3 by y3.
    void RoundRect(Integer x1, Integer y1, Integer x2, Integer y2, Integer x3, Integer y3);
    // Draws the text at the point and moves the pen position to its end.
    void TextOut(Integer x, Integer y, const String& text);
    // Draws the text at the point, clipped to the rectangle, which is filled first unless the
    // brush is clear.
    void TextRect(const TRect& rect, Integer x, Integer y, const String& text);
    // The width and height of the text in the canvas's font.
    TSize TextExtent(const String& text);
    // The width of the text in the canvas's font.
    Integer TextWidth(const String& text) { return TextExtent(text).cx; }
    // The height of the text in the canvas's font.
    Integer TextHeight(const String& text) { return TextExtent(text).cy; }

    // Canvases are used on the kernel's thread only, so locking has nothing to guard.
    void Lock() {}
    // Does nothing; see Lock.
    void Unlock() {}
    // Always succeeds; see Lock.
    bool TryLock() { return true; }

    // Takes the font, brush and pen out of the context, so their handles are free.
    void Refresh() { DeselectHandles(); }

    // Called after every drawing operation.
    TNotifyEvent OnChange;
    // Called before every drawing operation.
    TNotifyEvent OnChanging;

protected:
    // Gives the canvas a context when it has none; the default gives none.
    virtual void CreateHandle() {}
    // Selects what the next operation needs (context, font, pen, brush) into the context.
    void RequiredState(TCanvasState required);
    // Calls OnChanging.
    void Changing();
    // Calls OnChange.
    void Changed();
    // Takes the font, brush and pen out of the context.
    void DeselectHandles();

private:
    void FontChanged();
    void PenChanged();
    void BrushChanged();

    HDC FHandle = nullptr;
    TCanvasState FState;
    std::unique_ptr<TFont> FFont = std::make_unique<TFont>();
    std::unique_ptr<TBrush> FBrush = std::make_unique<TBrush>();
    std::unique_ptr<TPen> FPen = std::make_unique<TPen>();
    TPoint FPenPos;
    TCopyMode FCopyMode = cmSrcCopy;
};
