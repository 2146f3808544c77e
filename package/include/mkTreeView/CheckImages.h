#pragma once
// The built-in check images: a strip of 14 pictures of 16 by 16 pixels (check boxes, radio
// buttons and the push-button marks) that every tree control shows as its state images unless
// it is given its own list. The strip's grey and silver follow the desktop's button colours.

#include <base/Types.h>

class TBitmap;
class TImageList;

// The name under which the strip is registered as a bitmap resource.
inline constexpr const char* CheckImageResourceName = "CHK_NODE_IMG";

// Loads a bitmap resource of this library into Bitmap with palette entry 7 (grey) replaced by
// the system button shadow colour and entry 8 (silver) by the button face colour. Raises
// EResNotFound for a name the library does not carry.
void LoadMappedBitmap(TBitmap* Bitmap, const String& ResourceName);

// Refills ImageList with the 14 check images, as large as 16 pixels at 96 dots per inch and
// drawn at the screen's own pixels (24 at 144 dots per inch): the strip's pictures drawn from
// their description, which at 96 dots per inch are the resource's squares pixel for pixel, masked
// with its olive. With visual styles on (IsAppThemed) the marks 1 to 8 are the style's check
// boxes and radio buttons instead, on the window colour, which is their transparent colour, and
// the push-button pictures 9 to 13 are the style's buttons with the pictures' glyphs in the
// button text colour.
void LoadCheckImages(TImageList* ImageList);

// The image list shared by all tree controls, made and filled on first use and rebuilt by
// LoadCheckImages when the system colours, the style or the palette change.
TImageList* CheckImages();
