// The tree-view window as a screen reader reads it (its answer to WM_GETOBJECT) and the window
// events it sends as its items change, by messages and by the user's keys and clicks.

#include "TreeViewFixture.h"

#include <comctl/TreeViewAccessible.h>
#include <win/Accessibility.h>

namespace {

// What the tests need of one window event. Changed holds the state bits that the event says have
// changed.
struct THeard {
    DWORD Event;
    TAccChildId Child;
    TAccStates Changed;
};

// Records the events of the tree's window while a test runs. The hook is set only after the sample
// items are built, so Heard starts without their creation; tests that do more setup of their own
// clear it again before the step they check.
class TTreeViewAccessibilityTest : public TTreeViewTest {
protected:
    void SetUp() override {
        TTreeViewTest::SetUp();
        BuildSample();
        Object = AccessibleObjectOf(Tree);
        ASSERT_NE(Object, nullptr);
        Hook = SetWinEventHook([this](const TWinEvent& e) {
            if (e.Window == Tree)
                Heard.push_back({e.Event, e.Child, e.Changed});
        });
    }
    void TearDown() override {
        // Removed before the base class tears down, because the hook's function uses this object
        // and would otherwise hear the window being dismantled.
        UnhookWinEvent(Hook);
        TTreeViewTest::TearDown();
    }
    // Turns an item handle into the child id that events and the accessible object use. The tests
    // pass a null handle for events about the tree as a whole.
    static TAccChildId Id(HTREEITEM item) { return TTreeViewAccessible::ChildOf(item); }
    // How many events of a kind were heard about an element (with one of the states, if given).
    int Count(DWORD event, HTREEITEM item, TAccStates state = 0) const {
        int n = 0;
        // Each match adds 1, since the condition is a bool. A state of 0 accepts any event of the
        // kind; otherwise one shared bit is enough.
        for (const THeard& h : Heard)
            n += h.Event == event && h.Child == Id(item) && (state == 0 || (h.Changed & state));
        return n;
    }

