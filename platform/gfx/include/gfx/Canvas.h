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

enum TCanvasStates { csHandleValid, csFontValid, csPenValid, csBrushValid };
using TCanvasState = TSet<TCanvasStates, csBrushValid>;

using TCopyMode = DWORD;
constexpr TCopyMode cmBlackness = BLACKNESS;
constexpr TCopyMode cmDstInvert = DSTINVERT;
constexpr TCopyMode cmMergeCopy = MERGECOPY;
constexpr TCopyMode cmMergePaint = MERGEPAINT;
constexpr TCopyMode cmNotSrcCopy = NOTSRCCOPY;
constexpr TCopyMode cmNotSrcErase = NOTSRCERASE;
constexpr TCopyMode cmPatCopy = PATCOPY;
constexpr TCopyMode cmPatInvert = PATINVERT;
constexpr TCopyMode cmPatPaint = PATPAINT;
constexpr TCopyMode cmSrcAnd = SRCAND;
constexpr TCopyMode cmSrcCopy = SRCCOPY;
constexpr TCopyMode cmSrcErase = SRCERASE;
constexpr TCopyMode cmSrcInvert = SRCINVERT;
constexpr TCopyMode cmSrcPaint = SRCPAINT;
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
    bool HandleAllocated() const { return FHandle != nullptr; }

    TFont* GetFont() const { return FFont.get(); }
    void SetFont(TFont* font) { FFont->Assign(font); }
    TBrush* GetBrush() const { return FBrush.get(); }
    void SetBrush(TBrush* brush) { FBrush->Assign(brush); }
    TPen* GetPen() const { return FPen.get(); }
    void SetPen(TPen* pen) { FPen->Assign(pen); }
    TPoint GetPenPos();
    void SetPenPos(TPoint position) { MoveTo(position.X, position.Y); }
    TCopyMode GetCopyMode() const { return FCopyMode; }
    void SetCopyMode(TCopyMode mode) { FCopyMode = mode; }
    // clNone outside the surface or the clip region.
    TColor GetPixels(Integer x, Integer y);
    void SetPixels(Integer x, Integer y, TColor color);
    TRect GetClipRect();

    void CopyRect(const TRect& dest, TCanvas* canvas, const TRect& source);
    void Draw(Integer x, Integer y, TBitmap* graphic);
    void StretchDraw(const TRect& rect, TBitmap* graphic);
    void DrawFocusRect(const TRect& rect);
    void Ellipse(Integer x1, Integer y1, Integer x2, Integer y2);
    void FillRect(const TRect& rect);
    void FrameRect(const TRect& rect);
    void MoveTo(Integer x, Integer y);
    void LineTo(Integer x, Integer y);
    void Polygon(const std::vector<TPoint>& points);
    void Polyline(const std::vector<TPoint>& points);
    void Rectangle(Integer x1, Integer y1, Integer x2, Integer y2);
    void Rectangle(const TRect& rect) { Rectangle(rect.Left, rect.Top, rect.Right, rect.Bottom); }
    void RoundRect(Integer x1, Integer y1, Integer x2, Integer y2, Integer x3, Integer y3);
    // Draws the text at the point and moves the pen position to its end.
    void TextOut(Integer x, Integer y, const String& text);
    // Draws the text at the point, clipped to the rectangle, which is filled first unless the
    // brush is clear.
    void TextRect(const TRect& rect, Integer x, Integer y, const String& text);
    TSize TextExtent(const String& text);
    Integer TextWidth(const String& text) { return TextExtent(text).cx; }
    Integer TextHeight(const String& text) { return TextExtent(text).cy; }

    // Canvases are used on the kernel's thread only, so locking has nothing to guard.
    void Lock() {}
    void Unlock() {}
    bool TryLock() { return true; }

    // Takes the font, brush and pen out of the context, so their handles are free.
    void Refresh() { DeselectHandles(); }

    TNotifyEvent OnChange;
    TNotifyEvent OnChanging;

protected:
    // Gives the canvas a context when it has none; the default gives none.
    virtual void CreateHandle() {}
    void RequiredState(TCanvasState required);
    void Changing();
    void Changed();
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
