// Check marks: a node's mark kind is chosen by its parent's CheckType, its state changes through
// SetCheckState with events and cascades, and three-state parents follow their children.

#include <mkTreeView/TreeViewNode.h>

#include <mkTreeView/CustomTreeView.h>
#include <mkTreeView/TreeViewNodes.h>

#include "NodeWatch.h"

#include <comctl/TreeViewAccessible.h>

#include <vector>

namespace {

bool IsCheckedOrPartly(TCheckState State) {
    return State == mksChecked || State == mksCheckedGrayed;
}

bool IsButtonType(TCheckType Type) {
    return Type >= mktTextButton && Type <= mktTimeButton;
}

// The state and image of a push button type, which follow the type in the same order.
TCheckState ButtonState(TCheckType Type) {
    return static_cast<TCheckState>(mksTextButton + (Type - mktTextButton));
}

Integer ButtonImage(TCheckType Type) {
    return mkCheckImage::TextButton + (Type - mktTextButton);
}

} // namespace

TCheckType TmkTreeViewNode::GoverningType() const {
    return FParent != nullptr ? FParent->FCheckType : mktNone;
}

bool TmkTreeViewNode::IsThreeState() const {
    return GoverningType() == mktCheckBoxGrayed;
}

void TmkTreeViewNode::SetCheckImage(Integer Index) {
    GetmkTreeView()->SetCheckImage(this, Index);
}

// The events of a check change run the application's handlers, which may delete this node,
// its parent, or children the cascade has not reached yet: every step checks what is still there,
// and nothing further happens to a node that is gone.
void TmkTreeViewNode::SetCheckState(TCheckState Value) {
    if (!FEnabled)
        return;
    TCustommkTreeView* tree = GetmkTreeView();
    TmkNodeWatch watch(FOwner);
    if (!tree->CanCheck(this) || !watch.Alive(this))
        return;
    TmkTreeViewNode* parent = FParent;
    const auto recalcParent = [&] {
        if (parent != nullptr && parent != FOwner->GetRoot() && watch.Alive(parent) &&
            parent->IsThreeState())
            parent->RecalcCheckState();
    };
    const TCheckType type = GoverningType();
    switch (type) {
    case mktNone:
        break;
    case mktCheckBox:
        if (IsCheckedOrPartly(Value)) {
            FCheckState = mksChecked;
            SetCheckImage(mkCheckImage::BoxOn);
        } else {
            FCheckState = mksUnchecked;
            SetCheckImage(mkCheckImage::BoxOff);
        }
        recalcParent();
        break;
    case mktCheckBoxGrayed:
        FCheckState = Value;
        if (Value == mksUnchecked)
            SetCheckImage(mkCheckImage::BoxOff);
        else if (Value == mksChecked)
            SetCheckImage(mkCheckImage::BoxOn);
        else if (Value == mksCheckedGrayed)
            SetCheckImage(mkCheckImage::BoxOnDisabled);
        if ((FCheckType == mktCheckBox || FCheckType == mktCheckBoxGrayed) &&
            (Value == mksUnchecked || Value == mksChecked) && !CascadeCheckState(Value, watch))
            return;
        recalcParent();
        break;
    case mktRadioButton:
        if (IsCheckedOrPartly(Value)) {
            FCheckState = mksChecked;
            SetCheckImage(mkCheckImage::RadioOn);
            // Radio exclusivity changes the siblings directly, disabled ones too, silently.
            for (Integer i = 0; parent != nullptr && i < parent->GetCount(); ++i) {
                TmkTreeViewNode* sibling = parent->GetChildList()[i];
                if (sibling == this || sibling == nullptr)
                    continue;
                sibling->FCheckState = mksUnchecked;
                sibling->SetCheckImage(sibling->FEnabled ? mkCheckImage::RadioOff
                                                         : mkCheckImage::RadioOffDisabled);
            }
        }
        break;
    default:
        if (IsButtonType(type) && Value == ButtonState(type)) {
            FCheckState = Value;
            SetCheckImage(ButtonImage(type));
            if (!CascadeCheckState(Value, watch))
                return;
        }
        break;
    }
    tree->Check(this);
}

// Sets the state of each child that is still a child of this node when its turn comes, in the
// order the children had; false when a handler deleted this node on the way.
bool TmkTreeViewNode::CascadeCheckState(TCheckState Value, const TmkNodeWatch& Watch) {
    const std::vector<TmkTreeViewNode*> children(GetChildList().begin(), GetChildList().end());
    for (TmkTreeViewNode* child : children) {
        if (child != nullptr && Watch.Alive(child) && child->FParent == this)
            child->SetCheckState(Value);
        if (!Watch.Alive(this))
            return false;
    }
    return true;
}

