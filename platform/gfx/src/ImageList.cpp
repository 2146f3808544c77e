// Image lists: each image is kept with its mask as a pair of pixel arrays; drawing composes the
// result and puts it through the context, so clipping and the viewport origin apply.

#include <gfx/ImageList.h>
#include <gfx/SysColors.h>

#include "GdiObjects.h"
#include "ImageListInternal.h"

#include <algorithm>
#include <array>
#include <unordered_set>
#include <vector>

// Keeps image lists as equal-sized RGB32 pictures, each paired by index with a black-and-white
// mask, and draws them on device contexts. Adding and replacing go through Split, which cuts a
// bitmap strip into cells and settles there which pixels are transparent. Drawing goes through
// Compose, which turns a picture and its mask into an ARGB image whose zero alpha lets the
// destination show, and PutImage then puts that on the context. A handle is a plain pointer, so
// ToList looks it up in a shared set of live lists, which ImageList_Create and ImageList_Destroy
// keep up to date.
struct _IMAGELIST {
    int Cx = 0;
    int Cy = 0;
    UINT Flags = 0;
    // Runs parallel to Masks: an index names the same image in both, so an insertion or removal
    // must touch the two together.
    std::vector<QImage> Images; // Format_RGB32
    std::vector<QImage> Masks;  // white where transparent; empty images when the list has none
    // The fill for transparent pixels when a drawing call passes CLR_DEFAULT; CLR_NONE leaves them
    // unpainted.
    COLORREF BkColor = CLR_NONE;
    // Indexed directly by overlay number, so slots 1 to 15 are in use and slot 0 stays at -1.
    std::array<int, 16> Overlays; // image index per overlay number, -1 for none
};

