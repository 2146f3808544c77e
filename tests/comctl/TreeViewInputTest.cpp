// Mouse, keyboard, type-ahead and label editing, driven by the kernel's input injection.

#include "TreeViewFixture.h"

#include <comctl/Edit.h>

#include <ScriptedScreen.h>

using TTreeViewInputTest = TTreeViewTest;

// Notices keeps the order of arrival, so pinning the first entry to the click and the last to the
// change shows that the click is reported before the selection moves.
TEST_F(TTreeViewInputTest, ClickOnALabelReportsTheClickThenSelectsByMouse) {
    BuildSample();
    Click(LabelPoint(B));
    EXPECT_EQ(Caret(), B);
    EXPECT_EQ(GetFocus(), Tree);
    std::vector<TNotice> n = Notices({NM_CLICK, TVN_SELCHANGING, TVN_SELCHANGED});
    ASSERT_EQ(n.size(), 3u);
    EXPECT_EQ(n[0].Code, NM_CLICK);
    EXPECT_EQ(n[2].Code, TVN_SELCHANGED);
    EXPECT_EQ(n[2].Action, TVC_BYMOUSE);
    EXPECT_EQ(n[2].NewItem, B);
}

TEST_F(TTreeViewInputTest, ClickOnTheButtonTogglesWithoutSelecting) {
    BuildSample();
    UINT flags = 0;
    // No images are set, so the button's column adjoins the label's left edge and its middle is
    // half an indent to the left: with an indent of 19 the point lies 9 pixels left of the label.
    RECT label = ItemRect(A, true);
    int indent = static_cast<int>(Send(TVM_GETINDENT));
    POINT button = {label.Left - indent / 2, (label.Top + label.Bottom) / 2};
    // Checked before the click, so that a point beside the button fails here and not later as a
    // toggle that never came.
    ASSERT_EQ(HitTest(button, &flags), A);
    ASSERT_EQ(flags, TVHT_ONITEMBUTTON);
    Click(button);
    EXPECT_TRUE(State(A) & TVIS_EXPANDED);
    EXPECT_EQ(Caret(), nullptr);
    std::vector<TNotice> n = Notices({TVN_ITEMEXPANDING, TVN_ITEMEXPANDED});
    ASSERT_EQ(n.size(), 2u);
    Click(button);
    EXPECT_FALSE(State(A) & TVIS_EXPANDED);
    // The record is not cleared between the two clicks, so the expanding pair and the collapsing
    // pair add up to four.
    EXPECT_EQ(Notices({TVN_ITEMEXPANDING, TVN_ITEMEXPANDED}).size(), 4u)
        << "the user's toggles are always reported";
}

TEST_F(TTreeViewInputTest, DoubleClickTogglesExpansion) {
    BuildSample();
    POINT pt = LabelPoint(A);
    // The four raw button events come with no clock advance between them, so the second press
    // falls within the double-click time. The Click helper has a wait of its own and could not be
    // used for this.
    for (bool down : {true, false, true, false})
        kernel::InputMouseButton(Parent, pt, kernel::MouseButton::Left, down, {});
    EXPECT_TRUE(State(A) & TVIS_EXPANDED);
    EXPECT_EQ(Codes({NM_DBLCLK}).size(), 1u);
}

