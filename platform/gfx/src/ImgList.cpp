// TImageList and its change links.

#include <gfx/ImgList.h>

#include "ImageListInternal.h"

#include <base/Exceptions.h>

#include <algorithm>

namespace {
// Wraps an image list handle in an object that holds size, masking, colours and drawing style as
// fields and tells registered links about changes. Changing methods hand the work to the
// ImageList_ functions and then call Change; where input is refused they throw EInvalidOperation.
// A list and its links point at each other, and RegisterChanges, UnRegisterChanges and both
// destructors keep the two ends in step. Recreate swaps in a new, empty list, so its callers lose
// their images unless they add them again. Drawing on a canvas goes through DoDraw.
constexpr char SInvalidImageSize[] = "Invalid image size";
constexpr char SImageIndexError[] = "Invalid ImageList Index";
constexpr char SAddImageError[] = "Failed to add image to the image list";
constexpr char SReplaceImageError[] = "Failed to replace image";

// clNone and clDefault are picked out before ColorToRGB because the drawing calls give CLR_NONE
// and CLR_DEFAULT meanings of their own, which a plain colour could not carry.
COLORREF ToColorRef(TColor color) {
    if (color == clNone)
        return CLR_NONE;
    if (color == clDefault)
        return CLR_DEFAULT;
    return ColorToRGB(color);
}

// Lets a caller leave out the mask: the null handle it becomes is read by Split as no mask.
HBITMAP HandleOf(TBitmap* bitmap) {
    return bitmap ? bitmap->GetHandle() : nullptr;
}
} // namespace

// ---- TChangeLink
// ---------------------------------------------------------------------------------

TChangeLink::~TChangeLink() {
    // Without this the list would keep a dangling pointer in FLinks. FSender is null when the list
    // went first.
    if (FSender)
        FSender->UnRegisterChanges(this);
}

// The handler receives the list as its sender, not this link.
void TChangeLink::Change() {
    if (OnChange)
        OnChange(static_cast<TObject*>(FSender));
}

// ---- TImageList
// ----------------------------------------------------------------------------------

TImageList::TImageList(Integer width, Integer height) : FWidth(width), FHeight(height) {
    if (width <= 0 || height <= 0)
        throw EInvalidOperation(SInvalidImageSize);
    Recreate();
}

TImageList::~TImageList() {
    // The links outlive the list: tell them it is gone, so none calls back into freed memory.
    for (TChangeLink* link : FLinks)
        link->SetSender(nullptr);
    ImageList_Destroy(FHandle);
}

// Builds an empty list from the current fields and destroys the old one only once the new one
// exists; on failure the old handle is put back before throwing. The background colour is set
// again because it is stored in the list behind the handle.
void TImageList::Recreate() {
    HIMAGELIST old = FHandle;
    FHandle = ImageList_Create(FWidth, FHeight, ILC_COLOR32 | (FMasked ? ILC_MASK : 0), 0, 4);
    if (!FHandle) {
        FHandle = old;
        throw EInvalidOperation(SInvalidImageSize);
    }
    ImageList_SetBkColor(FHandle, ToColorRef(FBkColor));
    if (old)
        ImageList_Destroy(old);
}

void TImageList::Change() {
    // A link may unregister itself (or others) while being told; walk a copy.
    const std::vector<TChangeLink*> links = FLinks;
    // Each link is looked up again before the call, since an earlier handler may have removed or
    // destroyed it. Links added during the walk wait for the next change.
    for (TChangeLink* link : links)
        if (std::find(FLinks.begin(), FLinks.end(), link) != FLinks.end())
            link->Change();
    if (OnChange)
        OnChange(this);
}