namespace {

using namespace gdi;

constexpr int OverlayCount = 15;
// Blending strengths of ILD_BLEND25 and ILD_BLEND50, in percent of the blend colour.
constexpr int Blend25 = 25;
constexpr int Blend50 = 50;
// Pixels at least this light vanish from a disabled image; darker ones form its shape.
constexpr int DisabledLightness = 0xC0;

std::unordered_set<const _IMAGELIST*>& LiveLists() {
    static std::unordered_set<const _IMAGELIST*> live;
    return live;
}

// Compares the pointer with the set without reading through it, so a handle that was already
// destroyed gives nullptr instead of touching freed memory.
_IMAGELIST* ToList(HIMAGELIST himl) {
    return himl && LiveLists().count(himl) ? himl : nullptr;
}

bool HasMask(const _IMAGELIST& list) {
    return (list.Flags & ILC_MASK) != 0;
}

// Cuts the images out of a bitmap strip. mask (optional) marks transparent pixels in white;
// maskColor (optional) marks them by colour instead.
bool Split(_IMAGELIST& list, HBITMAP image, HBITMAP mask, std::optional<COLORREF> maskColor,
           std::vector<QImage>& images, std::vector<QImage>& masks) {
    Bitmap* source = ToBitmap(image);
    if (!source)
        return false;
    // Without a mask bitmap or a colour key, every pixel counts as opaque.
    Bitmap* maskSource = mask ? ToBitmap(mask) : nullptr;
    // Only whole cells count: a strip 50 wide with 16-pixel cells gives 3 images and drops the
    // last 2 columns. A source narrower than one cell still gives one image.
    const int count = std::max(1, source->Image.width() / list.Cx);
    if (static_cast<int>(list.Images.size()) + count > MaxImageListImages)
        return false;
    const std::uint32_t key = maskColor ? ToPixel(*maskColor) : 0;
    for (int k = 0; k < count; ++k) {
        QImage picture(list.Cx, list.Cy, QImage::Format_RGB32);
        // Parts of the cell that the source does not cover stay black in both picture and mask,
        // which makes them opaque black.
        picture.fill(MonoBlack);
        QImage transparent(list.Cx, list.Cy, QImage::Format_RGB32);
        transparent.fill(MonoBlack);
        for (int y = 0; y < list.Cy && y < source->Image.height(); ++y) {
            for (int x = 0; x < list.Cx; ++x) {
                const int sx = k * list.Cx + x;
                if (sx >= source->Image.width())
                    break;
                // The top byte is forced to 0xFF so that the comparisons below depend on the
                // colour alone.
                const std::uint32_t px = source->Image.pixel(sx, y) | 0xFF000000u;
                bool clear = false;
                // A colour key takes precedence; the mask bitmap is consulted only when there is
                // none.
                if (maskColor)
                    clear = px == key;
                else if (maskSource && sx < maskSource->Image.width() &&
                         y < maskSource->Image.height())
                    clear = (maskSource->Image.pixel(sx, y) | 0xFF000000u) == MonoWhite;
                // A transparent pixel stays black in the picture. A list without ILC_MASK has
                // nowhere to record transparency, so it keeps the pixel's own colour even when it
                // matched.
                if (clear && HasMask(list)) {
                    transparent.setPixel(x, y, MonoWhite);
                } else {
                    picture.setPixel(x, y, px);
                }
            }
        }
        images.push_back(std::move(picture));
        // The null image keeps masks in step with images, and the drawing code reads it as fully
        // opaque.
        masks.push_back(HasMask(list) ? std::move(transparent) : QImage());
    }
    return true;
}

// Collects the cut images in temporary vectors, so a failed Split leaves the list as it was.
// Returns the index of the first new image or -1: a strip of three added to a list of five returns
// 5 and fills indexes 5 to 7.
int Append(HIMAGELIST himl, HBITMAP image, HBITMAP mask, std::optional<COLORREF> maskColor) {
    _IMAGELIST* list = ToList(himl);
    if (!list)
        return -1;
    std::vector<QImage> images;
    std::vector<QImage> masks;
    if (!Split(*list, image, mask, maskColor, images, masks))
        return -1;
    const int first = static_cast<int>(list->Images.size());
    for (std::size_t i = 0; i < images.size(); ++i) {
        list->Images.push_back(std::move(images[i]));
        list->Masks.push_back(std::move(masks[i]));
    }
    return first;
}

// Weights each channel separately and rounds down: 200 mixed with 0 at 25 percent gives (200 * 75
// + 0 * 25) / 100 = 150. The result is opaque whatever the alpha of a and b.
std::uint32_t Mix(std::uint32_t a, std::uint32_t b, int percentB) {
    auto channel = [&](int shift) {
        const int ca = (a >> shift) & 0xFF;
        const int cb = (b >> shift) & 0xFF;
        return static_cast<std::uint32_t>((ca * (100 - percentB) + cb * percentB) / 100) << shift;
    };
    return 0xFF000000u | channel(16) | channel(8) | channel(0);
}

// Composes one image as it is to be drawn: alpha 0 where the destination is to show through.
QImage Compose(const _IMAGELIST& list, int index, QRect part, COLORREF background,
               COLORREF foreground, UINT style) {
    // Neither index nor part is checked here; ImageList_DrawEx validates the index and limits part
    // to the cell size first.
    const QImage& picture = list.Images[index];
    const QImage& mask = list.Masks[index];
    QImage out(part.size(), QImage::Format_ARGB32);
    out.fill(0);
    const COLORREF bk = background == CLR_DEFAULT ? list.BkColor : background;
    // ILD_TRANSPARENT wins even over a background colour given explicitly by the caller.
    const bool fillBackground = bk != CLR_NONE && !(style & ILD_TRANSPARENT);
    const COLORREF blendColor =
        foreground == CLR_DEFAULT ? GetSysColor(COLOR_HIGHLIGHT) : foreground;
    // With both blend bits set, the 50 percent strength is used.
    const int blend = (style & ILD_BLEND50) ? Blend50 : (style & ILD_BLEND25) ? Blend25 : 0;
    for (int y = 0; y < part.height(); ++y) {
        for (int x = 0; x < part.width(); ++x) {
            const int px = part.left() + x;
            const int py = part.top() + y;
            const bool clear = !mask.isNull() && (mask.pixel(px, py) | 0xFF000000u) == MonoWhite;
            std::uint32_t value = 0;
            // Draws the mask itself, white for transparent and black for opaque, with no part
            // played by background or blending.
            if (style & ILD_MASK) {
                value = clear ? MonoWhite : MonoBlack;
            } else if (clear) {
                if (!fillBackground)
                    continue;
                value = ToPixel(bk);
            } else {
                value = picture.pixel(px, py) | 0xFF000000u;
                // Only opaque picture pixels are blended; a filled background keeps its exact
                // colour.
                if (blend && blendColor != CLR_NONE)
                    value = Mix(value, ToPixel(blendColor), blend);
            }
            out.setPixel(x, y, value);
        }
    }
    return out;
}

} // namespace