TEST_F(TTreeViewInputTest, DraggingPastTheThresholdBeginsADragInsteadOfSelecting) {
    BuildSample();
    struct Row {
        const char* Name;
        kernel::MouseButton Button;
        UINT Code;
    };
    const Row rows[] = {{"left", kernel::MouseButton::Left, TVN_BEGINDRAG},
                        {"right", kernel::MouseButton::Right, TVN_BEGINRDRAG}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        // Without this the right-button row would also count what the left-button row left behind.
        Spy.clear();
        POINT start = LabelPoint(C);
        kernel::InputMouseButton(Parent, start, row.Button, true, {});
        // The threshold itself still counts as a click. If SM_CXDRAG is 4, a move of 4 pixels
        // reports nothing and the fifth pixel begins the drag.
        POINT small = {start.X + GetSystemMetrics(SM_CXDRAG), start.Y};
        kernel::InputMouseMove(Parent, small, {});
        EXPECT_TRUE(Notices({row.Code}).empty()) << "within the threshold";
        kernel::InputMouseMove(Parent, {small.X + 1, start.Y}, {});
        kernel::InputMouseButton(Parent, {small.X + 1, start.Y}, row.Button, false, {});
        // Anything held back for the double-click time has arrived once the clock passes it, so
        // the empty click list below is not just a click that is still pending.
        kernel::AdvanceClock(GetDoubleClickTime() + 1);
        std::vector<TNotice> n = Notices({row.Code});
        ASSERT_EQ(n.size(), 1u);
        EXPECT_EQ(n[0].NewItem, C);
        EXPECT_EQ(n[0].NewParam, 3);
        EXPECT_EQ(Caret(), nullptr);
        EXPECT_TRUE(Notices({NM_CLICK, NM_RCLICK}).empty());
    }
}

TEST_F(TTreeViewInputTest, RightClickAndFocusChangesAreReported) {
    BuildSample();
    // The tree takes the focus before it reports the right click, and the caret stays where it
    // was, which in a new tree is nowhere.
    Click(LabelPoint(B), kernel::MouseButton::Right);
    EXPECT_EQ(Codes({NM_SETFOCUS, NM_RCLICK}), (std::vector<UINT>{NM_SETFOCUS, NM_RCLICK}));
    EXPECT_EQ(Caret(), nullptr);
    SetFocus(Parent);
    EXPECT_EQ(Codes({NM_KILLFOCUS}).size(), 1u);
}

