#pragma once
// Image lists: equally sized images, each with an optional mask, drawn by index — normally,
// transparently, blended with a highlight colour, as a mask, or with an overlay image on top.

#include <gfx/Gdi.h>

struct _IMAGELIST;
// The handle of an image list.
using HIMAGELIST = _IMAGELIST*;

// ImageList_Create: the images have masks.
constexpr UINT ILC_MASK = 0x0001;
// ImageList_Create: the default colour depth.
constexpr UINT ILC_COLOR = 0x0000;
// ImageList_Create: the screen's colour depth.
constexpr UINT ILC_COLORDDB = 0x00FE;
// ImageList_Create: 4 bits per pixel.
constexpr UINT ILC_COLOR4 = 0x0004;
// ImageList_Create: 8 bits per pixel.
constexpr UINT ILC_COLOR8 = 0x0008;
// ImageList_Create: 16 bits per pixel.
constexpr UINT ILC_COLOR16 = 0x0010;
// ImageList_Create: 24 bits per pixel.
constexpr UINT ILC_COLOR24 = 0x0018;
// ImageList_Create: 32 bits per pixel.
constexpr UINT ILC_COLOR32 = 0x0020;

// Draw the image on the background colour.
constexpr UINT ILD_NORMAL = 0x0000;
// Draw the image through its mask.
constexpr UINT ILD_TRANSPARENT = 0x0001;
// Draw the image blended with 25 percent of the blend colour.
constexpr UINT ILD_BLEND25 = 0x0002;
// The focused look: ILD_BLEND25.
constexpr UINT ILD_FOCUS = ILD_BLEND25;
// Draw the image blended with 50 percent of the blend colour.
constexpr UINT ILD_BLEND50 = 0x0004;
// The selected look: ILD_BLEND50.
constexpr UINT ILD_SELECTED = ILD_BLEND50;
// ILD_BLEND50.
constexpr UINT ILD_BLEND = ILD_BLEND50;
// Draw the mask.
constexpr UINT ILD_MASK = 0x0010;
// Draw the image without its mask.
constexpr UINT ILD_IMAGE = 0x0020;
// The bits of a drawing style that hold the overlay number.
constexpr UINT ILD_OVERLAYMASK = 0x0F00;

// The overlay (1 to 15) to draw on top of an image, as part of the drawing style.
constexpr UINT INDEXTOOVERLAYMASK(UINT overlay) {
    return overlay << 8;
}

// No image list may hold more images than this, so that a bad count cannot exhaust memory.
constexpr int MaxImageListImages = 1 << 16;

// A new empty list of images of cx by cy pixels; flags are ILC_* values; initial and grow are
// hints.
HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int initial, int grow);
// Frees the list.
BOOL ImageList_Destroy(HIMAGELIST himl);
// Adds as many images as the bitmap is wide (width / cx, at least one), returns the index of the
// first or -1. Where a mask bitmap is white the image is transparent; the image's pixels there
// are stored black, so they cannot tint what shows through.
int ImageList_Add(HIMAGELIST himl, HBITMAP image, HBITMAP mask);
// As ImageList_Add, with a mask made of the pixels of the given colour.
int ImageList_AddMasked(HIMAGELIST himl, HBITMAP image, COLORREF maskColor);
// Removes one image, or all of them for -1. Overlays that named a removed image are cleared.
BOOL ImageList_Remove(HIMAGELIST himl, int index);
// Replaces the image at index, and its mask.
BOOL ImageList_Replace(HIMAGELIST himl, int index, HBITMAP image, HBITMAP mask);
// The number of images.
int ImageList_GetImageCount(HIMAGELIST himl);
// The size of the images.
BOOL ImageList_GetIconSize(HIMAGELIST himl, int* cx, int* cy);
// Changing the size removes every image.
BOOL ImageList_SetIconSize(HIMAGELIST himl, int cx, int cy);
// The colour that fills transparent pixels in ILD_NORMAL drawing; CLR_NONE for none.
COLORREF ImageList_SetBkColor(HIMAGELIST himl, COLORREF color);
// The colour that fills transparent pixels in ILD_NORMAL drawing.
COLORREF ImageList_GetBkColor(HIMAGELIST himl);
// Makes image the overlay number overlay (1 to 15).
BOOL ImageList_SetOverlayImage(HIMAGELIST himl, int image, int overlay);
// ImageList_DrawEx of the whole image with the list's colours.
BOOL ImageList_Draw(HIMAGELIST himl, int index, HDC dc, int x, int y, UINT style);
// dx, dy: the part of the image to draw (0: all). background: CLR_DEFAULT for the list's
// background colour, CLR_NONE for none. foreground: the blend colour of ILD_BLEND25 and
// ILD_BLEND50, CLR_DEFAULT for the highlight colour; CLR_NONE draws without blending.
BOOL ImageList_DrawEx(HIMAGELIST himl, int index, HDC dc, int x, int y, int dx, int dy,
                      COLORREF background, COLORREF foreground, UINT style);