void TImageList::Assign(TPersistent* Source) {
    auto* other = dynamic_cast<TImageList*>(Source);
    if (!other) {
        TPersistent::Assign(Source);
        return;
    }
    // Going on would empty this list in Recreate before its images could be copied.
    if (other == this)
        return;
    FWidth = other->FWidth;
    FHeight = other->FHeight;
    FMasked = other->FMasked;
    FBkColor = other->FBkColor;
    FBlendColor = other->FBlendColor;
    FDrawingStyle = other->FDrawingStyle;
    FImageType = other->FImageType;
    // Must come after the fields are copied, since it takes size, masking and background colour
    // from them.
    Recreate();
    // Each image travels as its picture and its mask.
    for (Integer i = 0; i < other->GetCount(); ++i) {
        TBitmap picture;
        TBitmap mask;
        picture.SetSize(FWidth, FHeight);
        mask.SetSize(FWidth, FHeight);
        // An explicit black background gives the transparent pixels a defined colour instead of
        // whatever the source list would fill in.
        ImageList_DrawEx(other->FHandle, i, picture.GetCanvas()->GetHandle(), 0, 0, 0, 0,
                         RGB(0, 0, 0), CLR_NONE, ILD_NORMAL);
        // ILD_MASK paints transparent pixels white and opaque ones black, the same convention
        // ImageList_Add reads back. A source without masks comes out all black, hence opaque.
        ImageList_DrawEx(other->FHandle, i, mask.GetCanvas()->GetHandle(), 0, 0, 0, 0, CLR_NONE,
                         CLR_NONE, ILD_MASK);
        ImageList_Add(FHandle, picture.GetHandle(), mask.GetHandle());
    }
    Change();
}

void TImageList::SetSize(Integer width, Integer height) {
    if (width == FWidth && height == FHeight)
        return;
    if (width <= 0 || height <= 0)
        throw EInvalidOperation(SInvalidImageSize);
    // The list is resized where it stands, emptied, so that windows holding its handle (a
    // tree's state images, say) keep a live list of the new size rather than a freed one.
    if (!ImageList_SetIconSize(FHandle, width, height))
        throw EInvalidOperation(SInvalidImageSize);
    // The fields follow only after the list has accepted the size, so a throw leaves both at the
    // old one.
    FWidth = width;
    FHeight = height;
    Change();
}

Integer TImageList::GetCount() const {
    return ImageList_GetImageCount(FHandle);
}

void TImageList::SetMasked(bool masked) {
    if (masked == FMasked)
        return;
    FMasked = masked;
    // Masking is fixed when a list is created, so changing it needs a new handle, and the images
    // are dropped.
    Recreate();
    Change();
}

// A bitmap several cells wide adds several images; the result is the index of the first, and
// listeners are told once.
Integer TImageList::Add(TBitmap* image, TBitmap* mask) {
    const int index = ImageList_Add(FHandle, HandleOf(image), HandleOf(mask));
    if (index < 0)
        throw EInvalidOperation(SAddImageError);
    Change();
    return index;
}

Integer TImageList::AddMasked(TBitmap* image, TColor maskColor) {
    if (!image)
        throw EInvalidOperation(SAddImageError);
    // clDefault stands for the bitmap's own transparent colour.
    const TColor color = maskColor == clDefault ? image->GetTransparentColor() : maskColor;
    const int index = ImageList_AddMasked(FHandle, image->GetHandle(), ColorToRGB(color));
    if (index < 0)
        throw EInvalidOperation(SAddImageError);
    Change();
    return index;
}

// Editing methods throw on a bad index through this check, whereas DoDraw and GetBitmap quietly do
// nothing.
void TImageList::CheckIndex(Integer index) const {
    if (index < 0 || index >= GetCount())
        throw EInvalidOperation(SImageIndexError);
}

void TImageList::Delete(Integer index) {
    CheckIndex(index);
    ImageList_Remove(FHandle, index);
    Change();
}

void TImageList::Clear() {
    ImageList_Remove(FHandle, -1);
    Change();
}

void TImageList::Replace(Integer index, TBitmap* image, TBitmap* mask) {
    CheckIndex(index);
    if (!ImageList_Replace(FHandle, index, HandleOf(image), HandleOf(mask)))
        throw EInvalidOperation(SReplaceImageError);
    Change();
}

bool TImageList::Overlay(Integer imageIndex, Integer overlay) {
    // Overlays count from 0 here and from 1 in the list below: 0 becomes slot 1, 14 becomes slot
    // 15, and 15 is refused with false.
    return ImageList_SetOverlayImage(FHandle, imageIndex, overlay + 1) != 0;
}

