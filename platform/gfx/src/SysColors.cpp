// The system colour table and its brushes.

#include "GdiObjects.h"

#include <gfx/SysColors.h>

#include <array>

namespace {

constexpr int ColorCount = COLOR_MAX_INDEX + 1;

// The classic scheme. Index 25 has no name in the window system; it reads as the face colour.
constexpr std::array<COLORREF, ColorCount> DefaultColors = {
    RGB(192, 192, 192), // COLOR_SCROLLBAR
    RGB(0, 128, 128),   // COLOR_BACKGROUND
    RGB(0, 0, 128),     // COLOR_ACTIVECAPTION
    RGB(128, 128, 128), // COLOR_INACTIVECAPTION
    RGB(192, 192, 192), // COLOR_MENU
    RGB(255, 255, 255), // COLOR_WINDOW
    RGB(0, 0, 0),       // COLOR_WINDOWFRAME
    RGB(0, 0, 0),       // COLOR_MENUTEXT
    RGB(0, 0, 0),       // COLOR_WINDOWTEXT
    RGB(255, 255, 255), // COLOR_CAPTIONTEXT
    RGB(192, 192, 192), // COLOR_ACTIVEBORDER
    RGB(192, 192, 192), // COLOR_INACTIVEBORDER
    RGB(128, 128, 128), // COLOR_APPWORKSPACE
    RGB(0, 0, 128),     // COLOR_HIGHLIGHT
    RGB(255, 255, 255), // COLOR_HIGHLIGHTTEXT
    RGB(192, 192, 192), // COLOR_BTNFACE
    RGB(128, 128, 128), // COLOR_BTNSHADOW
    RGB(128, 128, 128), // COLOR_GRAYTEXT
    RGB(0, 0, 0),       // COLOR_BTNTEXT
    RGB(192, 192, 192), // COLOR_INACTIVECAPTIONTEXT
    RGB(255, 255, 255), // COLOR_BTNHIGHLIGHT
    RGB(0, 0, 0),       // COLOR_3DDKSHADOW
    RGB(223, 223, 223), // COLOR_3DLIGHT
    RGB(0, 0, 0),       // COLOR_INFOTEXT
    RGB(255, 255, 225), // COLOR_INFOBK
    RGB(192, 192, 192), // index 25
    RGB(0, 0, 255),     // COLOR_HOTLIGHT
    RGB(16, 132, 208),  // COLOR_GRADIENTACTIVECAPTION
    RGB(181, 181, 181), // COLOR_GRADIENTINACTIVECAPTION
    RGB(0, 0, 128),     // COLOR_MENUHILIGHT
    RGB(192, 192, 192), // COLOR_MENUBAR
};

std::array<COLORREF, ColorCount>& Colors() {
    static std::array<COLORREF, ColorCount> colors = DefaultColors;
    return colors;
}

// The brushes are created on first use and then only recoloured, so a handle a control keeps
// stays valid and shows the current colour.
std::array<gdi::Brush*, ColorCount>& Brushes() {
    static std::array<gdi::Brush*, ColorCount> brushes{};
    return brushes;
}

bool ValidIndex(int index) {
    return index >= 0 && index < ColorCount;
}

} // namespace

COLORREF GetSysColor(int index) {
    return ValidIndex(index) ? Colors()[index] : 0;
}

HBRUSH GetSysColorBrush(int index) {
    if (!ValidIndex(index))
        return nullptr;
    gdi::Brush*& brush = Brushes()[index];
    if (!brush) {
        brush = new gdi::Brush;
        brush->Color = Colors()[index];
        brush->Stock = true;
        gdi::RegisterObject(brush);
    }
    return brush;
}

int SetSysColors(int count, const int* indexes, const COLORREF* colors) {
    if (count < 0 || (count > 0 && (!indexes || !colors)))
        return 0;
    for (int i = 0; i < count; ++i) {
        if (!ValidIndex(indexes[i]))
            continue;
        Colors()[indexes[i]] = colors[i] & 0x00FFFFFF;
        if (gdi::Brush* brush = Brushes()[indexes[i]])
            brush->Color = Colors()[indexes[i]];
    }
    return 1;
}

namespace kernel {
void ResetSysColors() {
    Colors() = DefaultColors;
    for (int i = 0; i < ColorCount; ++i)
        if (gdi::Brush* brush = Brushes()[i])
            brush->Color = DefaultColors[i];
}
} // namespace kernel