namespace gdi {

QImage DisabledImage(HIMAGELIST himl, int index, COLORREF color) {
    _IMAGELIST* list = ToList(himl);
    if (!list || index < 0 || index >= static_cast<int>(list->Images.size()))
        return {};
    const QImage& picture = list->Images[index];
    const QImage& mask = list->Masks[index];
    QImage out(picture.size(), QImage::Format_ARGB32);
    out.fill(0);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            // Masked pixels must be skipped before lightness is tested: Split leaves them black in
            // the picture, so they would otherwise count as part of the shape.
            if (!mask.isNull() && (mask.pixel(x, y) | 0xFF000000u) == MonoWhite)
                continue;
            const std::uint32_t px = picture.pixel(x, y);
            // The plain average of the channels, rounded down. Pure yellow gives (255 + 255 + 0) /
            // 3 = 170, below 192, and joins the shape; a grey of 192 does not.
            const int lightness = (((px >> 16) & 0xFF) + ((px >> 8) & 0xFF) + (px & 0xFF)) / 3;
            if (lightness < DisabledLightness)
                out.setPixel(x, y, ToPixel(color));
        }
    return out;
}

void PutImageOnDC(HDC hdc, int x, int y, const QImage& argb) {
    if (DC* dc = ToDC(hdc))
        PutImage(*dc, x, y, argb);
}

} // namespace gdi

HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int initial, int grow) {
    if (cx <= 0 || cy <= 0 || cx > kernel::MaxBitmapSide || cy > kernel::MaxBitmapSide)
        return nullptr;
    auto* list = new _IMAGELIST;
    list->Cx = cx;
    list->Cy = cy;
    list->Flags = flags;
    // Zero would be a valid image index, so empty slots have to be set to -1 explicitly.
    list->Overlays.fill(-1);
    // Merely reserves capacity. The clamp keeps a negative count from becoming a huge unsigned
    // size.
    list->Images.reserve(static_cast<std::size_t>(std::clamp(initial, 0, 256)));
    LiveLists().insert(list);
    return list;
}

BOOL ImageList_Destroy(HIMAGELIST himl) {
    _IMAGELIST* list = ToList(himl);
    if (!list)
        return 0;
    // Taking the pointer out of the set is what makes a second destroy return 0 rather than delete
    // twice.
    LiveLists().erase(list);
    delete list;
    return 1;
}

int ImageList_Add(HIMAGELIST himl, HBITMAP image, HBITMAP mask) {
    return Append(himl, image, mask, std::nullopt);
}

int ImageList_AddMasked(HIMAGELIST himl, HBITMAP image, COLORREF maskColor) {
    return Append(himl, image, nullptr, maskColor & 0x00FFFFFF);
}

BOOL ImageList_Remove(HIMAGELIST himl, int index) {
    _IMAGELIST* list = ToList(himl);
    if (!list)
        return 0;
    // An index of -1 empties the list, overlays included, and succeeds even when there was nothing
    // to remove.
    if (index == -1) {
        list->Images.clear();
        list->Masks.clear();
        list->Overlays.fill(-1);
        return 1;
    }
    if (index < 0 || index >= static_cast<int>(list->Images.size()))
        return 0;
    list->Images.erase(list->Images.begin() + index);
    list->Masks.erase(list->Masks.begin() + index);
    // Overlays follow their images; one whose image is gone is cleared.
    for (int& overlay : list->Overlays) {
        // Removing image 2 turns slots holding 1, 2 and 5 into 1, -1 and 4. Empty slots match
        // neither branch, since index is at least 0 here.
        if (overlay == index)
            overlay = -1;
        else if (overlay > index)
            --overlay;
    }
    return 1;
}