void TmkTreeViewNode::RecalcCheckState() {
    // Climbs as long as the ancestors are three-state nodes; written as a loop so that a deep
    // chain costs no stack.
    for (TmkTreeViewNode* node = this;;) {
        Integer checked = 0;
        for (TmkTreeViewNode* child : node->GetChildList())
            if (child != nullptr && IsCheckedOrPartly(child->FCheckState))
                ++checked;
        if (checked == 0) {
            node->FCheckState = mksUnchecked;
            node->SetCheckImage(mkCheckImage::BoxOff);
        } else if (checked < node->GetCount()) {
            node->FCheckState = mksCheckedGrayed;
            node->SetCheckImage(mkCheckImage::BoxOnDisabled);
        } else {
            node->FCheckState = mksChecked;
            node->SetCheckImage(mkCheckImage::BoxOn);
        }
        TmkTreeViewNode* parent = node->FParent;
        if (parent == nullptr || parent == FOwner->GetRoot() || !parent->IsThreeState())
            return;
        node = parent;
    }
}

void TmkTreeViewNode::DoCheckClick() {
    if (!FEnabled)
        return;
    const TCheckType type = GoverningType();
    switch (type) {
    case mktNone:
        return;
    case mktCheckBox:
        SetCheckState(FCheckState == mksUnchecked ? mksChecked : mksUnchecked);
        return;
    case mktCheckBoxGrayed:
        // Unchecked, partly checked, checked, unchecked.
        if (FCheckState == mksUnchecked)
            SetCheckState(mksCheckedGrayed);
        else if (FCheckState == mksChecked)
            SetCheckState(mksUnchecked);
        else if (FCheckState == mksCheckedGrayed)
            SetCheckState(mksChecked);
        return;
    case mktRadioButton:
        SetCheckState(mksChecked);
        return;
    default:
        if (IsButtonType(type))
            SetCheckState(ButtonState(type));
        return;
    }
}

void TmkTreeViewNode::SetCheckType(TCheckType Value) {
    if (Value == FCheckType)
        return;
    for (TmkTreeViewNode* child : GetChildList()) {
        if (child == nullptr)
            continue;
        const bool enabled = child->FEnabled;
        switch (Value) {
        case mktNone:
            child->FCheckState = mksUnchecked;
            child->SetCheckImage(mkCheckImage::None);
            break;
        case mktCheckBox:
            if (child->FCheckState == mksChecked)
                child->SetCheckImage(enabled ? mkCheckImage::BoxOn : mkCheckImage::BoxOnDisabled);
            else
                child->SetCheckImage(enabled ? mkCheckImage::BoxOff : mkCheckImage::BoxOffDisabled);
            break;
        case mktCheckBoxGrayed:
            child->FCheckState = mksUnchecked;
            child->SetCheckImage(enabled ? mkCheckImage::BoxOff : mkCheckImage::BoxOffDisabled);
            break;
        case mktRadioButton:
            child->FCheckState = mksUnchecked;
            child->SetCheckImage(enabled ? mkCheckImage::RadioOff : mkCheckImage::RadioOffDisabled);
            break;
        default:
            if (IsButtonType(Value)) {
                child->FCheckState = ButtonState(Value);
                child->SetCheckImage(enabled ? ButtonImage(Value) : mkCheckImage::Locked);
            }
            break;
        }
    }
    if (Value == mktRadioButton)
        for (TmkTreeViewNode* child : GetChildList())
            if (child != nullptr && child->FEnabled) {
                child->FCheckState = mksChecked;
                child->SetCheckImage(mkCheckImage::RadioOn);
                break;
            }
    FCheckType = Value;
}

void TmkTreeViewNode::SetEnabled(bool Value) {
    if (Value == FEnabled)
        return;
    FEnabled = Value;
    if (FItemId != nullptr && IsWinEventHookInstalled())
        NotifyStateChange(GetHandle(), TTreeViewAccessible::ChildOf(FItemId),
                          STATE_SYSTEM_UNAVAILABLE);
    const TCheckType type = GoverningType();
    if (type == mktNone)
        return;
    using namespace mkCheckImage;
    const Integer image = FStateIndex;
    Integer next = image;
    if (Value) {
        if (image == BoxOffDisabled)
            next = BoxOff;
        else if (image == BoxOnDisabled && type == mktCheckBox)
            // Under the three-state type the same image also means partly checked, so it stays.
            next = BoxOn;
        else if (image == RadioOffDisabled)
            next = RadioOff;
        else if (image == RadioOnDisabled)
            next = RadioOn;
        else if (image == Locked && IsButtonType(type))
            next = ButtonImage(type);
    } else {
        if (image == BoxOff)
            next = BoxOffDisabled;
        else if (image == BoxOn)
            next = BoxOnDisabled;
        else if (image == RadioOff)
            next = RadioOffDisabled;
        else if (image == RadioOn)
            next = RadioOnDisabled;
        else if (image >= TextButton && image <= TimeButton)
            next = Locked;
    }
    if (next != image)
        SetCheckImage(next);
}
