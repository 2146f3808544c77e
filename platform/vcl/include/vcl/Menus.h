#pragma once
// Pop-up menus: TMenuItem (a command with a caption, or a sub-menu of further items) and
// TPopupMenu, which shows its items at a screen point and runs the chosen item's OnClick.
// Showing is the screen's business: a backend installs an IPopupMenuDisplay (the Qt backend a
// real menu); tests install one that chooses by script. Without one nothing is chosen.

#include <vcl/Component.h>

#include <base/Geometry.h>

#include <memory>
#include <vector>

// A command of a menu, with a caption, or a sub-menu of further items.
class TMenuItem : public TComponent {
public:
    // Makes an enabled, unchecked item, owned by AOwner.
    explicit TMenuItem(TComponent* AOwner);
    ~TMenuItem() override;

    // The item's caption.
    const String& GetCaption() const { return FCaption; }
    // Sets the item's caption.
    void SetCaption(const String& Value) { FCaption = Value; }
    // Whether the item shows a check mark.
    bool GetChecked() const { return FChecked; }
    // Shows or hides the item's check mark.
    void SetChecked(bool Value) { FChecked = Value; }
    // Whether the item can be chosen.
    bool GetEnabled() const { return FEnabled; }
    // Makes the item choosable or not.
    void SetEnabled(bool Value) { FEnabled = Value; }
    // The caption "-" makes a separator line, as in the class library.
    bool IsLine() const { return FCaption == "-"; }

    // Sub-items. Added items are owned by this item and freed with it (or by Clear).
    Integer GetCount() const { return static_cast<Integer>(FItems.size()); }
    // Raises EListError for an index outside 0..Count-1.
    TMenuItem* GetItem(Integer Index) const;
    // Appends a sub-item, which this item then owns.
    void Add(TMenuItem* Item);
    // Frees every sub-item.
    void Clear();
    // The item this one is a sub-item of; nil for none.
    TMenuItem* GetParent() const { return FParent; }

    // Fires OnClick; the menu calls it for the item the user chose.
    virtual void Click();

    // Called when the user chooses the item.
    TNotifyEvent OnClick;

private:
    String FCaption;
    bool FChecked = false;
    bool FEnabled = true;
    TMenuItem* FParent = nullptr;
    std::vector<std::unique_ptr<TMenuItem>> FItems;
};

class TPopupMenu;

// Shows a pop-up menu at a screen point, modally, and returns the item chosen (any level), or
// nullptr when the menu was dismissed.
class IPopupMenuDisplay {
public:
    virtual ~IPopupMenuDisplay() = default;
    // Shows Menu at ScreenPos until the user chooses; the chosen item, or nil.
    virtual TMenuItem* Show(TPopupMenu* Menu, TPoint ScreenPos) = 0;
};

// The display in use; nullptr (the default) chooses nothing. The caller keeps ownership.
void SetPopupMenuDisplay(IPopupMenuDisplay* Display);
// The display in use; nil for none.
IPopupMenuDisplay* GetPopupMenuDisplay();

// A pop-up menu: shows its items at a screen point and runs the chosen item's Click.
class TPopupMenu : public TComponent {
public:
    // Makes an empty menu, owned by AOwner.
    explicit TPopupMenu(TComponent* AOwner);
    ~TPopupMenu() override;

    // The root item; its sub-items are the menu's entries.
    TMenuItem* GetItems() const { return FItems.get(); }
    // The component the menu was last popped up for; set by whoever pops it up.
    TComponent* GetPopupComponent() const { return FPopupComponent; }
    void SetPopupComponent(TComponent* Value) { FPopupComponent = Value; }
    // Whether the menu pops up by itself when the control it belongs to is asked for its context
    // menu; true by default.
    bool GetAutoPopup() const { return FAutoPopup; }
    void SetAutoPopup(bool Value) { FAutoPopup = Value; }

    // Fires OnPopup, shows the menu with its top-left corner at the screen point (X, Y) and,
    // once it is closed, runs the chosen item's Click.
    virtual void Popup(Integer X, Integer Y);

    // Called before the menu is shown.
    TNotifyEvent OnPopup;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    std::unique_ptr<TMenuItem> FItems;
    TComponent* FPopupComponent = nullptr;
    bool FAutoPopup = true;
};