    TAccessibleObject* Object = nullptr;
    HWINEVENTHOOK Hook = nullptr;
    std::vector<THeard> Heard;
};

TEST_F(TTreeViewAccessibilityTest, ShownItemsAreTreeItemsWithTheirStatesRowsAndActions) {
    Expand(A, TVE_EXPAND);
    EXPECT_EQ(Object->Role(CHILDID_SELF), TAccRole::Tree);
    // Only the top-level items A, B and C count as children of the tree, and A1 and A2 belong to
    // A. Indexes start at 0, so child 1 is B.
    ASSERT_EQ(Object->ChildCount(CHILDID_SELF), 3);
    EXPECT_EQ(Object->Child(CHILDID_SELF, 1), Id(B));
    EXPECT_EQ(Object->Role(Id(A1)), TAccRole::TreeItem);
    EXPECT_EQ(Object->Name(Id(A1)), "A1");
    EXPECT_EQ(Object->Parent(Id(A1)), Id(A));
    EXPECT_EQ(Object->IndexInParent(Id(A2)), 1);
    EXPECT_EQ(Object->ChildCount(Id(A)), 2);
    EXPECT_EQ(Object->ChildCount(Id(B)), 0) << "a collapsed item shows no children";

    const TAccStates a = Object->State(Id(A));
    EXPECT_TRUE(a & STATE_SYSTEM_EXPANDED);
    EXPECT_TRUE(a & STATE_SYSTEM_SELECTABLE);
    EXPECT_TRUE(Object->State(Id(B)) & STATE_SYSTEM_COLLAPSED);
    // C has no children, so it is neither expanded nor collapsed. The other two offer only the
    // action that would change their present state.
    EXPECT_FALSE(Object->State(Id(C)) & (STATE_SYSTEM_EXPANDED | STATE_SYSTEM_COLLAPSED));
    EXPECT_EQ(Object->Actions(Id(A)), std::vector<std::string_view>{AccAction::Collapse});
    EXPECT_EQ(Object->Actions(Id(B)), std::vector<std::string_view>{AccAction::Expand});

    // The whole row, not the label only.
    const RECT row = Object->Location(Id(A1));
    RECT client{};
    GetClientRect(Tree, &client);
    EXPECT_EQ(row.Width(), client.Width());

    // The action is checked on the control's own item state, not on what the accessible object
    // says about it.
    EXPECT_TRUE(Object->DoAction(Id(B), AccAction::Expand));
    EXPECT_TRUE(State(B) & TVIS_EXPANDED);
}

TEST_F(TTreeViewAccessibilityTest, TheCaretIsHeardAsFocusAndSelectionBothWays) {
    SetFocus(Tree);
    Select(A);
    // Drops the events of focusing the tree and selecting A, so the counts below belong to the
    // Down key alone. Moving from A to B must send one focus event for B and one change of the
    // selected state for each of the two.
    Heard.clear();
    Key(VK_DOWN);
    ASSERT_EQ(Caret(), B);
    EXPECT_EQ(Count(EVENT_OBJECT_FOCUS, B), 1);
    EXPECT_EQ(Count(EVENT_OBJECT_STATECHANGE, B, STATE_SYSTEM_SELECTED), 1);
    EXPECT_EQ(Count(EVENT_OBJECT_STATECHANGE, A, STATE_SYSTEM_SELECTED), 1);
    EXPECT_EQ(Object->Focus(), Id(B));
    EXPECT_TRUE(Object->State(Id(B)) & STATE_SYSTEM_FOCUSED);
}

TEST_F(TTreeViewAccessibilityTest, ChangesOfItemsAreHeard) {
    // One change and the event it must cause exactly once. About is a function because the item
    // may not exist until Change has run, as with the inserted one.
    struct Row {
        const char* Name;
        std::function<void()> Change;
        DWORD Event;
        std::function<HTREEITEM()> About;
        TAccStates State;
    };
    HTREEITEM added = nullptr;
    // The order matters, since all rows act on the same tree: the collapse needs A expanded by the
    // row before it, and deleting everything has to come last.
    const Row rows[] = {
        {"expand", [&] { Expand(B, TVE_EXPAND); }, EVENT_OBJECT_STATECHANGE, [&] { return B; },
         STATE_SYSTEM_EXPANDED},
        {"expand tells the children", [&] { Expand(A, TVE_EXPAND); }, EVENT_OBJECT_REORDER,
         [&] { return A; }, 0},
        {"collapse", [&] { Expand(A, TVE_COLLAPSE); }, EVENT_OBJECT_STATECHANGE, [&] { return A; },
         STATE_SYSTEM_COLLAPSED},
        {"insert", [&] { added = Insert(TVI_ROOT, "D"); }, EVENT_OBJECT_CREATE,
         [&] { return added; }, 0},
        {"rename",
         [&] {
             TVITEMEX item{};
             item.mask = TVIF_TEXT;
             item.hItem = C;
             item.pszText = const_cast<char*>("Cee");
             Send(TVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&item));
         },
         EVENT_OBJECT_NAMECHANGE, [&] { return C; }, 0},
        {"selection bit",
         [&] {
             TVITEMEX item{};
             item.mask = TVIF_STATE;
             item.hItem = C;
             item.state = TVIS_SELECTED;
             // Limits the change to the selected bit; the item's other states stay as they are.
             item.stateMask = TVIS_SELECTED;
             Send(TVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&item));
         },
         EVENT_OBJECT_STATECHANGE, [&] { return C; }, STATE_SYSTEM_SELECTED},
        {"delete", [&] { Send(TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(B)); },
         EVENT_OBJECT_DESTROY, [&] { return B; }, 0},
        {"delete everything", [&] { Send(TVM_DELETEITEM, 0, 0); }, EVENT_OBJECT_REORDER,
         [] { return HTREEITEM{}; }, 0},
    };
    for (const Row& row : rows) {
        Heard.clear();
        row.Change();
        EXPECT_EQ(Count(row.Event, row.About(), row.State), 1) << row.Name;
    }
}

TEST_F(TTreeViewAccessibilityTest, WhileRedrawingIsOffManyChangesAreSummedUp) {
    constexpr int kMany = 500;
    // Far fewer than one per item, and the tree told to be read again.
    constexpr std::size_t kBound = 50;
    // With redrawing off, the 500 inserts must not send 500 events. Turning it on again sends a
    // single reorder event for the whole tree, which tells a screen reader to read it anew.
    Send(WM_SETREDRAW, 0);
    for (int i = 0; i < kMany; ++i)
        Insert(TVI_ROOT, "x");
    EXPECT_LT(Heard.size(), kBound);
    Send(WM_SETREDRAW, 1);
    EXPECT_LT(Heard.size(), kBound);
    EXPECT_EQ(Count(EVENT_OBJECT_REORDER, nullptr), 1);

    Heard.clear();
    // Redrawing is on again here, so the summing up is due to the message itself: one event for
    // the tree in place of a state change for each of the 500 and more items.
    Send(TVM_SETSTATEOFALL, TVIS_SELECTED, TVIS_SELECTED);
    ASSERT_EQ(Heard.size(), 1u) << "every item selected in one message";
    EXPECT_EQ(Heard[0].Event, EVENT_OBJECT_SELECTIONWITHIN);
}

} // namespace
