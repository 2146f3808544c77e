/*
 * Popup menus appear through one program-wide display object, which starts out null and is not
 * deleted here. Popup runs the OnPopup handler first, so the handler can still change the items,
 * then hands the menu to the display and clicks the item that comes back, if there is one. With no
 * display set, nothing happens after OnPopup.
 */
#include <vcl/Menus.h>

#include <base/Classes.h>
#include <base/Consts.h>

namespace {

IPopupMenuDisplay* PopupDisplay = nullptr;

} // namespace

void SetPopupMenuDisplay(IPopupMenuDisplay* Display) {
    PopupDisplay = Display;
}

IPopupMenuDisplay* GetPopupMenuDisplay() {
    return PopupDisplay;
}

TMenuItem::TMenuItem(TComponent* AOwner) : TComponent(AOwner) {}

TMenuItem::~TMenuItem() = default;

TMenuItem* TMenuItem::GetItem(Integer Index) const {
    if (Index < 0 || Index >= GetCount())
        ListError(SListIndexError, Index);
    return FItems[static_cast<std::size_t>(Index)].get();
}

void TMenuItem::Add(TMenuItem* Item) {
    if (Item == nullptr)
        return;
    // The item must leave its owner's component list before FItems takes it over, otherwise the
    // owner and this item would both delete it.
    if (Item->GetOwner() != nullptr)
        Item->GetOwner()->RemoveComponent(Item);
    Item->FParent = this;
    FItems.emplace_back(Item);
}

void TMenuItem::Clear() {
    FItems.clear();
}

void TMenuItem::Click() {
    if (FEnabled && OnClick)
        OnClick(this);
}

TPopupMenu::TPopupMenu(TComponent* AOwner)
    : TComponent(AOwner), FItems(std::make_unique<TMenuItem>(nullptr)) {}

TPopupMenu::~TPopupMenu() = default;

void TPopupMenu::Notification(TComponent* AComponent, TOperation Operation) {
    if (Operation == opRemove && AComponent == FPopupComponent)
        FPopupComponent = nullptr;
    TComponent::Notification(AComponent, Operation);
}

void TPopupMenu::Popup(Integer X, Integer Y) {
    if (OnPopup)
        OnPopup(this);
    if (PopupDisplay == nullptr)
        return;
    if (TMenuItem* chosen = PopupDisplay->Show(this, TPoint{X, Y}))
        chosen->Click();
}
