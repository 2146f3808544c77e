#pragma once
// Visual styles: the theme-drawing service. A control asks whether styles are on, opens a theme
// class for its window, and draws the parts of its look (a tree's expand glyph, a check box, a
// frame) in a state, or asks a part's size. With styles off OpenThemeData gives no theme; the
// control then draws with the classic theme of its class (ClassicThemeData), today's pictures,
// so that it keeps one drawing path for both looks.
//
// The classic service is built in. A screen backend installs a styled one (the Qt backend: the
// running QStyle and QPalette); the application opts in with kernel::SetAppThemed (the class
// library's TApplication::SetVisualStyles).

#include <gfx/Gdi.h>

struct HWND__;

struct HTHEME__;
// Names the theme of a class, as OpenThemeData gives it; nullptr for none.
using HTHEME = HTHEME__*;

// The theme classes that the service knows. OpenThemeData names them by text ("TREEVIEW").
enum class ThemeClass { TreeView, Button, Edit, ScrollBar, ToolTip };

// Parts and states of the tree-view class.
enum TreeViewPart { TVP_TREEITEM = 1, TVP_GLYPH = 2, TVP_FOCUSRECT = 3 };
// The states of an item's row.
enum TreeItemState {
    TREIS_NORMAL = 1,
    TREIS_HOT = 2,
    TREIS_SELECTED = 3,
    TREIS_DISABLED = 4,
    TREIS_SELECTEDNOTFOCUS = 5,
    TREIS_HOTSELECTED = 6,
};
// The states of the expand glyph: of a collapsed item and of an expanded one.
enum GlyphState { GLPS_CLOSED = 1, GLPS_OPENED = 2 };
// The state of the focus rectangle.
enum FocusRectState { FRS_NORMAL = 1 };

// Parts and states of the button class. The check box states run in fours (normal, hot,
// pressed, disabled) for unchecked, checked and mixed; the radio button's for unchecked and
// checked.
enum ButtonPart { BP_PUSHBUTTON = 1, BP_RADIOBUTTON = 2, BP_CHECKBOX = 3 };
// The states of a check box.
enum CheckBoxState {
    CBS_UNCHECKEDNORMAL = 1,
    CBS_UNCHECKEDHOT = 2,
    CBS_UNCHECKEDPRESSED = 3,
    CBS_UNCHECKEDDISABLED = 4,
    CBS_CHECKEDNORMAL = 5,
    CBS_CHECKEDHOT = 6,
    CBS_CHECKEDPRESSED = 7,
    CBS_CHECKEDDISABLED = 8,
    CBS_MIXEDNORMAL = 9,
    CBS_MIXEDHOT = 10,
    CBS_MIXEDPRESSED = 11,
    CBS_MIXEDDISABLED = 12,
};
// The states of a radio button.
enum RadioButtonState {
    RBS_UNCHECKEDNORMAL = 1,
    RBS_UNCHECKEDHOT = 2,
    RBS_UNCHECKEDPRESSED = 3,
    RBS_UNCHECKEDDISABLED = 4,
    RBS_CHECKEDNORMAL = 5,
    RBS_CHECKEDHOT = 6,
    RBS_CHECKEDPRESSED = 7,
    RBS_CHECKEDDISABLED = 8,
};
// The states of a push button; defaulted is a dialog's default button.
enum PushButtonState {
    PBS_NORMAL = 1,
    PBS_HOT = 2,
    PBS_PRESSED = 3,
    PBS_DISABLED = 4,
    PBS_DEFAULTED = 5,
};

// Parts and states of the edit class: the sunken frame of a control's client edge.
enum EditPart { EP_EDITBORDER_NOSCROLL = 6 };
// The states of the frame.
enum EditBorderState { EPSN_NORMAL = 1, EPSN_HOT = 2, EPSN_FOCUSED = 3, EPSN_DISABLED = 4 };

// The tool-tip class: the panel of a tip, its frame and background.
enum ToolTipPart { TTP_STANDARD = 1 };
// The state of the panel.
enum ToolTipState { TTSS_NORMAL = 1 };

// The scroll-bar class: its size is that of SBP_THUMBBTNVERT (the bar's width, square). A bar
// is drawn whole, as a style draws it, with DrawThemeScrollBar.
enum ScrollBarPart { SBP_THUMBBTNVERT = 3 };

// The pieces of a scroll bar.
enum class ScrollBarPiece { None, LineUp, PageUp, Thumb, PageDown, LineDown };

