// The theme-drawing service's entry points: the switch, the theme handles and the hand-over of
// each drawing to the classic or the installed styled service.

#include <gfx/UxTheme.h>

#include <base/SysUtils.h>

#include <array>
#include <string>

// Hands out theme handles and routes each drawing or measuring call to a theme service. A handle
// is a pointer into one of two static tables, styled or classic, and carries only its class and
// look. Styled handles are given out only while a service is installed and the application is
// themed. Which service does the work is decided anew at each call, from the handle and the
// installed service.
struct HTHEME__ {
    ThemeClass Class;
    bool Classic;
};

namespace {

constexpr std::size_t ClassCount = 5;
// Must keep the order of ThemeClass and of the handle tables, as an index found here selects the
// handle in gStyled.
constexpr std::array<const char*, ClassCount> ClassNames = {"TREEVIEW", "BUTTON", "EDIT",
                                                            "SCROLLBAR", "TOOLTIP"};

// One handle per class and look, alive as long as the program, so that opening a theme allocates
// nothing.
HTHEME__ gStyled[ClassCount] = {{ThemeClass::TreeView, false},
                                {ThemeClass::Button, false},
                                {ThemeClass::Edit, false},
                                {ThemeClass::ScrollBar, false},
                                {ThemeClass::ToolTip, false}};
HTHEME__ gClassic[ClassCount] = {{ThemeClass::TreeView, true},
                                 {ThemeClass::Button, true},
                                 {ThemeClass::Edit, true},
                                 {ThemeClass::ScrollBar, true},
                                 {ThemeClass::ToolTip, true}};

ThemeService* gService = nullptr;
bool gAppThemed = false;

// A styled handle that outlives its service falls back to the classic one. The handle must not be
// null, so callers check it first.
ThemeService& ServiceOf(HTHEME theme) {
    return theme->Classic || !gService ? kernel::ClassicThemeService() : *gService;
}

} // namespace

bool IsThemeActive() {
    return gService != nullptr;
}

bool IsAppThemed() {
    return gService != nullptr && gAppThemed;
}

// The first known name in the list wins, ignoring case and surrounding blanks: "Foo; button" skips
// Foo and returns the styled button handle. Null means that the caller has no theme to draw with.
HTHEME OpenThemeData(HWND__*, const char* classList) {
    if (!IsAppThemed() || !classList)
        return nullptr;
    const std::string list = classList;
    std::size_t start = 0;
    while (start <= list.size()) {
        std::size_t end = list.find(';', start);
        if (end == std::string::npos)
            end = list.size();
        const String name = Trim(list.substr(start, end - start));
        for (std::size_t i = 0; i < ClassCount; ++i)
            if (SameText(name, ClassNames[i]))
                return &gStyled[i];
        // Steps past the semicolon; after the last name this is size + 1, which ends the loop.
        start = end + 1;
    }
    return nullptr;
}

// Nothing to release, since handles point into static tables.
void CloseThemeData(HTHEME) {}

ThemeClass ThemeClassOf(HTHEME theme) {
    return theme->Class;
}

// Works whatever the theme switches say, which makes it the fallback of OpenThemeDataOrClassic.
HTHEME ClassicThemeData(ThemeClass themeClass) {
    return &gClassic[static_cast<std::size_t>(themeClass)];
}

HTHEME OpenThemeData(HWND__*, ThemeClass themeClass) {
    return IsAppThemed() ? &gStyled[static_cast<std::size_t>(themeClass)] : nullptr;
}

// The class is known, so the handle is taken by its index: painting asks for every row and
// parses no class list.
HTHEME OpenThemeDataOrClassic(HWND__* window, ThemeClass themeClass) {
    if (HTHEME theme = OpenThemeData(window, themeClass))
        return theme;
    return ClassicThemeData(themeClass);
}

bool IsClassicTheme(HTHEME theme) {
    return !theme || theme->Classic || !gService;
}

bool DrawThemeBackground(HTHEME theme, HDC dc, int part, int state, const RECT* rect,
                         const RECT* clip) {
    if (!theme || !rect)
        return false;
    if (!clip)
        return ServiceOf(theme).DrawPart(dc, theme->Class, part, state, *rect);
    // The clip only narrows the region already set on the context, and restoring the saved state
    // keeps it from affecting later drawing.
    const int saved = SaveDC(dc);
    IntersectClipRect(dc, clip->Left, clip->Top, clip->Right, clip->Bottom);
    const bool drawn = ServiceOf(theme).DrawPart(dc, theme->Class, part, state, *rect);
    RestoreDC(dc, saved);
    return drawn;
}

bool GetThemePartSize(HTHEME theme, int part, int state, SIZE* size) {
    if (!theme || !size)
        return false;
    *size = ServiceOf(theme).PartSize(theme->Class, part, state);
    // A size without extent in either direction counts as failure, though it has been written to
    // the caller's variable.
    return size->cx > 0 && size->cy > 0;
}

bool DrawThemeScrollBar(HTHEME theme, HDC dc, const ScrollBarLook& look) {
    return theme && theme->Class == ThemeClass::ScrollBar &&
           ServiceOf(theme).DrawScrollBar(dc, look);
}

bool GetThemeScrollBarPlaces(HTHEME theme, const ScrollBarLook& look, ScrollBarPlaces* places) {
    return theme && places && theme->Class == ThemeClass::ScrollBar &&
           ServiceOf(theme).PlaceScrollBar(look, *places);
}

namespace kernel {

// Only the pointer is kept, so the service must stay alive until another one or null is set.
void SetThemeService(ThemeService* service) {
    gService = service;
}

// Affects handles opened from now on; styled handles already given out keep drawing through the
// installed service.
void SetAppThemed(bool themed) {
    gAppThemed = themed;
}

} // namespace kernel
