// Dragging nodes by scripted mouse gestures through the kernel's input queue, with the drag
// timers on the virtual clock: the drop highlight follows the cursor, a collapsed target opens
// after a second's pause, the edges scroll the tree ever faster and stop at the ends, and a drop
// moves a node, within the tree or into another one.

#include "InputFixture.h"

#include <vcl/DragObject.h>

namespace mktest {
namespace {

// Tests dragging by playing mouse gestures against a tree in automatic drag mode and moving a
// virtual clock instead of waiting. A test starts a drag with StartDrag, steers it with DragTo,
// lets the timers run through AdvanceClock, and reads the drop target, scroll directions and timer
// state. The drag must be running before DragTo means anything, and a drop needs an explicit
// Release.
class ControlDragTest : public InputTest {
protected:
    void SetUp() override {
        InputTest::SetUp();
        Tree->SetDragMode(dmAutomatic);
        // Accepts a drag from a tree control, this one included; another kind of source is turned
        // down by the failed cast.
        Tree->OnDragOver = [](TObject*, TObject* Source, Integer, Integer, TDragState,
                              bool& Accept) { Accept = dynamic_cast<TCustommkTreeView*>(Source); };
    }
    void TearDown() override {
        // Several tests end in the middle of a drag, so it is cancelled while the tree still
        // exists.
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
        ASSERT_TRUE(Tree->Dragging());
    }
    void DragTo(TPoint P) {
        Gesture([&] { Move(P); });
    }
    void AddRows(int Count) {
        for (int i = 0; i < Count; ++i)
            Items->AddChild(nullptr, "X" + std::to_string(i));
        kernel::PumpMessages();
    }
};

TEST_F(ControlDragTest, TheDropHighlightFollowsTheCursorAndADropMovesTheNode) {
    Tree->OnDragDrop = [&](TObject*, TObject* Source, Integer X, Integer Y) {
        auto* source = dynamic_cast<TCustommkTreeView*>(Source);
        TmkTreeViewNode* target = Tree->GetNodeAt(X, Y);
        // The dragged node is found as the source tree's first selected node, and the target from
        // the drop position. GetNodeAt can give null over empty space, hence the test.
        if (source != nullptr && target != nullptr)
            source->GetItems()->GetFirstSelected()->MoveTo(target, naAddChild);
    };
    StartDrag(N("B1"));
    EXPECT_NE(Tree->GetDragImages(), nullptr) << "the node's picture is dragged";
    for (const char* over : {"A1", "C", "A2"}) {
        DragTo(LabelPoint(N(over)));
        EXPECT_EQ(Name(Tree->GetDropTarget()), over);
    }
    DragTo(EmptyPoint());
    EXPECT_EQ(Name(Tree->GetDropTarget()), "A2") << "empty space keeps the last target";
    // The highlight is still on A2 after the empty space, so the cursor goes to C before the
    // button is released there.
    DragTo(LabelPoint(N("C")));
    Gesture([&] { Release(LabelPoint(N("C"))); });
    EXPECT_FALSE(Tree->Dragging());
    EXPECT_EQ(Name(N("B1")->GetParent()), "C");
    // The list is in tree order: B1 has left B and is now the last node, under C.
    EXPECT_EQ(Texts(), "A A1 A1a A2 B C B1");
    ExpectConsistent();
}

TEST_F(ControlDragTest, ACollapsedTargetOpensAfterASecondAndANewTargetRestartsTheCount) {
    // Closing recursively also closes A1, which gives the later check that only A itself opens its
    // meaning.
    N("A")->Collapse(true);
    StartDrag(N("C"));
    DragTo(LabelPoint(N("A")));
    kernel::AdvanceClock(600);
    DragTo(LabelPoint(N("B")));
    DragTo(LabelPoint(N("A")));
    // By now A has been hovered for 1200 ms in all but only 600 since the return from B. The 400
    // that follow complete the second.
    kernel::AdvanceClock(600);
    EXPECT_FALSE(N("A")->GetExpanded()) << "the count started again on the return to A";
    kernel::AdvanceClock(400);
    EXPECT_TRUE(N("A")->GetExpanded());
    EXPECT_FALSE(N("A1")->GetExpanded()) << "not recursively";
    EXPECT_FALSE(Tree->GetDragExpandTimer()->GetEnabled()) << "once per target";
}

TEST_F(ControlDragTest, AnEdgeScrollsFasterAndFasterAndStopsAtTheEnd) {
    AddRows(40);
    TTreeOptions options = Tree->GetOptions();
    // Edge scrolling depends on this option, so it is set before the drag begins.
    Tree->SetOptions(options.Include(moAutoScroll));
    StartDrag(N("B"));
    TTimer* timer = Tree->GetScrollTimer();
    // Two pixels above the bottom edge lies within the scrolling zone.
    DragTo({5, Tree->GetClientHeight() - 2});
    ASSERT_TRUE(Tree->GetAutoScrollDirections().Contains(sdDown));
    TmkTreeViewNode* top = Tree->GetTopItem();
    std::vector<Cardinal> waits{timer->GetInterval()};
    Cardinal elapsed = 0;
    // Each turn advances the clock by exactly the current interval, so one tick fires and sets the
    // next one. After the first 300 ms the waits drop to 37 and then shrink by about a quarter
    // each time: 27, 20, 15.
    for (int step = 0; step < 4; ++step) {
        elapsed += waits.back();
        kernel::AdvanceClock(waits.back());
        waits.push_back(timer->GetInterval());
    }
    EXPECT_EQ(waits, (std::vector<Cardinal>{300, 37, 27, 20, 15}));
    EXPECT_NE(Tree->GetTopItem(), top);
    // Far longer than the remaining rows need. The cursor has not left the edge, so it is reaching
    // the end that switches the timer off.
    kernel::AdvanceClock(5000);
    EXPECT_FALSE(timer->GetEnabled()) << "stopped at the bottom";
    EXPECT_TRUE(Tree->GetAutoScrollDirections().empty());
    const TRect last = N("X39")->DisplayRect(false);
    EXPECT_TRUE(last.Top >= 0 && last.Bottom <= Tree->GetClientHeight()) << "the last row shows";
    DragTo({5, 1});
    ASSERT_TRUE(Tree->GetAutoScrollDirections().Contains(sdUp));
    kernel::AdvanceClock(5000);
    EXPECT_EQ(Tree->GetTopItem(), Items->GetFirstNode());
    EXPECT_FALSE(timer->GetEnabled()) << "stopped at the top";
    // The second visible row is away from the edge, and moving there must not start the timer
    // again.
    DragTo(LabelPoint(Tree->GetTopItem()->GetNextVisible()));
    EXPECT_FALSE(timer->GetEnabled()) << "no edge, no scrolling";
}

TEST_F(ControlDragTest, SidewaysEdgesScrollOnlyWhereThereIsRoom) {
    // One very long label makes the tree wider than its window, so there is something to scroll
    // sideways.
    Items->AddChild(nullptr, std::string(120, 'W'));
    kernel::PumpMessages();
    TTreeOptions options = Tree->GetOptions();
    Tree->SetOptions(options.Include(moAutoScroll));
    StartDrag(N("B"));
    // Half the height keeps the cursor clear of the top and bottom edges, leaving only the
    // sideways ones in play.
    const Integer middle = Tree->GetClientHeight() / 2;
    DragTo({1, middle});
    EXPECT_FALSE(Tree->GetAutoScrollDirections().Contains(sdLeft)) << "already at the left";
    DragTo({Tree->GetClientWidth() - 1, middle});
    ASSERT_TRUE(Tree->GetAutoScrollDirections().Contains(sdRight));
    kernel::AdvanceClock(5000);
    EXPECT_GT(GetScrollPos(Tree->GetHandle(), SB_HORZ), 0);
    EXPECT_FALSE(Tree->GetScrollTimer()->GetEnabled()) << "stopped at the right end";
    DragTo({1, middle});
    ASSERT_TRUE(Tree->GetAutoScrollDirections().Contains(sdLeft));
    kernel::AdvanceClock(5000);
    EXPECT_EQ(GetScrollPos(Tree->GetHandle(), SB_HORZ), 0);
}

TEST_F(ControlDragTest, ANodeDragsIntoASecondTree) {
    auto* other = new TmkTreeView(Form);
    other->SetParent(Form);
    other->SetBounds(Tree->GetLeft() + Tree->GetWidth() + 10, Tree->GetTop(), 150, 150);
    other->GetItems()->AddChild(nullptr, "Z");
    kernel::PumpMessages();
    other->OnDragOver = [](TObject*, TObject* Source, Integer, Integer, TDragState,
                           bool& Accept) { Accept = dynamic_cast<TCustommkTreeView*>(Source); };
    // This handler copies the text into a new child of the node under the cursor rather than
    // moving the node between trees.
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
    POINT p{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
    // DragTo and Release expect coordinates of the source tree, so the middle of Z's label is
    // converted from the second tree to the screen and from there to the first tree.
    ClientToScreen(other->GetHandle(), &p);
    ScreenToClient(Tree->GetHandle(), &p);
    DragTo({p.X, p.Y});
    EXPECT_EQ(other->GetDropTarget(), z);
    EXPECT_EQ(Tree->GetDropTarget(), nullptr) << "leaving the source cleared its highlight";
    Gesture([&] { Release({p.X, p.Y}); });
    // The source's OnEndDrag is told which control took the drop.
    EXPECT_EQ(ended, other);
    ASSERT_EQ(z->GetCount(), 1);
    EXPECT_EQ(z->GetItem(0)->GetText(), "B");
}

} // namespace
} // namespace mktest