TEST_F(TTreeViewInputTest, KeyboardNavigation) {
    BuildSample();
    // From and To are pointers to members of the fixture, read through this when the row runs. A
    // row that leaves out the last two fields starts with A1 collapsed and expects to find it
    // collapsed afterwards.
    struct Row {
        const char* Name;
        HTREEITEM TTreeViewTest::*From;
        UINT Key;
        HTREEITEM TTreeViewTest::*To;
        bool AExpanded;
        // A1 (which has a child) before the key and after it.
        bool A1Expanded = false, A1ExpandedAfter = false;
    };
    // The expected rows depend on what is shown. Up from A2 reaches A1 only because A1 is
    // collapsed; were it expanded, its child would lie between them.
    const Row rows[] = {
        {"down", &TTreeViewTest::A, VK_DOWN, &TTreeViewTest::A1, true},
        {"up", &TTreeViewTest::A2, VK_UP, &TTreeViewTest::A1, true},
        {"home", &TTreeViewTest::C, VK_HOME, &TTreeViewTest::A, true},
        {"end", &TTreeViewTest::A, VK_END, &TTreeViewTest::C, true},
        {"left collapses", &TTreeViewTest::A, VK_LEFT, &TTreeViewTest::A, false},
        {"left goes to the parent", &TTreeViewTest::A2, VK_LEFT, &TTreeViewTest::A, true},
        {"left collapses an expanded child", &TTreeViewTest::A1, VK_LEFT, &TTreeViewTest::A1, true,
         true, false},
        {"left on a collapsed node with children goes to the parent", &TTreeViewTest::A1, VK_LEFT,
         &TTreeViewTest::A, true},
        {"backspace goes to the parent", &TTreeViewTest::A2, VK_BACK, &TTreeViewTest::A, true},
        {"right goes to the first child", &TTreeViewTest::A, VK_RIGHT, &TTreeViewTest::A1, true},
        {"minus collapses", &TTreeViewTest::A, VK_SUBTRACT, &TTreeViewTest::A, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        // Earlier rows leave A or A1 collapsed, so both are put into a known state each time. A2,
        // for one, is a shown row only while A is expanded.
        Expand(A, TVE_EXPAND);
        Expand(A1, row.A1Expanded ? TVE_EXPAND : TVE_COLLAPSE);
        Select(this->*row.From);
        SetFocus(Tree);
        // Cleared after Select, whose own change notice was not caused by the keyboard and would
        // fail the check of Action below.
        Spy.clear();
        Key(row.Key);
        EXPECT_EQ(Caret(), this->*row.To);
        EXPECT_EQ((State(A) & TVIS_EXPANDED) != 0, row.AExpanded);
        EXPECT_EQ((State(A1) & TVIS_EXPANDED) != 0, row.A1ExpandedAfter);
        // Where the caret stays put, this loop may have nothing to look at. It checks the cause of
        // a change; the caret check above is what proves that one happened.
        for (const TNotice& n : Notices({TVN_SELCHANGED}))
            EXPECT_EQ(n.Action, TVC_BYKEYBOARD);
    }
}

TEST_F(TTreeViewInputTest, RightExpandsAndStarExpandsEverythingBelow) {
    BuildSample();
    Select(A);
    SetFocus(Tree);
    // On a collapsed item Right only expands; the caret moves to the first child on a Right
    // pressed when the item is already open, as the navigation table shows.
    Key(VK_RIGHT);
    EXPECT_TRUE(State(A) & TVIS_EXPANDED);
    EXPECT_EQ(Caret(), A);
    // A is closed again so that the star key has two levels to open, A itself and A1 below it.
    Key(VK_SUBTRACT);
    Key(VK_MULTIPLY);
    EXPECT_TRUE(State(A) & TVIS_EXPANDED);
    EXPECT_TRUE(State(A1) & TVIS_EXPANDED);
    Key(VK_ADD); // already expanded: nothing changes
    EXPECT_TRUE(State(A) & TVIS_EXPANDED);
}

TEST_F(TTreeViewInputTest, PageDownMovesToTheLastRowOnScreenThenAPageFurther) {
    for (int i = 0; i < 40; ++i)
        Insert(TVI_ROOT, ("item" + std::to_string(i)).c_str());
    HTREEITEM first = Next(nullptr, TVGN_ROOT);
    Select(first);
    SetFocus(Tree);
    // Each page step keeps one row in common with the last. With 10 visible rows the first Page
    // Down goes from item0 to item9, the last row on screen, and the second adds 9 more to reach
    // item18, which is 2 * 10 - 2.
    int page = static_cast<int>(Send(TVM_GETVISIBLECOUNT));
    Key(VK_NEXT);
    EXPECT_EQ(Text(Caret()), "item" + std::to_string(page - 1));
    Key(VK_NEXT);
    EXPECT_EQ(Text(Caret()), "item" + std::to_string(2 * page - 2));
    EXPECT_NE(Next(nullptr, TVGN_FIRSTVISIBLE), first) << "the caret was scrolled into view";
    EXPECT_LE(ItemRect(Caret(), false).Bottom, kTreeHeight);
    Key(VK_PRIOR);
    EXPECT_EQ(Caret(), Next(nullptr, TVGN_FIRSTVISIBLE));
}

// With the caret on the top row of the screen, which is not the first row of the tree, Page Up
// moves a page up: as many rows as fit on the screen less one, so that the row the caret left
// is still on screen, at the bottom.
TEST_F(TTreeViewInputTest, PageUpOnTheTopRowMovesAPageUp) {
    std::vector<HTREEITEM> rows;
    for (int i = 0; i < 40; ++i)
        rows.push_back(Insert(TVI_ROOT, ("item" + std::to_string(i)).c_str()));
    const int page = static_cast<int>(Send(TVM_GETVISIBLECOUNT));
    ASSERT_GE(page, 5) << "the second Page Up below needs a page of five rows at least";
    // The first Page Up lands on row 4 whatever the page size, since page + 3 - (page - 1) is 4.
    // The second must then overshoot the top, which takes a step of at least 4 rows and so a page
    // of at least 5.
    const int start = page + 3;
    ASSERT_LT(start, static_cast<int>(rows.size()));
    // This call only scrolls the row to the top of the screen; the next one makes it the caret.
    // The check after them catches a tree too short to scroll that far.
    Select(rows[start], TVGN_FIRSTVISIBLE);
    Select(rows[start]);
    ASSERT_EQ(Next(nullptr, TVGN_FIRSTVISIBLE), rows[start]);
    SetFocus(Tree);
    Key(VK_PRIOR);
    EXPECT_EQ(Text(Caret()), "item" + std::to_string(start - (page - 1)));
    EXPECT_EQ(Next(nullptr, TVGN_FIRSTVISIBLE), Caret()) << "the caret was scrolled into view";
    EXPECT_LE(ItemRect(rows[start], false).Bottom, kTreeHeight);
    Key(VK_PRIOR);
    EXPECT_EQ(Caret(), rows[0]) << "a page up from a row less than a page down stops at the top";
}

TEST_F(TTreeViewInputTest, TypeAheadFindsItemsAndForgetsAfterTheTimeout) {
    Insert(TVI_ROOT, "apple");
    HTREEITEM banana = Insert(TVI_ROOT, "banana");
    HTREEITEM band = Insert(TVI_ROOT, "Band");
    HTREEITEM berry = Insert(TVI_ROOT, "berry");
    SetFocus(Tree);
    // Both "banana" and "Band" begin with these letters, and the earlier one wins. The "d" typed
    // later extends the same search to "band", which leaves only the second.
    Type("ban");
    EXPECT_EQ(Caret(), banana);
    char buffer[16];
    // With no buffer the message only returns the length, without the terminator. With one it
    // returns the same length and also copies the text.
    EXPECT_EQ(Send(TVM_GETISEARCHSTRING, 0, 0), 3);
    EXPECT_EQ(Send(TVM_GETISEARCHSTRING, 0, reinterpret_cast<LPARAM>(buffer)), 3);
    EXPECT_STREQ(buffer, "ban");
    Type("d");
    EXPECT_EQ(Caret(), band) << "matching ignores case";
    kernel::AdvanceClock(2000);
    EXPECT_EQ(Send(TVM_GETISEARCHSTRING, 0, 0), 0);
    // The caret is on Band, so the search goes on to berry. The repeated letter then steps past
    // the end, skips apple and comes round to banana.
    Type("b");
    EXPECT_EQ(Caret(), berry) << "a new search starts after the caret";
    Type("b");
    EXPECT_EQ(Caret(), banana) << "a repeated letter steps on, wrapping";
}

TEST_F(TTreeViewInputTest, LabelEditingCommitsWithEnterAndCancelsWithEscape) {
    // The style belongs to the tree made here, so the sample has to be built after it.
    CreateTree(TVS_EDITLABELS);
    BuildSample();
    SetFocus(Tree);
    HWND editDuringAsk = nullptr;
    // A nonzero answer to TVN_BEGINLABELEDIT refuses the edit. The edit window already exists
    // during the question and is destroyed on refusal, which the checks below confirm.
    Answer = [&](NMHDR* h) -> LRESULT {
        if (h->code != TVN_BEGINLABELEDIT)
            return 0;
        // The parent may find (and hook) the edit window while it decides.
        editDuringAsk = reinterpret_cast<HWND>(Send(TVM_GETEDITCONTROL));
        return 1;
    };
    EXPECT_EQ(Send(TVM_EDITLABEL, 0, reinterpret_cast<LPARAM>(B)), 0) << "refused";
    EXPECT_NE(editDuringAsk, nullptr);
    EXPECT_FALSE(IsWindow(editDuringAsk));
    EXPECT_EQ(Send(TVM_GETEDITCONTROL), 0);

    // The comparison gives 0 for the begin notice, which allows the edit, and 1 for the end
    // notice, which accepts the new text.
    Answer = [](NMHDR* h) -> LRESULT { return h->code == TVN_ENDLABELEDIT; };
    auto edit = reinterpret_cast<HWND>(Send(TVM_EDITLABEL, 0, reinterpret_cast<LPARAM>(B)));
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(Send(TVM_GETEDITCONTROL), reinterpret_cast<LRESULT>(edit));
    EXPECT_EQ(GetFocus(), edit);
    EXPECT_TRUE(IsWindowVisible(edit));
    Type("Bee"); // the whole text was selected, so typing replaces it
    Key(VK_RETURN);
    EXPECT_EQ(Send(TVM_GETEDITCONTROL), 0);
    EXPECT_FALSE(IsWindow(edit));
    EXPECT_EQ(Text(B), "Bee");
    std::vector<TNotice> n = Notices({TVN_BEGINLABELEDIT, TVN_ENDLABELEDIT});
    // The refused attempt is still in the record: its begin notice is n[0], the allowed one is
    // n[1] with the old text, and the end notice is n[2] with the new text.
    ASSERT_EQ(n.size(), 3u);
    EXPECT_EQ(n[1].Text, "B");
    EXPECT_EQ(n[2].Text, "Bee");

    Spy.clear();
    // The handler would still accept a new text, so the label staying "Bee" is due to Escape and
    // not to a refusal.
    edit = reinterpret_cast<HWND>(Send(TVM_EDITLABEL, 0, reinterpret_cast<LPARAM>(B)));
    Type("x");
    Key(VK_ESCAPE);
    n = Notices({TVN_ENDLABELEDIT});
    ASSERT_EQ(n.size(), 1u);
    EXPECT_FALSE(n[0].HasText) << "a cancelled edit reports no text";
    EXPECT_EQ(Text(B), "Bee");
}

TEST_F(TTreeViewInputTest, LabelEditEndsOnFocusLossAndOnRequest) {
    BuildSample();
    SetFocus(Tree);
    auto edit = reinterpret_cast<HWND>(Send(TVM_EDITLABEL, 0, reinterpret_cast<LPARAM>(C)));
    ASSERT_NE(edit, nullptr);
    Type("Z");
    // Losing the focus ends the edit as a commit, not a cancel: the typed text is offered to the
    // parent, which has no Answer set here to accept it.
    SetFocus(Parent);
    std::vector<TNotice> n = Notices({TVN_ENDLABELEDIT});
    ASSERT_EQ(n.size(), 1u);
    EXPECT_EQ(n[0].Text, "Z");
    EXPECT_EQ(Text(C), "C") << "the parent answered 0, so the text stays";

    Spy.clear();
    SetFocus(Tree);
    Send(TVM_EDITLABEL, 0, reinterpret_cast<LPARAM>(C));
    // TRUE asks for the edit to be cancelled, so the end notice carries no text; it comes before
    // the message returns.
    EXPECT_TRUE(Send(TVM_ENDEDITLABELNOW, TRUE));
    n = Notices({TVN_ENDLABELEDIT});
    ASSERT_EQ(n.size(), 1u);
    EXPECT_FALSE(n[0].HasText);
}

TEST_F(TTreeViewInputTest, ClickOnTheCaretsLabelStartsEditingUnlessADoubleClickFollows) {
    CreateTree(TVS_EDITLABELS);
    BuildSample();
    // B must be the caret and the tree must have the focus beforehand, because it is a click on
    // the label of the item already selected that starts an edit.
    Select(B);
    SetFocus(Tree);
    POINT pt = LabelPoint(B);
    for (bool down : {true, false, true, false})
        kernel::InputMouseButton(Parent, pt, kernel::MouseButton::Left, down, {});
    // Had the first click left its edit timer running, it would fire within this wait.
    kernel::AdvanceClock(GetDoubleClickTime() + 1);
    EXPECT_EQ(Send(TVM_GETEDITCONTROL), 0) << "a double click toggles instead";
    Click(pt); // the click's own wait lets the edit timer run
    EXPECT_NE(Send(TVM_GETEDITCONTROL), 0);
    // This covers the whole test, so the double click did not even ask the parent.
    EXPECT_EQ(Codes({TVN_BEGINLABELEDIT}).size(), 1u);
}

namespace {

// The procedure that the hook replaced. It is a global because a window procedure is a plain
// function and cannot capture anything.
WNDPROC GEditNext = nullptr;
std::vector<WPARAM> GEditKeys;

// The key is recorded before it is passed on, since handling Return destroys the edit. Every
// message must go on to the replaced procedure, or the edit would neither take text nor end.
LRESULT HookedEditProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_KEYDOWN)
        GEditKeys.push_back(wParam);
    return CallWindowProc(GEditNext, hwnd, msg, wParam, lParam);
}

} // namespace

