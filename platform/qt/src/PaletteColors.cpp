#include <qtbackend/PaletteColors.h>

#include <gfx/SysColors.h>
#include <win/Kernel.h>
#include <win/WinUser.h>

#include <QGuiApplication>
#include <QPalette>
#include <iterator>

namespace qtbackend {
namespace {

struct RoleOfColor {
    int Index;
    QPalette::ColorGroup Group;
    QPalette::ColorRole Role;
};

// Which palette role stands for each system colour. The 3-D shades go from light to dark as the
// palette's do; window frames and captions keep their classic colours, as nothing of ours draws
// a caption.
constexpr RoleOfColor Roles[] = {
    {COLOR_WINDOW, QPalette::Active, QPalette::Base},
    {COLOR_WINDOWTEXT, QPalette::Active, QPalette::Text},
    {COLOR_HIGHLIGHT, QPalette::Active, QPalette::Highlight},
    {COLOR_HIGHLIGHTTEXT, QPalette::Active, QPalette::HighlightedText},
    {COLOR_BTNFACE, QPalette::Active, QPalette::Button},
    {COLOR_BTNTEXT, QPalette::Active, QPalette::ButtonText},
    {COLOR_BTNHIGHLIGHT, QPalette::Active, QPalette::Light},
    {COLOR_3DLIGHT, QPalette::Active, QPalette::Midlight},
    {COLOR_BTNSHADOW, QPalette::Active, QPalette::Dark},
    {COLOR_3DDKSHADOW, QPalette::Active, QPalette::Shadow},
    {COLOR_GRAYTEXT, QPalette::Disabled, QPalette::Text},
    {COLOR_INFOBK, QPalette::Active, QPalette::ToolTipBase},
    {COLOR_INFOTEXT, QPalette::Active, QPalette::ToolTipText},
    {COLOR_HOTLIGHT, QPalette::Active, QPalette::Link},
    {COLOR_MENU, QPalette::Active, QPalette::Window},
    {COLOR_MENUTEXT, QPalette::Active, QPalette::WindowText},
    {COLOR_MENUBAR, QPalette::Active, QPalette::Window},
    {COLOR_MENUHILIGHT, QPalette::Active, QPalette::Highlight},
    {COLOR_APPWORKSPACE, QPalette::Active, QPalette::Window},
    {COLOR_SCROLLBAR, QPalette::Active, QPalette::Mid},
};

// Off until the palette's colours are applied: offscreen the classic colours stay put.
bool gFollowsPalette = false;

} // namespace

void ApplyPaletteColors(const QPalette& palette) {
    int indexes[std::size(Roles)];
    COLORREF colors[std::size(Roles)];
    for (std::size_t i = 0; i < std::size(Roles); ++i) {
        const QColor c = palette.color(Roles[i].Group, Roles[i].Role);
        indexes[i] = Roles[i].Index;
        colors[i] = RGB(c.red(), c.green(), c.blue());
    }
    SetSysColors(static_cast<int>(std::size(Roles)), indexes, colors);
    gFollowsPalette = true;
    kernel::BroadcastSysColorChange();
}

void ApplyClassicColors() {
    kernel::ResetSysColors();
    gFollowsPalette = false;
    kernel::BroadcastSysColorChange();
}

void FollowPaletteChange() {
    if (gFollowsPalette)
        ApplyPaletteColors(QGuiApplication::palette());
}

} // namespace qtbackend
