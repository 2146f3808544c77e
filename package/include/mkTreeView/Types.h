#pragma once
// The enumerations, sets, event types and the exception class of the tree component. Events
// are std::function members of the control; Sender is the control (the node collection for
// OnDeletion), and var parameters are references.

#include <base/Exceptions.h>
#include <base/Object.h>
#include <base/Set.h>
#include <base/Types.h>
#include <win/WinTypes.h>

#include <functional>

class TmkTreeViewNode;
class TmkTreeViewNodes;
class TCustommkTreeView;
class TPopupMenu;

// The error the tree raises for its own faults (an index beyond a node's children, ...).
MK_DECLARE_EXCEPTION(EmkTreeViewError, Exception);

// States a caller can ask a node about and that the drawing events report.
enum TNodeState : Byte {
    nsChecked,
    nsCut,
    nsDisabled,
    nsDropHilited,
    nsExpanded,
    nsExpandedOnce,
    nsExpandPartial,
    nsFocused,
    nsGrayed,
    nsHot,
    nsIndeterminate,
    nsMarked,
    nsSelected,
};
using TNodeStates = TSet<TNodeState, nsSelected>;

// The kind of mark a sibling group shows. A node's CheckType governs its children; values above
// mktTimeButton may be stored and then govern nothing.
enum TCheckType : Byte {
    mktNone,
    mktCheckBox,
    mktCheckBoxGrayed,
    mktRadioButton,
    mktTextButton,
    mktNumberButton,
    mktDateButton,
    mktTimeButton,
};

enum TCheckState : Byte {
    mksUnchecked,
    mksChecked,
    mksGrayed,
    mksCheckedGrayed,
    mksTextButton,
    mksNumberButton,
    mksDateButton,
    mksTimeButton,
};

// Where a new node goes among its siblings.
enum TAddMode : Byte { taAddFirst, taAdd, taInsert };
// The target position of a moved node.
enum TNodeAttachMode : Byte { naAdd, naAddFirst, naAddChild, naAddChildFirst, naInsert };

enum TFindOption : Byte { mkfoText, mkfoData };
using TFindOptions = TSet<TFindOption, mkfoData>;

enum TSelectType : Byte { stSet, stReset, stToggle };
enum TSortType : Byte { stNone, stData, stText, stBoth };

enum TTreeOption : Byte {
    moAutoExpand,
    moAutoEraseBackground,
    moAutoScroll,
    moCheckSupport,
    moHideSelection,
    moHotTrack,
    moLevelSelection,
    moMultiSelect,
    moNoScroll,
    moReadOnly,
    moRightClickSelect,
    moRowSelect,
    moShowButtons,
    moShowLines,
    moShowRoot,
    moToolTips,
    moVerifyData,
};
using TTreeOptions = TSet<TTreeOption, moVerifyData>;

// The message of a native insertion the control refused.
constexpr char SInsertError[] = "Unable to insert an item";

// The check image indexes of the mark strip; 0 shows no state image.
namespace mkCheckImage {
constexpr Integer None = 0;
constexpr Integer BoxOff = 1;
constexpr Integer BoxOn = 2;
constexpr Integer BoxOffDisabled = 3;
// A checked disabled box, and also the partly checked box.
constexpr Integer BoxOnDisabled = 4;
constexpr Integer RadioOff = 5;
constexpr Integer RadioOn = 6;
constexpr Integer RadioOffDisabled = 7;
constexpr Integer RadioOnDisabled = 8;
constexpr Integer TextButton = 9;
constexpr Integer NumberButton = 10;
constexpr Integer DateButton = 11;
constexpr Integer TimeButton = 12;
// The padlock: the disabled form of any push button.
constexpr Integer Locked = 13;

// The image of an enabled, unchecked node whose siblings are governed by Type: what a new or
// moved node shows first.
constexpr Integer Unchecked(TCheckType Type) {
    switch (Type) {
    case mktCheckBox:
    case mktCheckBoxGrayed:
        return BoxOff;
    case mktRadioButton:
        return RadioOff;
    case mktTextButton:
        return TextButton;
    case mktNumberButton:
        return NumberButton;
    case mktDateButton:
        return DateButton;
    case mktTimeButton:
        return TimeButton;
    default:
        return None;
    }
}
} // namespace mkCheckImage