void TImageList::DoDraw(TCanvas* canvas, Integer x, Integer y, Integer index, UINT style,
                        bool enabled) {
    if (!canvas || index < 0 || index >= GetCount())
        return;
    HDC dc = canvas->GetHandle();
    if (!enabled) {
        // The shape is drawn in the highlight colour one pixel down and right, then in the shadow
        // colour on top: the window system's look for unavailable images.
        gdi::PutImageOnDC(dc, x + 1, y + 1,
                          gdi::DisabledImage(FHandle, index, GetSysColor(COLOR_BTNHIGHLIGHT)));
        gdi::PutImageOnDC(dc, x, y,
                          gdi::DisabledImage(FHandle, index, GetSysColor(COLOR_BTNSHADOW)));
        // The disabled look comes from picture and mask alone; style, image type and colours play
        // no part in it.
        return;
    }
    // Indexed by the value of FDrawingStyle, so the entries must stay in the order of the
    // TDrawingStyle enumerators.
    static constexpr UINT Styles[] = {ILD_FOCUS, ILD_SELECTED, ILD_NORMAL, ILD_TRANSPARENT};
    style |= Styles[FDrawingStyle];
    if (FImageType == itMask)
        style |= ILD_MASK;
    // A blend colour of clNone is passed as CLR_DEFAULT, which Compose turns into the highlight
    // colour; CLR_NONE would switch blending off.
    ImageList_DrawEx(FHandle, index, dc, x, y, 0, 0, ToColorRef(FBkColor),
                     ToColorRef(FBlendColor == clNone ? clDefault : FBlendColor), style);
}

void TImageList::Draw(TCanvas* canvas, Integer x, Integer y, Integer index, bool enabled) {
    DoDraw(canvas, x, y, index, 0, enabled);
}

void TImageList::DrawOverlay(TCanvas* canvas, Integer x, Integer y, Integer index, Integer overlay,
                             bool enabled) {
    // Uses the same shift by one as Overlay, so overlay 0 becomes style bits 0x0100 and finds slot
    // 1.
    DoDraw(canvas, x, y, index, INDEXTOOVERLAYMASK(static_cast<UINT>(overlay + 1)), enabled);
}

void TImageList::GetBitmap(Integer index, TBitmap* image) {
    if (!image || index < 0 || index >= GetCount())
        return;
    image->SetSize(FWidth, FHeight);
    TCanvas* canvas = image->GetCanvas();
    // Fills the bitmap first because a list without a background colour leaves transparent pixels
    // unpainted; they come out white.
    canvas->GetBrush()->SetColor(FBkColor == clNone ? clWhite : FBkColor);
    canvas->FillRect(Rect(0, 0, FWidth, FHeight));
    ImageList_Draw(FHandle, index, canvas->GetHandle(), 0, 0, ILD_NORMAL);
}

void TImageList::SetBkColor(TColor color) {
    if (color == FBkColor)
        return;
    FBkColor = color;
    // The list keeps its own copy, which ImageList_Draw falls back on, so field and list must
    // change together.
    ImageList_SetBkColor(FHandle, ToColorRef(color));
    Change();
}

void TImageList::SetBlendColor(TColor color) {
    if (color == FBlendColor)
        return;
    FBlendColor = color;
    Change();
}

void TImageList::SetDrawingStyle(TDrawingStyle style) {
    if (style == FDrawingStyle)
        return;
    FDrawingStyle = style;
    Change();
}

void TImageList::SetImageType(TImageType type) {
    if (type == FImageType)
        return;
    FImageType = type;
    Change();
}

void TImageList::RegisterChanges(TChangeLink* link) {
    // Ignoring a link that is already present keeps it from being told twice about one change.
    if (!link || std::find(FLinks.begin(), FLinks.end(), link) != FLinks.end())
        return;
    // A link belongs to one list at a time.
    if (link->GetSender() && link->GetSender() != this)
        link->GetSender()->UnRegisterChanges(link);
    // Has to follow the removal from the previous list, which resets the sender to null.
    link->SetSender(this);
    FLinks.push_back(link);
}

void TImageList::UnRegisterChanges(TChangeLink* link) {
    const auto it = std::find(FLinks.begin(), FLinks.end(), link);
    // A link that is not in this list is left alone, so its tie to another list survives.
    if (it == FLinks.end())
        return;
    FLinks.erase(it);
    link->SetSender(nullptr);
}
