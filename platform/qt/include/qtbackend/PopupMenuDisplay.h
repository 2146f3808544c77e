#pragma once
// The class library's pop-up menus on the screen: each TPopupMenu is shown as a QMenu at its
// screen point, modally, with its items' captions, check marks, enabled states, separators and
// sub-menus. qtbackend::Install installs it.

#include <vcl/Menus.h>

namespace qtbackend {

class PopupMenuDisplay final : public IPopupMenuDisplay {
public:
    // Shows Menu at ScreenPos until the user chooses; the chosen item, or nil.
    TMenuItem* Show(TPopupMenu* Menu, TPoint ScreenPos) override;
};

} // namespace qtbackend
