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
// A set of node states.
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

// A node's mark: the states of check boxes and radio buttons, and the push buttons.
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

// What Find compares: the text, the data.
enum TFindOption : Byte { mkfoText, mkfoData };
// A set of Find options.
using TFindOptions = TSet<TFindOption, mkfoData>;

// What SelectNode does to a node's selection.
enum TSelectType : Byte { stSet, stReset, stToggle };
// How the tree keeps itself sorted: not at all, by data (OnCompare), by text, or by both.
enum TSortType : Byte { stNone, stData, stText, stBoth };

// The control's options.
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
// A set of the control's options.
using TTreeOptions = TSet<TTreeOption, moVerifyData>;

// The message of a native insertion the control refused.
constexpr char SInsertError[] = "Unable to insert an item";

// The check image indexes of the mark strip; 0 shows no state image.
namespace mkCheckImage {
// No state image.
constexpr Integer None = 0;
// An enabled, unchecked check box.
constexpr Integer BoxOff = 1;
// An enabled, checked check box.
constexpr Integer BoxOn = 2;
// A disabled, unchecked check box.
constexpr Integer BoxOffDisabled = 3;
// A checked disabled box, and also the partly checked box.
constexpr Integer BoxOnDisabled = 4;
// An enabled, unselected radio button.
constexpr Integer RadioOff = 5;
// An enabled, selected radio button.
constexpr Integer RadioOn = 6;
// A disabled, unselected radio button.
constexpr Integer RadioOffDisabled = 7;
// A disabled, selected radio button.
constexpr Integer RadioOnDisabled = 8;
// The push button of a text value.
constexpr Integer TextButton = 9;
// The push button of a number value.
constexpr Integer NumberButton = 10;
// The push button of a date value.
constexpr Integer DateButton = 11;
// The push button of a time value.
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
// The node class of T, a class derived from TmkTreeViewNode.
template <typename T> TmkTreeViewNode* mkNodeClass(TmkTreeViewNodes* Owner) {
    return new T(Owner);
}

// Asked before the selection moves to Node; clearing AllowChange keeps it where it is.
using TTVChangingEvent =
    std::function<void(TObject* Sender, TmkTreeViewNode* Node, bool& AllowChange)>;
// Reports something that happened to Node.
using TTVChangedEvent = std::function<void(TObject* Sender, TmkTreeViewNode* Node)>;
// Asked before Node's mark changes; clearing CanCheck keeps it.
using TTVCheckingEvent =
    std::function<void(TObject* Sender, TmkTreeViewNode* Node, bool& CanCheck)>;
// Reports that Node's mark changed.
using TTVCheckedEvent = std::function<void(TObject* Sender, TmkTreeViewNode* Node)>;
// Asked before Node expands; clearing AllowExpansion keeps it collapsed.
using TTVExpandingEvent =
    std::function<void(TObject* Sender, TmkTreeViewNode* Node, bool& AllowExpansion)>;
// Asked before Node collapses; clearing AllowCollapse keeps it expanded.
using TTVCollapsingEvent =
    std::function<void(TObject* Sender, TmkTreeViewNode* Node, bool& AllowCollapse)>;
// Reports that Node expanded or collapsed.
using TTVExpandedEvent = std::function<void(TObject* Sender, TmkTreeViewNode* Node)>;
// Asked for the class of a new node; NodeClass may be replaced.
using TTVCreateNodeEvent = std::function<void(TObject* Sender, TmkTreeViewNodeClass& NodeClass)>;
// Reports a node the native control expanded by itself; see OnAutoExpanded.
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
// A set of hit-test results.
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
// A set of scroll directions.
using TScrollDirection = TSet<TScrollDirectionItem, sdDown>;