TEST_F(TTreeViewInputTest, AParentThatHooksTheEditWhileAskedStillEndsTheEditWithEnter) {
    BuildSample();
    SetFocus(Tree);
    // The list outlives a single test, so it starts empty here.
    GEditKeys.clear();
    // The hook goes in while the begin notice is being answered, and the answer to that notice is
    // 0, so the edit goes ahead with the hook in place.
    Answer = [&](NMHDR* h) -> LRESULT {
        if (h->code == TVN_BEGINLABELEDIT) {
            auto edit = reinterpret_cast<HWND>(Send(TVM_GETEDITCONTROL));
            GEditNext = reinterpret_cast<WNDPROC>(
                SetWindowLongPtr(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&HookedEditProc)));
        }
        return h->code == TVN_ENDLABELEDIT;
    };
    ASSERT_NE(Send(TVM_EDITLABEL, 0, reinterpret_cast<LPARAM>(A)), 0);
    Type("Q");
    Key(VK_RETURN);
    // The hook sees both keys, and the tree still acts on Return.
    EXPECT_EQ(GEditKeys, (std::vector<WPARAM>{'Q', VK_RETURN}));
    EXPECT_EQ(Text(A), "Q");
    EXPECT_EQ(Send(TVM_GETEDITCONTROL), 0);
}