// A node class, as OnCreateNode may substitute it: a routine that makes a node of that class
// for a collection. mkNodeClass<T> is the class T.
using TmkTreeViewNodeClass = TmkTreeViewNode* (*)(TmkTreeViewNodes* Owner);
template <typename T> TmkTreeViewNode* mkNodeClass(TmkTreeViewNodes* Owner) {
    return new T(Owner);
}

using TTVChangingEvent =
    std::function<void(TObject* Sender, TmkTreeViewNode* Node, bool& AllowChange)>;
using TTVChangedEvent = std::function<void(TObject* Sender, TmkTreeViewNode* Node)>;
using TTVCheckingEvent =
    std::function<void(TObject* Sender, TmkTreeViewNode* Node, bool& CanCheck)>;
using TTVCheckedEvent = std::function<void(TObject* Sender, TmkTreeViewNode* Node)>;
using TTVExpandingEvent =
    std::function<void(TObject* Sender, TmkTreeViewNode* Node, bool& AllowExpansion)>;
using TTVCollapsingEvent =
    std::function<void(TObject* Sender, TmkTreeViewNode* Node, bool& AllowCollapse)>;
using TTVExpandedEvent = std::function<void(TObject* Sender, TmkTreeViewNode* Node)>;
using TTVCreateNodeEvent = std::function<void(TObject* Sender, TmkTreeViewNodeClass& NodeClass)>;
using TTVAutoExpandingEvent =
    std::function<void(TObject* Sender, TmkTreeViewNode* Node, bool& AutoCollapse)>;

// A sort routine: the two nodes (as the native items' parameters hold them) and the caller's
// data; negative when the first node sorts before the second, positive after, 0 equal.
using TTVSortProc = int (*)(LPARAM Node1, LPARAM Node2, LPARAM Data);
// Compare must be set by the handler; negative puts Node1 first.
using TTVCompareEvent = std::function<void(TObject* Sender, TmkTreeViewNode* Node1,
                                           TmkTreeViewNode* Node2, Integer Data, Integer& Compare)>;
// Asked when a line of indented text goes down more than one level; clearing RaiseException
// lets reading go on.
using TLevelErrorEvent = std::function<void(Integer Line, bool& RaiseException)>;

// Where a point lies relative to the tree's items (GetHitTestInfoAt); several may hold at once.
enum THitTest : Byte {
    htAbove,
    htBelow,
    htNowhere,
    htOnItem,
    htOnButton,
    htOnIcon,
    htOnIndent,
    htOnLabel,
    htOnRight,
    htOnStateIcon,
    htToLeft,
    htToRight,
};
using THitTests = TSet<THitTest, htToRight>;

// Asked on a right click for the pop-up menu of Node, then of each ancestor while AskParent stays
// True and no menu was given.
using TTVPopupEvent = std::function<void(TObject* Sender, TmkTreeViewNode* Node, bool& AskParent,
                                         TPopupMenu*& PopupMenu)>;
// Asked on F1 for the help context of Node; leaving it 0 lets the parent node be asked.
using TTVHelpContextEvent =
    std::function<void(TObject* Sender, TmkTreeViewNode* Node, Integer& HelpContext)>;
// Asked before a label edit starts; AllowEdit may be changed either way.
using TTVEditingEvent =
    std::function<void(TObject* Sender, TmkTreeViewNode* Node, bool& AllowEdit)>;
// After a label edit: S is the text as typed; the node's text is already set.
using TTVEditedEvent = std::function<void(TObject* Sender, TmkTreeViewNode* Node, String& S)>;

// The directions in which the control scrolls by itself while the mouse rests near an edge, in
// the order that fixes their ordinals and set values.
enum TScrollDirectionItem : Byte { sdLeft, sdUp, sdRight, sdDown };
using TScrollDirection = TSet<TScrollDirectionItem, sdDown>;
