// Check marks: a node's mark kind is chosen by its parent's CheckType, its state changes through
// SetCheckState with events and cascades, and three-state parents follow their children.

#include <mkTreeView/TreeViewNode.h>

#include <mkTreeView/CustomTreeView.h>
#include <mkTreeView/TreeViewNodes.h>

#include "NodeWatch.h"
#include "TreeViewNodeDoor.h"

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

// The enabled image of a node in State among siblings governed by Type, as the operations below
// draw it; a state that no rule of the type draws shows the type's unchecked image.
Integer MarkImage(TCheckType Type, TCheckState State) {
    switch (Type) {
    case mktCheckBox:
        return IsCheckedOrPartly(State) ? mkCheckImage::BoxOn : mkCheckImage::BoxOff;
    case mktCheckBoxGrayed:
        if (State == mksChecked)
            return mkCheckImage::BoxOn;
        return State == mksCheckedGrayed ? mkCheckImage::BoxOnDisabled : mkCheckImage::BoxOff;
    case mktRadioButton:
        return IsCheckedOrPartly(State) ? mkCheckImage::RadioOn : mkCheckImage::RadioOff;
    default:
        return mkCheckImage::Unchecked(Type);
    }
}

} // namespace

TCheckType TmkTreeViewNodeDoor::GoverningType(const TmkTreeViewNode& Self) {
    return Self.FParent != nullptr ? Self.FParent->FCheckType : mktNone;
}

bool TmkTreeViewNodeDoor::IsThreeState(const TmkTreeViewNode& Self) {
    return TmkTreeViewNodeDoor::GoverningType(Self) == mktCheckBoxGrayed;
}

// Check images show only with moCheckSupport; the node writes its own state image directly.
void TmkTreeViewNodeDoor::SetCheckImage(TmkTreeViewNode& Self, Integer Index) {
    if (Self.GetmkTreeView()->GetOptions().Contains(moCheckSupport))
        Self.SetStateIndex(Index);
}

void TmkTreeViewNode::SetCheckState(TCheckState Value) {
    TmkTreeViewNodeDoor::ChangeCheckState(*this, Value, false);
}

// The events of a check change run the application's handlers, which may delete this node,
// its parent, or children the cascade has not reached yet: every step checks what is still there,
// and nothing further happens to a node that is gone.
//
// A check state read from a tree stream (AsRead) goes back as it was written. It is asked for
// and reported as any other change (OnChecking, which may refuse, then OnChecked), but the rules
// of the governing type are not applied again: they would change what the program saw before
// the save. A three-state parent would be recomputed from the children read after it, a partly
// checked node under check boxes would come back checked, a checked radio button would uncheck
// the buttons read before it. The node's image is the one its record holds; only a node read
// without one, saved while check images were off, is given the image of its mark.
void TmkTreeViewNodeDoor::ChangeCheckState(TmkTreeViewNode& Self, TCheckState Value, bool AsRead) {
    if (!Self.FEnabled)
        return;
    TCustommkTreeView* tree = Self.GetmkTreeView();
    TmkNodeWatch watch(Self.FOwner);
    if (!tree->CanCheck(&Self) || !watch.Alive(&Self))
        return;
    if (AsRead) {
        Self.FCheckState = Value;
        if (Self.FStateIndex <= mkCheckImage::None) {
            const Integer image = MarkImage(TmkTreeViewNodeDoor::GoverningType(Self), Value);
            if (image != mkCheckImage::None)
                TmkTreeViewNodeDoor::SetCheckImage(Self, image);
        }
    } else if (!TmkTreeViewNodeDoor::ApplyCheckRules(Self, Value, watch)) {
        return;
    }
    tree->Check(&Self);
}

// The change of SetCheckState under the governing type, with its cascade and the recalculation
// of a three-state parent; false when a handler deleted this node on the way.
bool TmkTreeViewNodeDoor::ApplyCheckRules(TmkTreeViewNode& Self, TCheckState Value,
                                          const TmkNodeWatch& Watch) {
    TmkTreeViewNode* parent = Self.FParent;
    const auto recalcParent = [&] {
        if (parent != nullptr && parent != Self.FOwner->GetRoot() && Watch.Alive(parent) &&
            TmkTreeViewNodeDoor::IsThreeState(*parent))
            TmkTreeViewNodeDoor::RecalcCheckState(*parent);
    };
    const TCheckType type = TmkTreeViewNodeDoor::GoverningType(Self);
    switch (type) {
    case mktNone:
        break;
    case mktCheckBox:
        if (IsCheckedOrPartly(Value)) {
            Self.FCheckState = mksChecked;
            TmkTreeViewNodeDoor::SetCheckImage(Self, mkCheckImage::BoxOn);
        } else {
            Self.FCheckState = mksUnchecked;
            TmkTreeViewNodeDoor::SetCheckImage(Self, mkCheckImage::BoxOff);
        }
        recalcParent();
        break;
    case mktCheckBoxGrayed:
        Self.FCheckState = Value;
        if (Value == mksUnchecked)
            TmkTreeViewNodeDoor::SetCheckImage(Self, mkCheckImage::BoxOff);
        else if (Value == mksChecked)
            TmkTreeViewNodeDoor::SetCheckImage(Self, mkCheckImage::BoxOn);
        else if (Value == mksCheckedGrayed)
            TmkTreeViewNodeDoor::SetCheckImage(Self, mkCheckImage::BoxOnDisabled);
        if ((Self.FCheckType == mktCheckBox || Self.FCheckType == mktCheckBoxGrayed) &&
            (Value == mksUnchecked || Value == mksChecked) &&
            !TmkTreeViewNodeDoor::CascadeCheckState(Self, Value, Watch))
            return false;
        recalcParent();
        break;
    case mktRadioButton:
        if (IsCheckedOrPartly(Value)) {
            Self.FCheckState = mksChecked;
            TmkTreeViewNodeDoor::SetCheckImage(Self, mkCheckImage::RadioOn);
            // Radio exclusivity changes the siblings directly, disabled ones too, silently.
            for (Integer i = 0; parent != nullptr && i < parent->GetCount(); ++i) {
                TmkTreeViewNode* sibling = parent->GetChildList()[i];
                if (sibling == &Self || sibling == nullptr)
                    continue;
                sibling->FCheckState = mksUnchecked;
                TmkTreeViewNodeDoor::SetCheckImage(*sibling, sibling->FEnabled
                                                                 ? mkCheckImage::RadioOff
                                                                 : mkCheckImage::RadioOffDisabled);
            }
        }
        break;
    default:
        if (IsButtonType(type) && Value == ButtonState(type)) {
            Self.FCheckState = Value;
            TmkTreeViewNodeDoor::SetCheckImage(Self, ButtonImage(type));
            if (!TmkTreeViewNodeDoor::CascadeCheckState(Self, Value, Watch))
                return false;
        }
        break;
    }
    return true;
}

