#pragma once
// Visual styles on Qt: the platform's theme parts drawn by a QStyle in the application's
// palette, so that every Qt style installed on the machine (Fusion, Breeze, Adwaita) draws the
// platform's controls as it draws its own widgets.

#include <gfx/UxTheme.h>

#include <QPointer>
#include <QStyle>

namespace qtbackend {

class QtThemeService final : public ThemeService {
public:
    // With no style the application's style at the time of each drawing is used, so that a
    // change of style takes effect at once.
    explicit QtThemeService(QStyle* style = nullptr) : FStyle(style) {}

    bool DrawPart(HDC dc, ThemeClass themeClass, int part, int state, const RECT& rect) override;
    SIZE PartSize(ThemeClass themeClass, int part, int state) override;
    // Draws a scroll bar as the style's complex control.
    bool DrawScrollBar(HDC dc, const ScrollBarLook& look) override;
    // The pieces of a scroll bar where the style puts them.
    bool PlaceScrollBar(const ScrollBarLook& look, ScrollBarPlaces& places) override;

private:
    QStyle* Style() const;

    QPointer<QStyle> FStyle;
};

// Installs the service as the platform's styled one (with the application's style unless one is
// given), and refreshes every window. Install does it on a real screen; offscreen the platform
// stays classic unless a program or a test calls this.
void InstallVisualStyles(QStyle* style = nullptr);
// Goes back to the classic pictures only, and refreshes every window.
void RemoveVisualStyles();
// Refreshes every window after a change of the application's style or palette while a styled
// service is installed: the controls rebuild what they drew with it (the check images).
void FollowStyleChange();

} // namespace qtbackend
