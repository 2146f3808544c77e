#pragma once
// TBrush: the brush of a canvas — a solid colour, a hatch, or nothing (bsClear).

#include <gfx/Color.h>
#include <gfx/Gdi.h>
#include <gfx/GraphicsObject.h>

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

    HBRUSH GetHandle();
    TColor GetColor() const { return FColor; }
    // Choosing a colour while the style is bsClear makes the brush solid, as in the class library.
    void SetColor(TColor color);
    TBrushStyle GetStyle() const { return FStyle; }
    void SetStyle(TBrushStyle style);

protected:
    HGDIOBJ DetachHandle() override;

private:
    TColor FColor = clWhite;
    TBrushStyle FStyle = bsSolid;
    HBRUSH FHandle = nullptr;
};