TEST_F(TTreeViewInputTest, WithAScreenThePressIsTrackedBeforeButtonDownReturns) {
    BuildSample();
    struct Row {
        const char* Name;
        int Move; // pixels the mouse moves before the release
        bool Drag;
    };
    // One pixel stays within the drag threshold, while SM_CXDRAG + 1 is the first distance beyond
    // it.
    const Row rows[] = {{"click", 1, false}, {"drag", GetSystemMetrics(SM_CXDRAG) + 1, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        // The click row leaves B as the caret, which would spoil the drag row's check that nothing
        // was selected.
        Select(nullptr);
        Spy.clear();
        POINT pt = LabelPoint(B);
        POINT moved = {pt.X + row.Move, pt.Y};
        TScriptedScreen screen;
        // The steps hold references to locals of this pass and run during the button-down call
        // below, while those locals are still alive.
        screen.Steps = {
            [&] { kernel::InputMouseMove(Parent, moved, {}); },
            [&] { kernel::InputMouseButton(Parent, moved, kernel::MouseButton::Left, false, {}); },
        };
        kernel::SetScreenBackend(&screen);
        kernel::InputMouseButton(Parent, pt, kernel::MouseButton::Left, true, {});
        // The backend is a pointer to a local, so it is taken away before the screen goes out of
        // scope.
        kernel::SetScreenBackend(nullptr);
        // Everything happened inside the button-down message.
        EXPECT_EQ(Notices({TVN_BEGINDRAG}).size(), row.Drag ? 1u : 0u);
        EXPECT_EQ(Caret(), row.Drag ? nullptr : B);
        EXPECT_EQ(Codes({NM_CLICK}).size(), row.Drag ? 0u : 1u);
        kernel::InputMouseButton(Parent, moved, kernel::MouseButton::Left, false, {});
        // Also keeps the next row's press, at the same point, from counting as the second half of
        // a double click.
        kernel::AdvanceClock(GetDoubleClickTime() + 1);
        EXPECT_EQ(Codes({NM_CLICK}).size(), row.Drag ? 0u : 1u) << "a late release adds nothing";
    }
}

TEST_F(TTreeViewInputTest, HeadlessAButtonUpSentByAProgramCompletesThePress) {
    BuildSample();
    POINT pt = LabelPoint(C);
    kernel::InputMouseButton(Parent, pt, kernel::MouseButton::Left, true, {});
    EXPECT_EQ(Caret(), nullptr) << "the press is still open";
    // With no screen set, the button-down call returns with the press unfinished, and a release
    // sent straight to the tree ends it. The real release that follows must not add a second
    // click.
    Send(WM_LBUTTONUP, 0, MAKELPARAM(pt.X, pt.Y));
    EXPECT_EQ(Caret(), C);
    kernel::InputMouseButton(Parent, pt, kernel::MouseButton::Left, false, {});
    EXPECT_EQ(Codes({NM_CLICK}).size(), 1u);
}
