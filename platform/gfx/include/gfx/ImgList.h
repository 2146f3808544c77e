#pragma once
// TImageList: the class library's image list over an image-list handle, with change links
// through which controls that show its images learn of every change.

#include <base/Persistent.h>
#include <gfx/Bitmap.h>
#include <gfx/Canvas.h>
#include <gfx/Color.h>
#include <gfx/ImageList.h>

#include <vector>

class TImageList;
using TCustomImageList = TImageList;

enum TDrawingStyle { dsFocus, dsSelected, dsNormal, dsTransparent };
enum TImageType { itImage, itMask };

// A control's registration with an image list. The list calls Change on every change and sets
// Sender to nullptr when it is destroyed; a link that is destroyed first unregisters itself.
class TChangeLink : public TObject {
public:
    TChangeLink() = default;
    ~TChangeLink() override;

    TImageList* GetSender() const { return FSender; }
    // Virtual so that a link can learn that its list is gone (the list sets nullptr then).
    virtual void SetSender(TImageList* sender) { FSender = sender; }
    // Calls OnChange with the list as Sender.
    virtual void Change();

    TNotifyEvent OnChange;

private:
    TImageList* FSender = nullptr;
};

class TImageList : public TPersistent {
public:
    static constexpr Integer DefaultSize = 16;

    explicit TImageList(Integer width = DefaultSize, Integer height = DefaultSize);
    ~TImageList() override;

    // Copies the images, the size and the drawing settings of another image list.
    void Assign(TPersistent* Source) override;

    HIMAGELIST GetHandle() const { return FHandle; }
    Integer GetWidth() const { return FWidth; }
    Integer GetHeight() const { return FHeight; }
    // Changing the size removes every image.
    void SetWidth(Integer width) { SetSize(width, FHeight); }
    void SetHeight(Integer height) { SetSize(FWidth, height); }
    void SetSize(Integer width, Integer height);
    Integer GetCount() const;
    bool GetMasked() const { return FMasked; }
    // Recreates the list (empty) with or without masks.
    void SetMasked(bool masked);

    // Return the index of the first image added; raise EInvalidOperation when the bitmap cannot
    // be added.
    Integer Add(TBitmap* image, TBitmap* mask);
    Integer AddMasked(TBitmap* image, TColor maskColor);
    // Raise EInvalidOperation for an index out of range.
    void Delete(Integer index);
    void Clear();
    void Replace(Integer index, TBitmap* image, TBitmap* mask);
    // Makes an image the overlay number overlay (0 to 14 here, 1 to 15 in drawing styles).
    bool Overlay(Integer imageIndex, Integer overlay);

    // Draws with DrawingStyle, ImageType, BkColor and BlendColor; a disabled image is drawn
    // greyed, as an embossed shape in the 3-D shadow and highlight colours.
    void Draw(TCanvas* canvas, Integer x, Integer y, Integer index, bool enabled = true);
    void DrawOverlay(TCanvas* canvas, Integer x, Integer y, Integer index, Integer overlay,
                     bool enabled = true);
    // Copies an image into the bitmap, on the background colour (white when there is none).
    void GetBitmap(Integer index, TBitmap* image);

    TColor GetBkColor() const { return FBkColor; }
    void SetBkColor(TColor color);
    // The colour dsFocus and dsSelected blend with; clNone and clDefault mean the highlight
    // colour.
    TColor GetBlendColor() const { return FBlendColor; }
    void SetBlendColor(TColor color);
    TDrawingStyle GetDrawingStyle() const { return FDrawingStyle; }
    void SetDrawingStyle(TDrawingStyle style);
    TImageType GetImageType() const { return FImageType; }
    void SetImageType(TImageType type);

    void RegisterChanges(TChangeLink* link);
    void UnRegisterChanges(TChangeLink* link);

    TNotifyEvent OnChange;

protected:
    // Tells every change link, then OnChange.
    void Change();

private:
    void Recreate();
    void DoDraw(TCanvas* canvas, Integer x, Integer y, Integer index, UINT style, bool enabled);
    void CheckIndex(Integer index) const;

    HIMAGELIST FHandle = nullptr;
    Integer FWidth;
    Integer FHeight;
    bool FMasked = true;
    TColor FBkColor = clNone;
    TColor FBlendColor = clNone;
    TDrawingStyle FDrawingStyle = dsNormal;
    TImageType FImageType = itImage;
    std::vector<TChangeLink*> FLinks;
};
