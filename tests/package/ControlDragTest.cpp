// Dragging nodes by scripted mouse gestures through the kernel's input queue, with the drag
// timers on the virtual clock: the drop highlight follows the cursor, a collapsed target opens
// after a second's pause, the edges scroll the tree ever faster and stop at the ends, and a drop
// moves a node, within the tree or into another one.

#include "InputFixture.h"

#include <vcl/DragObject.h>

namespace mktest {
namespace {

// Shared set-up for tests that hold a drag open across several steps. StartDrag presses and moves
// until the tree reports a drag, DragTo moves the cursor with the button still down, and a test
// then drops, cancels or simply ends. Points are client coordinates of Tree, even when they lie
// outside it. Between the gestures the tests advance the virtual clock by hand, so the waits for
// opening and scrolling are exact.
class ControlDragTest : public InputTest {
protected:
    void SetUp() override {
        InputTest::SetUp();
        Tree->SetDragMode(dmAutomatic);
        // The cast yields null for a source that is not one of these trees, and null turns into
        // false, so such a drag is refused.
        Tree->OnDragOver = [](TObject*, TObject* Source, Integer, Integer, TDragState,
                              bool& Accept) { Accept = dynamic_cast<TCustommkTreeView*>(Source); };
    }
    // The timer tests end with the button down, so the drag is ended before the base class takes
    // the form apart. Tests that have dropped already pass through here with no drag left.
    void TearDown() override {
        CancelDrag();
        InputTest::TearDown();
    }
    // Presses on Node's label and moves far enough for the native control to start a drag.
    void StartDrag(TmkTreeViewNode* Node) {
        const TPoint p = LabelPoint(Node);
        Gesture([&] {
            Press(p);
            Move({p.X + 10, p.Y});
            Move({p.X + 20, p.Y});
        });
        // A fatal assertion returns from this helper alone; the calling test carries on with its
        // next line even when no drag began.
        ASSERT_TRUE(Tree->Dragging());
    }
    // Without a drag in progress this is a plain mouse move, and the scrolling tests use it that
    // way too.
    void DragTo(TPoint P) {
        Gesture([&] { Move(P); });
    }
    // Appends top-level rows X0, X1 and so on behind the sample. The pump lets the control handle
    // what the additions queued before a test measures the tree or scrolls it.
    void AddRows(int Count) {
        for (int i = 0; i < Count; ++i)
            Items->AddChild(nullptr, "X" + std::to_string(i));
        kernel::PumpMessages();
    }
};

TEST_F(ControlDragTest, TheDropHighlightFollowsTheCursorAndADropMovesTheNode) {
    // The press that began the drag also selected the node, so the source's first selected node is
    // the dragged one. A drop on empty space finds no target and moves nothing.
    Tree->OnDragDrop = [&](TObject*, TObject* Source, Integer X, Integer Y) {
        auto* source = dynamic_cast<TCustommkTreeView*>(Source);
        TmkTreeViewNode* target = Tree->GetNodeAt(X, Y);
        if (source != nullptr && target != nullptr)
            source->GetItems()->GetFirstSelected()->MoveTo(target, naAddChild);
    };
    StartDrag(N("B1"));
    EXPECT_NE(Tree->GetDragImages(), nullptr) << "the node's picture is dragged";
    // The cursor jumps up and down between levels, and A2 comes last because the check over empty
    // space below relies on it.
    for (const char* over : {"A1", "C", "A2"}) {
        DragTo(LabelPoint(N(over)));
        EXPECT_EQ(Name(Tree->GetDropTarget()), over);
    }
    DragTo(EmptyPoint());
    EXPECT_EQ(Name(Tree->GetDropTarget()), "A2") << "empty space keeps the last target";
    // Back onto a row before the release, since the drop handler looks up its target from the
    // release point.
    DragTo(LabelPoint(N("C")));
    Gesture([&] { Release(LabelPoint(N("C"))); });
    EXPECT_FALSE(Tree->Dragging());
    EXPECT_EQ(Name(N("B1")->GetParent()), "C");
    // The texts come in tree order: B1 has left its place behind B and follows C as its child.
    EXPECT_EQ(Texts(), "A A1 A1a A2 B C B1");
    ExpectConsistent();
}

TEST_F(ControlDragTest, ACollapsedTargetOpensAfterASecondAndANewTargetRestartsTheCount) {
    // Collapsing with true closes A1 as well, which lets the end of the test tell a plain opening
    // of A from a recursive one.
    N("A")->Collapse(true);
    StartDrag(N("C"));
    DragTo(LabelPoint(N("A")));
    kernel::AdvanceClock(600);
    // A detour over B makes A a new target. The two stays over A add up to 1200 ms, but the second
    // has lasted just 600 ms when A is first checked.
    DragTo(LabelPoint(N("B")));
    DragTo(LabelPoint(N("A")));
    kernel::AdvanceClock(600);
    EXPECT_FALSE(N("A")->GetExpanded()) << "the count started again on the return to A";
    // 600 + 400 ms completes the second since the return to A, so the node opens on this very
    // advance.
    kernel::AdvanceClock(400);
    EXPECT_TRUE(N("A")->GetExpanded());
    EXPECT_FALSE(N("A1")->GetExpanded()) << "not recursively";
    EXPECT_FALSE(Tree->GetDragExpandTimer()->GetEnabled()) << "once per target";
}

TEST_F(ControlDragTest, AnEdgeScrollsFasterAndFasterAndStopsAtTheEnd) {
    // Forty more rows make the tree taller than its client area; without them there would be
    // nothing to scroll.
    AddRows(40);
    TTreeOptions options = Tree->GetOptions();
    // Include changes the local copy of the set and returns it; the tree takes notice when
    // SetOptions is called.
    Tree->SetOptions(options.Include(moAutoScroll));
    StartDrag(N("B"));
    TTimer* timer = Tree->GetScrollTimer();
    // Two pixels above the lower border is inside the zone that scrolls down.
    DragTo({5, Tree->GetClientHeight() - 2});
    ASSERT_TRUE(Tree->GetAutoScrollDirections().Contains(sdDown));
    TmkTreeViewNode* top = Tree->GetTopItem();
    // The list begins with the delay already set for the first step, so four steps give five
    // entries.
    std::vector<Cardinal> waits{timer->GetInterval()};
    Cardinal elapsed = 0;
    for (int step = 0; step < 4; ++step) {
        elapsed += waits.back();
        // Advancing by exactly the current interval fires one step, after which the timer holds
        // the shorter wait for the next: 300 ms, then 37, 27, 20 and 15.
        kernel::AdvanceClock(waits.back());
        waits.push_back(timer->GetInterval());
    }
    EXPECT_EQ(waits, (std::vector<Cardinal>{300, 37, 27, 20, 15}));
    EXPECT_NE(Tree->GetTopItem(), top);
    // Five seconds are far more than the remaining steps need, so the timer must have switched
    // itself off on reaching the end.
    kernel::AdvanceClock(5000);
    EXPECT_FALSE(timer->GetEnabled()) << "stopped at the bottom";
    EXPECT_TRUE(Tree->GetAutoScrollDirections().empty());
    // X39 is the last of the forty rows. Both its edges must lie within the client area, so a row
    // cut off at the bottom would fail.
    const TRect last = N("X39")->DisplayRect(false);
    EXPECT_TRUE(last.Top >= 0 && last.Bottom <= Tree->GetClientHeight()) << "the last row shows";
    // The same drag goes to the opposite edge, which shows that a stop at one end does not block
    // scrolling back.
    DragTo({5, 1});
    ASSERT_TRUE(Tree->GetAutoScrollDirections().Contains(sdUp));
    kernel::AdvanceClock(5000);
    EXPECT_EQ(Tree->GetTopItem(), Items->GetFirstNode());
    EXPECT_FALSE(timer->GetEnabled()) << "stopped at the top";
    // The second row from the top lies outside the edge zone, so this move must not start the
    // timer again.
    DragTo(LabelPoint(Tree->GetTopItem()->GetNextVisible()));
    EXPECT_FALSE(timer->GetEnabled()) << "no edge, no scrolling";
}

TEST_F(ControlDragTest, SidewaysEdgesScrollOnlyWhereThereIsRoom) {
    // A label of 120 wide letters reaches past the right border and gives the tree a horizontal
    // range.
    Items->AddChild(nullptr, std::string(120, 'W'));
    kernel::PumpMessages();
    TTreeOptions options = Tree->GetOptions();
    Tree->SetOptions(options.Include(moAutoScroll));
    StartDrag(N("B"));
    // Half the height keeps the cursor clear of the upper and lower zones, leaving the sideways
    // directions to be tested alone.
    const Integer middle = Tree->GetClientHeight() / 2;
    DragTo({1, middle});
    EXPECT_FALSE(Tree->GetAutoScrollDirections().Contains(sdLeft)) << "already at the left";
    DragTo({Tree->GetClientWidth() - 1, middle});
    ASSERT_TRUE(Tree->GetAutoScrollDirections().Contains(sdRight));
    kernel::AdvanceClock(5000);
    EXPECT_GT(GetScrollPos(Tree->GetHandle(), SB_HORZ), 0);
    EXPECT_FALSE(Tree->GetScrollTimer()->GetEnabled()) << "stopped at the right end";
    // The same point was refused at the start of the test. Now that the tree stands at its right
    // end there is room to the left, and the direction is set.
    DragTo({1, middle});
    ASSERT_TRUE(Tree->GetAutoScrollDirections().Contains(sdLeft));
    kernel::AdvanceClock(5000);
    EXPECT_EQ(GetScrollPos(Tree->GetHandle(), SB_HORZ), 0);
}

TEST_F(ControlDragTest, ANodeDragsIntoASecondTree) {
    // The form is both owner and parent of the second tree, so the test does not delete it.
    auto* other = new TmkTreeView(Form);
    other->SetParent(Form);
    other->SetBounds(Tree->GetLeft() + Tree->GetWidth() + 10, Tree->GetTop(), 150, 150);
    other->GetItems()->AddChild(nullptr, "Z");
    kernel::PumpMessages();
    other->OnDragOver = [](TObject*, TObject* Source, Integer, Integer, TDragState, bool& Accept) {
        Accept = dynamic_cast<TCustommkTreeView*>(Source);
    };
    // X and Y are client coordinates of the receiving tree. The handler copies the text into a new
    // child and leaves the source node where it is.
    other->OnDragDrop = [&](TObject*, TObject* Source, Integer X, Integer Y) {
        auto* source = dynamic_cast<TCustommkTreeView*>(Source);
        other->GetItems()->AddChild(other->GetNodeAt(X, Y),
                                    source->GetItems()->GetFirstSelected()->GetText());
    };
    TObject* ended = nullptr;
    Tree->OnEndDrag = [&](TObject*, TObject* Target, Integer, Integer) { ended = Target; };
    StartDrag(N("B"));
    TmkTreeViewNode* z = other->GetItems()->GetFirstNode();
    const TRect r = z->DisplayRect(true);
    // The centre of Z's label, first in the second tree's coordinates. It goes through the screen
    // into those of Tree, because the gesture helpers count from there; the result lies to the
    // right of Tree.
    POINT p{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
    ClientToScreen(other->GetHandle(), &p);
    ScreenToClient(Tree->GetHandle(), &p);
    DragTo({p.X, p.Y});
    EXPECT_EQ(other->GetDropTarget(), z);
    EXPECT_EQ(Tree->GetDropTarget(), nullptr) << "leaving the source cleared its highlight";
    Gesture([&] { Release({p.X, p.Y}); });
    EXPECT_EQ(ended, other);
    ASSERT_EQ(z->GetCount(), 1);
    EXPECT_EQ(z->GetItem(0)->GetText(), "B");
}

// A derived control that counts the steps of its scroll timer through the handler it finds.
class TScrollCountingTree : public TmkTreeView {
public:
    using TmkTreeView::TmkTreeView;
    int Steps = 0;

protected:
    // The base method does the scrolling, so it must still be called: counting alone would leave
    // the top row unchanged.
    void DoScroll(TObject* Sender) override {
        ++Steps;
        TmkTreeView::DoScroll(Sender);
    }
};

TEST_F(ControlDragTest, EveryMoveNearAnEdgeStartsTheFirstDelayAgain) {
    AddRows(40);
    TTreeOptions options = Tree->GetOptions();
    Tree->SetOptions(options.Include(moAutoScroll));
    const Integer bottom = Tree->GetClientHeight() - 2;
    const struct {
        const char* Name;
        bool Dragging;
    } rows[] = {{"the mouse alone", false}, {"a drag", true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Name);
        if (row.Dragging)
            StartDrag(N("B"));
        TmkTreeViewNode* top = Tree->GetTopItem();
        DragTo({5, bottom});
        kernel::AdvanceClock(200);
        // One pixel sideways makes this a new position in the same zone. The moves come at 0 and
        // 200 ms, the first check at 400 ms finds no scrolling, and the step falls due at 500 ms.
        DragTo({6, bottom});
        kernel::AdvanceClock(200);
        EXPECT_EQ(Tree->GetTopItem(), top) << "300 ms from the first move, 200 from the last";
        kernel::AdvanceClock(100);
        EXPECT_NE(Tree->GetTopItem(), top) << "300 ms after the last move";
        // Leaves the edge, ends a drag if there is one and scrolls back to the start, so that the
        // next row begins with the same top item and B in view.
        DragTo(LabelPoint(Tree->GetTopItem()->GetNextVisible()));
        CancelDrag();
        Tree->SetTopItem(Items->GetFirstNode());
    }
}

TEST_F(ControlDragTest, TheScrollDirectionsHaveTheirDeclaredOrdinals) {
    // One wide row and many rows below it give room in both axes, so a corner can set two
    // directions at once.
    Items->AddChild(nullptr, std::string(120, 'W'));
    AddRows(40);
    TTreeOptions options = Tree->GetOptions();
    Tree->SetOptions(options.Include(moAutoScroll));
    const Integer right = Tree->GetClientWidth() - 1;
    const Integer bottom = Tree->GetClientHeight() - 1;
    // The set as a number, as a stream or a peer holds it: bit n for the direction of ordinal n.
    const auto bit = [](int Ordinal) { return std::uint64_t{1} << Ordinal; };
    // The rows depend on their order. The first expects 4 + 8 = 12, and the five seconds after it
    // scroll to the lower right; only then do left and up have room and give 1 + 2 = 3.
    const struct {
        const char* Name;
        TPoint Where;
        std::uint64_t Mask;
    } rows[] = {
        {"right and down", {right, bottom}, bit(2) | bit(3)},
        {"left and up, once scrolled to the ends", {1, 1}, bit(0) | bit(1)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Name);
        DragTo(row.Where);
        EXPECT_EQ(Tree->GetAutoScrollDirections().Mask(), row.Mask);
        kernel::AdvanceClock(5000);
    }
}

TEST_F(ControlDragTest, TheScrollTimerRunsTheControlsDoScroll) {
    auto* tree = new TScrollCountingTree(Form);
    tree->SetParent(Form);
    tree->SetBounds(Tree->GetLeft() + Tree->GetWidth() + 10, Tree->GetTop(), 150, 150);
    for (int i = 0; i < 40; ++i)
        tree->GetItems()->AddChild(nullptr, "Y" + std::to_string(i));
    TTreeOptions options = tree->GetOptions();
    tree->SetOptions(options.Include(moAutoScroll));
    kernel::PumpMessages();
    // The move is sent to the form's window, so the point near the tree's lower edge is converted
    // into the form's coordinates.
    POINT p{5, tree->GetClientHeight() - 2};
    ClientToScreen(tree->GetHandle(), &p);
    ScreenToClient(Form->GetHandle(), &p);
    TmkTreeViewNode* top = tree->GetTopItem();
    kernel::InputMouseMove(Form->GetHandle(), {p.X, p.Y}, {});
    // 300 ms is the first delay, so exactly one step is due.
    kernel::AdvanceClock(300);
    EXPECT_EQ(tree->Steps, 1);
    EXPECT_NE(tree->GetTopItem(), top) << "the step scrolled";
}

// After a drop the drop target stays highlighted until the application clears it or a drag
// leaves the control; a refused or cancelled drag takes its highlight along.
TEST_F(ControlDragTest, TheDropHighlightStaysAfterADrop) {
    // Taken down inside the handler, because the target during the drop and the one left
    // afterwards are checked separately.
    TmkTreeViewNode* targetInDrop = nullptr;
    bool dropped = false;
    Tree->OnDragDrop = [&](TObject*, TObject*, Integer, Integer) {
        dropped = true;
        targetInDrop = Tree->GetDropTarget();
    };
    const TPoint outside{Tree->GetWidth() + 20, 5}; // on the form, right of the tree
    const struct {
        const char* Name;
        bool Accept;
        bool Escape;
        const char* Stays;
    } rows[] = {
        {"dropped", true, false, "C"},
        {"refused", false, false, "nil"},
        {"cancelled with Escape", true, true, "nil"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Name);
        kernel::AdvanceClock(GetDoubleClickTime() + 1); // each press starts a drag anew
        // The first row leaves C highlighted. Without this reset the refused and cancelled rows
        // would not start from a clean state.
        Tree->SetDropTarget(nullptr);
        dropped = false;
        targetInDrop = nullptr;
        Tree->OnDragOver = [&](TObject*, TObject*, Integer, Integer, TDragState, bool& Accept) {
            Accept = row.Accept;
        };
        StartDrag(N("B1"));
        DragTo(LabelPoint(N("C")));
        if (row.Escape)
            kernel::InputKey(VK_ESCAPE, true, {});
        else
            Gesture([&] { Release(LabelPoint(N("C"))); });
        EXPECT_FALSE(Tree->Dragging());
        EXPECT_EQ(dropped, row.Accept && !row.Escape);
        EXPECT_EQ(Name(targetInDrop), dropped ? "C" : "nil")
            << "inside OnDragDrop, the node under the cursor";
        EXPECT_EQ(Name(Tree->GetDropTarget()), row.Stays);
        // Asks the native control for its own flag, so that the tree's property and what is drawn
        // cannot drift apart. Going through std::string compares the characters and not the
        // pointers.
        EXPECT_EQ((NativeState(N("C")) & TVIS_DROPHILITED) != 0, row.Stays != std::string("nil"));
    }
    Tree->OnDragOver = [](TObject*, TObject*, Integer, Integer, TDragState, bool& Accept) {
        Accept = true;
    };
    // Stands for a highlight left from an earlier drop. The drag goes from A1 straight out to the
    // form, and leaving the tree must clear it.
    Tree->SetDropTarget(N("C"));
    kernel::AdvanceClock(GetDoubleClickTime() + 1);
    StartDrag(N("A1"));
    DragTo(outside);
    EXPECT_EQ(Tree->GetDropTarget(), nullptr) << "the next drag took the highlight along";
}

// The dragged node is the caret after a drop that moves it, in either selection mode and
// wherever the caret was before, and the keyboard goes on from there.
TEST_F(ControlDragTest, AfterADragMoveTheMovedNodeIsTheCaret) {
    const struct {
        const char* Name;
        bool MultiSelect;
        const char* CaretBefore;
    } rows[] = {
        {"the caret dragged", true, "A2"},
        {"another node dragged", true, "A1"},
        {"single selection, another node dragged", false, "A1"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Name);
        Restart();
        TTreeOptions options = Tree->GetOptions();
        // Multi-selection is among the options the tree starts with, so just the single-selection
        // row takes it out.
        Tree->SetOptions(row.MultiSelect ? options : options.Exclude(moMultiSelect));
        Tree->OnDragDrop = [&](TObject*, TObject*, Integer X, Integer Y) {
            Items->GetFirstSelected()->MoveTo(Tree->GetNodeAt(X, Y), naAddChild);
        };
        Click(N(row.CaretBefore));
        // Waits out the double-click time. Otherwise the press on A2 right after a click on it
        // would be the second half of a double click.
        kernel::AdvanceClock(GetDoubleClickTime() + 1);
        StartDrag(N("A2"));
        DragTo(LabelPoint(N("B")));
        Gesture([&] { Release(LabelPoint(N("B"))); });
        ASSERT_EQ(Name(N("A2")->GetParent()), "B");
        EXPECT_EQ(Name(Caret()), "A2");
        EXPECT_EQ(SelectedTexts(), "A2");
        ExpectConsistent();
        // A2 was added behind B1 as the last child of B, so the next row down is C.
        Key(VK_DOWN);
        EXPECT_EQ(Name(Caret()), "C") << "the keyboard goes on from the moved node";
    }
}

// The caret move of a drag start asks OnChanging; a handler that deletes the old caret's node
// there leaves a consistent tree and the drag going on.
TEST_F(ControlDragTest, ADragStartSurvivesAHandlerThatDeletesTheOldCaret) {
    // The sample is cleared and built again after this call, so the nodes used in the test are all
    // created under it.
    UsePoisonedNodes();
    Items->Clear();
    BuildSample();
    Tree->FullExpand();
    Click(N("A1"));
    kernel::AdvanceClock(GetDoubleClickTime() + 1);
    int asked = 0;
    // Questions about other nodes are not counted. The comparison with 2 makes the deletion happen
    // once, even if the control asks about A2 again; a second lookup of A1 would find it gone. A1a
    // goes with its parent.
    Tree->OnChanging = [&](TObject*, TmkTreeViewNode* Node, bool&) {
        // The first question selects the dragged node, the second moves the caret to it.
        if (Node != nullptr && Node->GetText() == "A2" && ++asked == 2)
            N("A1")->Delete();
    };
    StartDrag(N("A2"));
    EXPECT_GE(asked, 2) << "the deletion moved the caret on too";
    EXPECT_EQ(Name(Caret()), "A2");
    EXPECT_EQ(SelectedTexts(), "A2");
    ExpectConsistent();
}

} // namespace
} // namespace mktest
