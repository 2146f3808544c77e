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
// The image list of the class library's custom controls: TImageList itself.
using TCustomImageList = TImageList;

// How an image is drawn: blended as focused or selected, normally, or transparently.
enum TDrawingStyle { dsFocus, dsSelected, dsNormal, dsTransparent };
// What Draw draws: the image or its mask.
enum TImageType { itImage, itMask };

// A control's registration with an image list. The list calls Change on every change and sets
// Sender to nullptr when it is destroyed; a link that is destroyed first unregisters itself.
class TChangeLink : public TObject {
public:
    TChangeLink() = default;
    ~TChangeLink() override;

    // The list the link is registered with; nil when there is none.
    TImageList* GetSender() const { return FSender; }
    // Virtual so that a link can learn that its list is gone (the list sets nullptr then).
    virtual void SetSender(TImageList* sender) { FSender = sender; }
    // Calls OnChange with the list as Sender.
    virtual void Change();

    // Called on every change of the list.
    TNotifyEvent OnChange;

private:
    TImageList* FSender = nullptr;
};

class TImageList : public TPersistent {
public:
    // The width and height of the images of a new list.
    static constexpr Integer DefaultSize = 16;

    // Makes an empty, masked list of images of that size.
    explicit TImageList(Integer width = DefaultSize, Integer height = DefaultSize);
    ~TImageList() override;

    // Copies the images, the size and the drawing settings of another image list.
    void Assign(TPersistent* Source) override;

    // The list's handle.
    HIMAGELIST GetHandle() const { return FHandle; }
    // The width of the images.
    Integer GetWidth() const { return FWidth; }
    // The height of the images.
    Integer GetHeight() const { return FHeight; }
    // Changing the size removes every image.
    void SetWidth(Integer width) { SetSize(width, FHeight); }
    // Sets the height of the images, which removes every image.
    void SetHeight(Integer height) { SetSize(FWidth, height); }
    // Sets the size of the images, which removes every image.
    void SetSize(Integer width, Integer height);
    // The number of images.
    Integer GetCount() const;
    // Whether the images have masks.
    bool GetMasked() const { return FMasked; }
    // Recreates the list (empty) with or without masks.
    void SetMasked(bool masked);

    // Return the index of the first image added; raise EInvalidOperation when the bitmap cannot
    // be added.
    Integer Add(TBitmap* image, TBitmap* mask);
    // Add, with a mask made of the pixels of maskColor.
    Integer AddMasked(TBitmap* image, TColor maskColor);
    // Raise EInvalidOperation for an index out of range.
    void Delete(Integer index);
    // Removes every image.
    void Clear();
    // Replaces the image at index, and its mask.
    void Replace(Integer index, TBitmap* image, TBitmap* mask);
    // Makes an image the overlay number overlay (0 to 14 here, 1 to 15 in drawing styles).
    bool Overlay(Integer imageIndex, Integer overlay);

    // Draws with DrawingStyle, ImageType, BkColor and BlendColor; a disabled image is drawn
    // greyed, as an embossed shape in the 3-D shadow and highlight colours.
    void Draw(TCanvas* canvas, Integer x, Integer y, Integer index, bool enabled = true);
    // Draw, with the overlay image number overlay on top.
    void DrawOverlay(TCanvas* canvas, Integer x, Integer y, Integer index, Integer overlay,
                     bool enabled = true);
    // Copies an image into the bitmap, on the background colour (white when there is none).
    void GetBitmap(Integer index, TBitmap* image);

    // The colour that fills transparent pixels in dsNormal drawing; clNone for none.
    TColor GetBkColor() const { return FBkColor; }
    // Sets that colour.
    void SetBkColor(TColor color);
    // The colour dsFocus and dsSelected blend with; clNone and clDefault mean the highlight
    // colour.
    TColor GetBlendColor() const { return FBlendColor; }
    void SetBlendColor(TColor color);
    // How Draw draws.
    TDrawingStyle GetDrawingStyle() const { return FDrawingStyle; }
    // Sets how Draw draws.
    void SetDrawingStyle(TDrawingStyle style);
    // Whether Draw draws the image or the mask.
    TImageType GetImageType() const { return FImageType; }
    // Sets whether Draw draws the image or the mask.
    void SetImageType(TImageType type);

    // Tells a link of every change from now on.
    void RegisterChanges(TChangeLink* link);
    // Stops telling a link.
    void UnRegisterChanges(TChangeLink* link);

    // Called on every change of the list, after the links.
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