// A scroll bar as it is to be drawn or laid out: its rectangle, its direction, the range, page
// and position of the window system's bar, the piece held down and the piece under the mouse.
struct ScrollBarLook {
    RECT Bar;                                      // the bar's rectangle
    bool Vertical = true;                          // up and down rather than left and right
    bool Enabled = true;                           // false draws the bar disabled
    int Min = 0;                                   // the least position
    int Max = 0;                                   // the greatest position
    UINT Page = 0;                                 // how many positions the view shows at once
    int Pos = 0;                                   // the position, where the thumb is
    ScrollBarPiece Pressed = ScrollBarPiece::None; // the piece held down
    ScrollBarPiece Hot = ScrollBarPiece::None;     // the piece under the mouse
};

// Where a style puts a bar's arrows, its track (where the thumb moves) and its thumb; an empty
// rectangle for a piece it does not show.
struct ScrollBarPlaces {
    RECT LineUp;   // the arrow at the top or left
    RECT LineDown; // the arrow at the bottom or right
    RECT Track;    // where the thumb moves
    RECT Thumb;    // the thumb
};

// What a service draws with. Its drawing honours the context's viewport and clipping; rectangles
// are logical, sizes are in the screen's pixels.
class ThemeService {
public:
    virtual ~ThemeService() = default;
    // Draws the part in the state into the rectangle; false for a part the service does not
    // draw (the context is left as it was).
    virtual bool DrawPart(HDC dc, ThemeClass themeClass, int part, int state, const RECT& rect) = 0;
    // The part's own size; {0, 0} for a part that fills whatever it is given.
    virtual SIZE PartSize(ThemeClass themeClass, int part, int state) = 0;
    // Draws a whole scroll bar; false for a service that leaves scroll bars to the window
    // kernel's classic drawing.
    virtual bool DrawScrollBar(HDC, const ScrollBarLook&) { return false; }
    // The places of a scroll bar's pieces as DrawScrollBar draws them; false where it is.
    virtual bool PlaceScrollBar(const ScrollBarLook&, ScrollBarPlaces&) { return false; }
};

// Whether a styled service is installed (the desktop has visual styles).
bool IsThemeActive();
// Whether the application draws with it: a styled service is installed and the application
// opted in.
bool IsAppThemed();

// The theme of a class for a window: the first class of a semicolon-separated list that the
// service knows, case ignored. nullptr while IsAppThemed() is false or for no known class. The
// handle lives as long as the program; the window is accepted for the platform's signature.
HTHEME OpenThemeData(HWND__* window, const char* classList);
// The theme of a known class without reading a class list, for the paths that ask often (the
// kernel's metrics and scroll bars); nullptr while IsAppThemed() is false.
HTHEME OpenThemeData(HWND__* window, ThemeClass themeClass);
// Nothing to free; kept so that code reads as on the specified platform.
void CloseThemeData(HTHEME theme);
// The class a theme stands for.
ThemeClass ThemeClassOf(HTHEME theme);

// The classic theme of a class: drawn by the built-in classic service whatever is installed.
HTHEME ClassicThemeData(ThemeClass themeClass);
// The theme of a window's class, or the classic one while styles are off.
HTHEME OpenThemeDataOrClassic(HWND__* window, ThemeClass themeClass);
// Whether a theme draws the classic pictures.
bool IsClassicTheme(HTHEME theme);

// Draws a part in a state into rect, clipped to clip when it is given. False for a null theme or
// a part that the theme's service does not draw.
bool DrawThemeBackground(HTHEME theme, HDC dc, int part, int state, const RECT* rect,
                         const RECT* clip = nullptr);
// A part's own size in the screen's pixels; false when the part has none (it fills its
// rectangle).
bool GetThemePartSize(HTHEME theme, int part, int state, SIZE* size);
// Draws a whole scroll bar of a scroll-bar theme; false for a theme whose service leaves scroll
// bars classic.
bool DrawThemeScrollBar(HTHEME theme, HDC dc, const ScrollBarLook& look);
// The places of the pieces of a scroll bar of a scroll-bar theme; false where
// DrawThemeScrollBar is.
bool GetThemeScrollBarPlaces(HTHEME theme, const ScrollBarLook& look, ScrollBarPlaces* places);

namespace kernel {

// Installs a styled service (nullptr goes back to the classic one only). The caller keeps it
// alive while it is installed.
void SetThemeService(ThemeService* service);
// The built-in classic service: today's pictures of the platform's controls.
ThemeService& ClassicThemeService();
// The application's switch for visual styles.
void SetAppThemed(bool themed);

} // namespace kernel
