/*
 * Describes the line a canvas draws with: a new pen is black, solid, one unit wide and in pmCopy
 * mode. The setters go with the change report of TGraphicsObject, which takes the old handle
 * through DetachHandle. GetHandle then supplies a handle for the current properties, so a handle
 * should not be kept across a change.
 */
#pragma once
// TPen: the pen of a canvas — colour, width, dash style and mix mode.

#include <gfx/Color.h>
#include <gfx/Gdi.h>
#include <gfx/GraphicsObject.h>

enum TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };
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

    HPEN GetHandle();
    TColor GetColor() const { return FColor; }
    void SetColor(TColor color);
    Integer GetWidth() const { return FWidth; }
    void SetWidth(Integer width);
    TPenStyle GetStyle() const { return FStyle; }
    void SetStyle(TPenStyle style);
    TPenMode GetMode() const { return FMode; }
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
