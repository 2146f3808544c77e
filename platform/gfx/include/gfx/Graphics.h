#pragma once
// The class library's graphics in one include: colours, fonts, pens, brushes, canvases, bitmaps
// and their resources, and image lists.

#include <gfx/Bitmap.h>
#include <gfx/BitmapResources.h>
#include <gfx/Brush.h>
#include <gfx/Canvas.h>
#include <gfx/Color.h>
#include <gfx/Font.h>
#include <gfx/ImgList.h>
#include <gfx/Pen.h>
