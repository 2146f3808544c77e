#pragma once
// The classic check image pictures drawn from their description at any size, so that on a finer
// screen they are drawn at the screen's own pixels rather than grown as a bitmap. At 16 pixels
// they are the pictures of the strip resource, pixel for pixel.

#include <base/Types.h>
#include <gfx/Color.h>

class TCanvas;

// The colours of a picture: the transparent fill, the 3-D shadow and the button face (which
// follow the desktop's), and the fixed black, white and red.
struct TCheckPictureColors {
    TColor Transparent = clOlive;
    TColor Shadow = clGray;
    TColor Face = clSilver;
};

// The number of pictures (image 0, empty, included).
inline constexpr Integer CheckPictureCount = 14;

// Draws picture Index (0 to 13, the strip's order) into the square of Side pixels at the
// canvas's origin.
void DrawCheckPicture(TCanvas* Canvas, Integer Index, Integer Side,
                      const TCheckPictureColors& Colors);