BOOL ImageList_Replace(HIMAGELIST himl, int index, HBITMAP image, HBITMAP mask) {
    _IMAGELIST* list = ToList(himl);
    if (!list || index < 0 || index >= static_cast<int>(list->Images.size()))
        return 0;
    std::vector<QImage> images;
    std::vector<QImage> masks;
    if (!Split(*list, image, mask, std::nullopt, images, masks))
        return 0;
    // A successful Split yields at least one image, so front() is valid; further cells of a wide
    // strip are ignored.
    list->Images[index] = std::move(images.front());
    list->Masks[index] = std::move(masks.front());
    return 1;
}

int ImageList_GetImageCount(HIMAGELIST himl) {
    _IMAGELIST* list = ToList(himl);
    return list ? static_cast<int>(list->Images.size()) : 0;
}

BOOL ImageList_GetIconSize(HIMAGELIST himl, int* cx, int* cy) {
    _IMAGELIST* list = ToList(himl);
    if (!list || !cx || !cy)
        return 0;
    *cx = list->Cx;
    *cy = list->Cy;
    return 1;
}

BOOL ImageList_SetIconSize(HIMAGELIST himl, int cx, int cy) {
    _IMAGELIST* list = ToList(himl);
    if (!list || cx <= 0 || cy <= 0 || cx > kernel::MaxBitmapSide || cy > kernel::MaxBitmapSide)
        return 0;
    list->Cx = cx;
    list->Cy = cy;
    // The stored images still have the old size and Compose would read outside them, so they are
    // dropped. The handle, flags and background colour stay.
    return ImageList_Remove(himl, -1);
}

COLORREF ImageList_SetBkColor(HIMAGELIST himl, COLORREF color) {
    _IMAGELIST* list = ToList(himl);
    if (!list)
        return CLR_NONE;
    // Returns the previous colour. CLR_NONE is tested first because masking off its top byte would
    // turn it into an ordinary colour.
    return std::exchange(list->BkColor, color == CLR_NONE ? CLR_NONE : color & 0x00FFFFFF);
}

COLORREF ImageList_GetBkColor(HIMAGELIST himl) {
    _IMAGELIST* list = ToList(himl);
    return list ? list->BkColor : CLR_NONE;
}

BOOL ImageList_SetOverlayImage(HIMAGELIST himl, int image, int overlay) {
    _IMAGELIST* list = ToList(himl);
    // An image of -1 is accepted and clears the slot.
    if (!list || overlay < 1 || overlay > OverlayCount || image < -1 ||
        image >= static_cast<int>(list->Images.size()))
        return 0;
    list->Overlays[overlay] = image;
    return 1;
}

BOOL ImageList_Draw(HIMAGELIST himl, int index, HDC dc, int x, int y, UINT style) {
    return ImageList_DrawEx(himl, index, dc, x, y, 0, 0, CLR_DEFAULT, CLR_DEFAULT, style);
}

BOOL ImageList_DrawEx(HIMAGELIST himl, int index, HDC hdc, int x, int y, int dx, int dy,
                      COLORREF background, COLORREF foreground, UINT style) {
    _IMAGELIST* list = ToList(himl);
    DC* dc = ToDC(hdc);
    if (!list || !dc || index < 0 || index >= static_cast<int>(list->Images.size()))
        return 0;
    // An extent of zero or less means the full cell and a larger one is cut to it: on a list 16
    // wide, dx of 0 or 40 gives 16, dx of 10 gives 10.
    const QRect part(0, 0, dx > 0 ? std::min(dx, list->Cx) : list->Cx,
                     dy > 0 ? std::min(dy, list->Cy) : list->Cy);
    PutImage(*dc, x, y, Compose(*list, index, part, background, foreground, style));
    // The overlay number sits in bits 8 to 11 of the style, so 0x0300 selects overlay 3 and zero
    // means none.
    const UINT overlay = (style & ILD_OVERLAYMASK) >> 8;
    if (overlay >= 1 && overlay <= OverlayCount && !(style & ILD_MASK)) {
        const int image = list->Overlays[overlay];
        // The overlay goes on after the main image and is composed as transparent, so the main
        // image stays visible around it. Its own overlay bits are removed.
        if (image >= 0 && image < static_cast<int>(list->Images.size()))
            PutImage(*dc, x, y,
                     Compose(*list, image, part, CLR_NONE, foreground,
                             (style & ~ILD_OVERLAYMASK) | ILD_TRANSPARENT));
    }
    return 1;
}
