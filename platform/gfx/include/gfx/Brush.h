#pragma once
// TBrush: the brush of a canvas — a solid colour, a hatch, or nothing (bsClear).

#include <gfx/Color.h>
#include <gfx/Gdi.h>
#include <gfx/GraphicsObject.h>

// What a brush fills with: a solid colour, nothing, or one of the hatches.
enum TBrushStyle {
    bsSolid,
    bsClear,
    bsHorizontal,
    bsVertical,
    bsFDiagonal,
    bsBDiagonal,
    bsCross,
    bsDiagCross
};

class TBrush : public TGraphicsObject {
public:
    TBrush() = default;
    ~TBrush() override;

    void Assign(TPersistent* Source) override;

    // The brush's drawing object, made on first use.
    HBRUSH GetHandle();
    // The colour of the brush.
    TColor GetColor() const { return FColor; }
    // Choosing a colour while the style is bsClear makes the brush solid, as in the class library.
    void SetColor(TColor color);
    // The style of the brush.
    TBrushStyle GetStyle() const { return FStyle; }
    // Sets the style of the brush.
    void SetStyle(TBrushStyle style);

protected:
    HGDIOBJ DetachHandle() override;

private:
    TColor FColor = clWhite;
    TBrushStyle FStyle = bsSolid;
    HBRUSH FHandle = nullptr;
};
