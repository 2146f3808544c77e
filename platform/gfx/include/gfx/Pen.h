#pragma once
// TPen: the pen of a canvas — colour, width, dash style and mix mode.

#include <gfx/Color.h>
#include <gfx/Gdi.h>
#include <gfx/GraphicsObject.h>

// How a pen draws lines: solid, dashed, dotted, not at all, or inside the shape's frame.
enum TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };
// How a pen's colour mixes with what is on the screen (the R2_* mix modes).
enum TPenMode {
    pmBlack,
    pmWhite,
    pmNop,
    pmNot,
    pmCopy,
    pmNotCopy,
    pmMergePenNot,
    pmMaskPenNot,
    pmMergeNotPen,
    pmMaskNotPen,
    pmMerge,
    pmNotMerge,
    pmMask,
    pmNotMask,
    pmXor,
    pmNotXor
};

class TPen : public TGraphicsObject {
public:
    TPen() = default;
    ~TPen() override;

    void Assign(TPersistent* Source) override;

    // The pen's drawing object, made on first use.
    HPEN GetHandle();
    // The colour of the pen.
    TColor GetColor() const { return FColor; }
    // Sets the colour of the pen.
    void SetColor(TColor color);
    // The width of the pen in pixels.
    Integer GetWidth() const { return FWidth; }
    // Sets the width of the pen in pixels.
    void SetWidth(Integer width);
    // The dash style of the pen.
    TPenStyle GetStyle() const { return FStyle; }
    // Sets the dash style of the pen.
    void SetStyle(TPenStyle style);
    // The mix mode of the pen.
    TPenMode GetMode() const { return FMode; }
    // Sets the mix mode of the pen.
    void SetMode(TPenMode mode);
    // The mix mode (R2_*) the canvas sets for Mode.
    int Rop2() const;

protected:
    HGDIOBJ DetachHandle() override;

private:
    TColor FColor = clBlack;
    Integer FWidth = 1;
    TPenStyle FStyle = psSolid;
    TPenMode FMode = pmCopy;
    // Null while no handle exists, as at construction.
    HPEN FHandle = nullptr;
};