// Sets the state of each child that is still a child of this node when its turn comes, in the
// order the children had; false when a handler deleted this node on the way.
bool TmkTreeViewNodeDoor::CascadeCheckState(TmkTreeViewNode& Self, TCheckState Value,
                                            const TmkNodeWatch& Watch) {
    const std::vector<TmkTreeViewNode*> children(Self.GetChildList().begin(),
                                                 Self.GetChildList().end());
    for (TmkTreeViewNode* child : children) {
        if (child != nullptr && Watch.Alive(child) && child->FParent == &Self)
            child->SetCheckState(Value);
        if (!Watch.Alive(&Self))
            return false;
    }
    return true;
}

void TmkTreeViewNodeDoor::RecalcCheckState(TmkTreeViewNode& Self) {
    // Climbs as long as the ancestors are three-state nodes; written as a loop so that a deep
    // chain costs no stack.
    for (TmkTreeViewNode* node = &Self;;) {
        Integer checked = 0;
        for (TmkTreeViewNode* child : node->GetChildList())
            if (child != nullptr && IsCheckedOrPartly(child->FCheckState))
                ++checked;
        if (checked == 0) {
            node->FCheckState = mksUnchecked;
            TmkTreeViewNodeDoor::SetCheckImage(*node, mkCheckImage::BoxOff);
        } else if (checked < node->GetCount()) {
            node->FCheckState = mksCheckedGrayed;
            TmkTreeViewNodeDoor::SetCheckImage(*node, mkCheckImage::BoxOnDisabled);
        } else {
            node->FCheckState = mksChecked;
            TmkTreeViewNodeDoor::SetCheckImage(*node, mkCheckImage::BoxOn);
        }
        TmkTreeViewNode* parent = node->FParent;
        if (parent == nullptr || parent == Self.FOwner->GetRoot() ||
            !TmkTreeViewNodeDoor::IsThreeState(*parent))
            return;
        node = parent;
    }
}

void TmkTreeViewNode::DoCheckClick() {
    if (!FEnabled)
        return;
    const TCheckType type = TmkTreeViewNodeDoor::GoverningType(*this);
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
            TmkTreeViewNodeDoor::SetCheckImage(*child, mkCheckImage::None);
            break;
        case mktCheckBox:
            if (child->FCheckState == mksChecked)
                TmkTreeViewNodeDoor::SetCheckImage(*child, enabled ? mkCheckImage::BoxOn
                                                                   : mkCheckImage::BoxOnDisabled);
            else
                TmkTreeViewNodeDoor::SetCheckImage(*child, enabled ? mkCheckImage::BoxOff
                                                                   : mkCheckImage::BoxOffDisabled);
            break;
        case mktCheckBoxGrayed:
            child->FCheckState = mksUnchecked;
            TmkTreeViewNodeDoor::SetCheckImage(*child, enabled ? mkCheckImage::BoxOff
                                                               : mkCheckImage::BoxOffDisabled);
            break;
        case mktRadioButton:
            child->FCheckState = mksUnchecked;
            TmkTreeViewNodeDoor::SetCheckImage(*child, enabled ? mkCheckImage::RadioOff
                                                               : mkCheckImage::RadioOffDisabled);
            break;
        default:
            if (IsButtonType(Value)) {
                child->FCheckState = ButtonState(Value);
                TmkTreeViewNodeDoor::SetCheckImage(*child, enabled ? ButtonImage(Value)
                                                                   : mkCheckImage::Locked);
            }
            break;
        }
    }
    if (Value == mktRadioButton)
        for (TmkTreeViewNode* child : GetChildList())
            if (child != nullptr && child->FEnabled) {
                child->FCheckState = mksChecked;
                TmkTreeViewNodeDoor::SetCheckImage(*child, mkCheckImage::RadioOn);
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
    const TCheckType type = TmkTreeViewNodeDoor::GoverningType(*this);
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
        TmkTreeViewNodeDoor::SetCheckImage(*this, next);
}
