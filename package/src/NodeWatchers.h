#pragma once
// Who could see the difference between the model's careful way of doing a thing (node by node,
// each step reported, each handler asked) and a fast path that comes to the same tree at once.
// One question serves every fast path: TmkNodeWatchers::Of answers what is watching the tree now,
// and each fast path compares that answer with the watchers that would see its own difference.
//
// The checks that depend on the nodes a walk goes over (a node of a derived class, one being
// deleted, one without a native item, check marks) stay with the walk that needs them;
// IsPlainLiveNode is the part that every such walk shares.

#include <base/Set.h>

class TCustommkTreeView;
class TmkTreeViewNode;

// Something that could notice how the tree does a change.
enum class TmkWatcher {
    // The control is of a class derived from the library's own, so its virtual methods may be
    // overridden.
    DerivedControl,
    // The control has no window, so there is no native control to take a fast path in.
    NoWindow,
    OnDeletion,
    OnChanging,
    OnChange,
    // OnChecking or OnChecked.
    CheckEvents,
    // OnExpanding or OnExpanded.
    ExpandEvents,
    // OnCollapsing or OnCollapsed.
    CollapseEvents,
    OnCreateNode,
    // A ChangeDelay is set, so every change restarts the delayed notification.
    ChangeDelay,
    // A delayed change notification waits to fire.
    PendingChange,
    // A sort order is kept, so a new node finds its place by comparison.
    SortOrder,
    // A node's label is being edited.
    LabelEdit,
    // The native control has a caret node.
    Caret,
    // A gesture of the pointer holds a node: a right click, a drag, a press on a check image or
    // a rubber band.
    PointerGesture,
};

// A set of watchers.
using TmkWatchers = TSet<TmkWatcher, TmkWatcher::PointerGesture>;

// The one place that asks what watches a tree; it reads the gestures the control keeps through
// the control's door (CustomTreeViewDoor.h).
class TmkNodeWatchers {
public:
    // The members of Asked that watch Tree now. Only the asked members are looked at, so that a
    // caller on a path taken once per node pays only for what it needs: the label edit and the
    // caret each cost a message to the window, and are looked at only where a window exists.
    static TmkWatchers Of(TCustommkTreeView& Tree, TmkWatchers Asked);
};

// The watchers that would see each fast path's difference.
namespace mkWatchedBy {

// Clearing every node with one native deletion that reports nothing: the nodes go without
// OnDeletion, the expanded ones without collapsing, the caret without a change.
inline constexpr TmkWatchers SilentClear{TmkWatcher::DerivedControl, TmkWatcher::OnDeletion,
                                         TmkWatcher::OnChanging,     TmkWatcher::OnChange,
                                         TmkWatcher::CollapseEvents, TmkWatcher::LabelEdit,
                                         TmkWatcher::Caret,          TmkWatcher::PointerGesture};

// Deleting each node of the selection with its subtree in one native deletion that reports
// nothing: the same watchers see that as see a silent clear.
inline constexpr TmkWatchers SilentSelectionDeletion = SilentClear;

// Reading a tree file's nodes each in one native insertion with every field set at once: no
// OnCreateNode, no insertion into a sort order, no per-field events or restarted notification.
inline constexpr TmkWatchers LeanRead{
    TmkWatcher::DerivedControl, TmkWatcher::NoWindow,       TmkWatcher::OnCreateNode,
    TmkWatcher::OnChange,       TmkWatcher::OnChanging,     TmkWatcher::CheckEvents,
    TmkWatcher::ExpandEvents,   TmkWatcher::CollapseEvents, TmkWatcher::SortOrder,
    TmkWatcher::ChangeDelay,    TmkWatcher::PendingChange};

// Moving a subtree's native items in place instead of re-creating them: no check marks
// recomputed, no expansion events, no restarted notification, no label editor lost.
inline constexpr TmkWatchers Relink{TmkWatcher::DerivedControl, TmkWatcher::CheckEvents,
                                    TmkWatcher::ExpandEvents,   TmkWatcher::CollapseEvents,
                                    TmkWatcher::ChangeDelay,    TmkWatcher::PendingChange,
                                    TmkWatcher::LabelEdit};

// Selecting or unselecting nodes without asking whether the selection may change: a derived
// control may override CanChange.
inline constexpr TmkWatchers UnaskedSelection{TmkWatcher::DerivedControl, TmkWatcher::OnChanging};

} // namespace mkWatchedBy

// Whether a fast path's walk may handle Node as the library's own: a node of the library's own
// class, not being deleted, with its native item.
bool IsPlainLiveNode(const TmkTreeViewNode* Node);
