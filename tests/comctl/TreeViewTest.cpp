// Items, their attributes, deletion, relations, expansion and selection, driven by messages and
// checked through the notifications the parent receives.

#include "TreeViewFixture.h"

#include <climits>
#include <stdexcept>

using TTreeViewItemsTest = TTreeViewTest;

TEST_F(TTreeViewItemsTest, InsertPlacesItemsWhereAsked) {
    struct Row {
        const char* Name;
        int After; // -1 first, -2 last, -3 sort, else index of an existing child
        const char* Expected;
    };
    const Row rows[] = {
        {"first", -1, "new,m,c,x"},
        {"last", -2, "m,c,x,new"},
        {"after middle", 1, "m,c,new,x"},
        {"sorted", -3, "m,c,new,x"}, // "new" sorts between "c"..."x" walking from the start
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        // Deleting the root clears the tree, so each case starts with three known siblings and the
        // count is 4 after the insertion.
        Send(TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
        // The siblings stand as m, c, x, which is not sorted. A sorted insertion does not reorder
        // them: it passes m and c, which come before "new", and stops in front of x, the first
        // that comes after it.
        HTREEITEM kids[] = {Insert(TVI_ROOT, "m"), nullptr, nullptr};
        kids[1] = Insert(TVI_ROOT, "c");
        kids[2] = Insert(TVI_ROOT, "x");
        HTREEITEM after = row.After == -1   ? TVI_FIRST
                          : row.After == -2 ? TVI_LAST
                          : row.After == -3 ? TVI_SORT
                                            : kids[row.After];
        ASSERT_NE(Insert(TVI_ROOT, "new", after), nullptr);
        EXPECT_EQ(ChildTexts(nullptr), row.Expected);
        EXPECT_EQ(Send(TVM_GETCOUNT), 4);
    }
}

TEST_F(TTreeViewItemsTest, InsertAfterAnItemOfAnotherParentFails) {
    BuildSample();
    // A1 is a child of A, so it cannot be a place under B. The insertion answers with a null
    // handle and adds nothing, and does not fall back to the first or last place.
    EXPECT_EQ(Insert(B, "stray", A1), nullptr);
    EXPECT_EQ(ChildTexts(B), "B1");
}

TEST_F(TTreeViewItemsTest, ItemAttributesRoundTripUnderTheirMasks) {
    BuildSample();
    TVITEMEX set;
    set.hItem = A1;
    set.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM | TVIF_CHILDREN |
               TVIF_STATE | TVIF_INTEGRAL;
    set.pszText = const_cast<char*>("renamed");
    set.iImage = 4;
    set.iSelectedImage = 5;
    set.lParam = 99;
    set.cChildren = 1;
    // The two indexes share the state word with the flags: the state image is held from bit 12 and
    // the overlay from bit 8. Index 3 becomes 0x3000 and index 2 becomes 0x200, which the shifts
    // further down undo.
    set.state = TVIS_BOLD | TVIS_CUT | INDEXTOSTATEIMAGEMASK(3) | INDEXTOOVERLAYMASK(2);
    set.stateMask = TVIS_BOLD | TVIS_CUT | TVIS_STATEIMAGEMASK | TVIS_OVERLAYMASK;
    set.iIntegral = 2;
    ASSERT_TRUE(TreeView_SetItem(Tree, &set));

    // A second change under a narrower mask leaves the other bits alone.
    TVITEMEX narrow;
    narrow.hItem = A1;
    narrow.mask = TVIF_STATE;
    narrow.state = 0;
    narrow.stateMask = TVIS_CUT;
    ASSERT_TRUE(TreeView_SetItem(Tree, &narrow));

    char buffer[32];
    TVITEMEX get;
    get.hItem = A1;
    get.mask = set.mask;
    // For reading text the caller supplies the buffer and its size. The full state mask asks for
    // each bit in the low word, so the check can see that TVIS_CUT went while the bits outside the
    // narrow mask stayed.
    get.pszText = buffer;
    get.cchTextMax = sizeof(buffer);
    get.stateMask = 0xFFFF;
    ASSERT_TRUE(TreeView_GetItem(Tree, &get));
    EXPECT_STREQ(buffer, "renamed");
    EXPECT_EQ(get.iImage, 4);
    EXPECT_EQ(get.iSelectedImage, 5);
    EXPECT_EQ(get.lParam, 99);
    EXPECT_EQ(get.cChildren, 1);
    EXPECT_EQ(get.iIntegral, 2);
    EXPECT_EQ(get.state & (TVIS_BOLD | TVIS_CUT), TVIS_BOLD);
    EXPECT_EQ((get.state & TVIS_STATEIMAGEMASK) >> 12, 3u);
    EXPECT_EQ((get.state & TVIS_OVERLAYMASK) >> 8, 2u);
    // A1 has a rectangle only while its parent is open. Its height of two rows also has to push A2
    // down, which the check on A2's top covers.
    Expand(A, TVE_EXPAND);
    EXPECT_EQ(ItemRect(A1, false).Height(), 2 * Send(TVM_GETITEMHEIGHT));
    EXPECT_EQ(ItemRect(A2, false).Top, ItemRect(A1, false).Bottom);
}

// The item keeps image indexes and cChildren in narrow fields, and a value that does not fit in
// a part of its own: every value comes back as it was set, also after the item's own text, which
// shares that part, goes, and after a narrow value replaces a wide one.
TEST_F(TTreeViewItemsTest, WideImageIndexesAndChildrenValuesRoundTrip) {
    struct Row {
        const char* Name;
        int Image;
        int SelectedImage;
        int Children;
    };
    // The values sit on both sides of the limits of a signed 16-bit image index and a signed 8-bit
    // child count: 32767 and 127 would still fit, 32768 and 128 do not. The last three rows mix
    // wide and narrow values, so one wide value must not disturb its narrow neighbours.
    const Row rows[] = {
        {"narrow", 4, 5, 1},
        {"just past the narrow fields", 32768, -32769, 128},
        {"the narrow fields' lowest values", -32768, -32768, -128},
        {"the widest", INT_MAX, INT_MIN, INT_MIN},
        {"wide images only", 40000, 40001, 0},
        {"a wide selected image only", 3, -40000, 1},
        {"wide children only", 6, 7, 1000},
    };
    BuildSample();
    // Sets the text and the three values together, then changes the text to empty in a second call
    // and reads back the values alone. The mask of the second call holds just the text, so the
    // values left in the structure are not applied again.
    const auto setAndGet = [&](const Row& row, const char* text) {
        TVITEMEX set;
        set.hItem = A1;
        set.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_CHILDREN;
        set.pszText = const_cast<char*>(text);
        set.iImage = row.Image;
        set.iSelectedImage = row.SelectedImage;
        set.cChildren = row.Children;
        EXPECT_TRUE(TreeView_SetItem(Tree, &set)) << row.Name;
        // The own text goes after the values were set, leaving them alone.
        set.mask = TVIF_TEXT;
        set.pszText = const_cast<char*>("");
        EXPECT_TRUE(TreeView_SetItem(Tree, &set)) << row.Name;
        TVITEMEX get;
        get.hItem = A1;
        get.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_CHILDREN;
        EXPECT_TRUE(TreeView_GetItem(Tree, &get)) << row.Name;
        EXPECT_EQ(get.iImage, row.Image) << row.Name;
        EXPECT_EQ(get.iSelectedImage, row.SelectedImage) << row.Name;
        EXPECT_EQ(get.cChildren, row.Children) << row.Name;
    };
    for (const Row& row : rows) {
        setAndGet(row, "own text");
        // Writes the narrow row over the one just tested, so each wide value is also replaced by a
        // narrow one on the same item. A wide value left behind would show up in this second
        // reading.
        setAndGet(rows[0], "own text");
    }
}

TEST_F(TTreeViewItemsTest, CallbackTextIsAskedForAndKeptOnSetItem) {
    TVINSERTSTRUCT ins;
    ins.hParent = TVI_ROOT;
    ins.hInsertAfter = TVI_LAST;
    ins.item.mask = TVIF_TEXT | TVIF_PARAM;
    ins.item.pszText = LPSTR_TEXTCALLBACK;
    ins.item.lParam = 42;
    HTREEITEM item = TreeView_InsertItem(Tree, &ins);
    // Counts the requests. Three readings follow but two requests are expected: the first answer
    // is not kept, the second is, and the third reading is served from the stored text.
    int asked = 0;
    Answer = [&](NMHDR* h) -> LRESULT {
        if (h->code != TVN_GETDISPINFO)
            return 0;
        auto* nm = reinterpret_cast<NMTVDISPINFO*>(h);
        ++asked;
        EXPECT_EQ(nm->item.lParam, 42);
        std::strcpy(nm->item.pszText, asked == 1 ? "first" : "second");
        // This flag in the answer tells the control to store the text as the item's own. Without
        // it the next reading would send the notification again and the count would reach 3.
        if (asked == 2)
            nm->item.mask |= TVIF_DI_SETITEM;
        return 0;
    };
    EXPECT_EQ(Text(item), "first");
    EXPECT_EQ(Text(item), "second");
    EXPECT_EQ(Text(item), "second"); // stored by TVIF_DI_SETITEM, not asked again
    EXPECT_EQ(asked, 2);
}

// A parent with a text of its own and a long child list (whose rows are indexed) keeps both
// through changes of its text, and the children's own texts and rows stay right around them.
TEST_F(TTreeViewItemsTest, ALongChildListAndOwnTextsSurviveTextChanges) {
    constexpr int kChildren = 100;
    HTREEITEM parent = Insert(TVI_ROOT, "P");
    HTREEITEM after = Insert(TVI_ROOT, "Q");
    std::vector<HTREEITEM> kids;
    for (int i = 0; i < kChildren; ++i)
        kids.push_back(Insert(parent, ("c" + std::to_string(i)).c_str()));
    Expand(parent, TVE_EXPAND);
    const int height = ItemRect(parent, false).Bottom - ItemRect(parent, false).Top;
    // The row is measured from the parent, so scrolling does not change it. The parent is row 0
    // and child i is row i + 1, which puts the last of 100 children at row 100. Parent and item
    // must both have a place in the open tree.
    const auto rowOf = [&](HTREEITEM item) {
        return (ItemRect(item, false).Top - ItemRect(parent, false).Top) / height;
    };
    ASSERT_EQ(rowOf(kids.back()), kChildren);
    Answer = [](NMHDR* h) -> LRESULT {
        if (h->code == TVN_GETDISPINFO)
            std::strcpy(reinterpret_cast<NMTVDISPINFO*>(h)->item.pszText, "asked");
        return 0;
    };
    TVITEMEX set;
    set.mask = TVIF_TEXT;
    set.hItem = parent;
    // Gives up the parent's own text for one that is asked for. The child list must survive this
    // change, so the last child's row is checked again before a text of its own is put back.
    set.pszText = LPSTR_TEXTCALLBACK;
    ASSERT_TRUE(TreeView_SetItem(Tree, &set));
    EXPECT_EQ(Text(parent), "asked");
    EXPECT_EQ(rowOf(kids.back()), kChildren);
    set.pszText = const_cast<char*>("P2");
    ASSERT_TRUE(TreeView_SetItem(Tree, &set));
    set.hItem = kids[1];
    set.pszText = const_cast<char*>("");
    ASSERT_TRUE(TreeView_SetItem(Tree, &set));
    EXPECT_EQ(Text(parent), "P2");
    EXPECT_EQ(Text(kids[1]), "");
    EXPECT_EQ(Text(kids[2]), "c2");
    ASSERT_TRUE(Send(TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(kids[50])));
    // With one child gone from the middle, the last one moves from row 100 to 99. Q follows the
    // parent and its 99 children at row 100, and the last child's handle still leads to its own
    // text.
    EXPECT_EQ(rowOf(kids.back()), kChildren - 1);
    EXPECT_EQ(rowOf(after), kChildren);
    EXPECT_EQ(Text(kids[99]), "c99");
}

TEST_F(TTreeViewItemsTest, DeleteSendsOneNotificationPerItemChildrenFirst) {
    BuildSample();
    std::vector<std::string> seen;
    Answer = [&](NMHDR* h) -> LRESULT {
        if (h->code == TVN_DELETEITEM) {
            auto* nm = reinterpret_cast<NMTREEVIEW*>(h);
            // The handler may query the tree: the item and its parent are still there.
            HTREEITEM parent = Next(nm->itemOld.hItem, TVGN_PARENT);
            // Records the item, its parent and the count while the deletion is still running. The
            // count includes the item being reported, so it falls 7, 6, 5, 4, and the parents are
            // readable because children are reported before them.
            seen.push_back(Text(nm->itemOld.hItem) + "<" + (parent ? Text(parent) : "root") + ">" +
                           std::to_string(Send(TVM_GETCOUNT)));
        }
        return 0;
    };
    ASSERT_TRUE(Send(TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(A)));
    EXPECT_EQ(seen, (std::vector<std::string>{"A1a<A1>7", "A1<A>6", "A2<A>5", "A<root>4"}));
    EXPECT_EQ(Send(TVM_GETCOUNT), 3);
    EXPECT_EQ(ChildTexts(nullptr), "B,C");
    std::vector<TNotice> notices = Notices({TVN_DELETEITEM});
    ASSERT_EQ(notices.size(), 4u);
    EXPECT_EQ(notices[3].OldItem, A);
}

// Everything deleted without notifications goes at once; what the window remembered of any
// item (the drop highlight, the top row) is forgotten, an old handle reads as deleted, and the
// tree fills again as new.
TEST_F(TTreeViewItemsTest, DeletingEverythingWithoutNotificationsForgetsEveryItem) {
    BuildSample();
    std::vector<HTREEITEM> many;
    for (int i = 0; i < 60; ++i)
        many.push_back(Insert(B, ("b" + std::to_string(i)).c_str()));
    // B has to be open and long enough for one of its children to become the top row. The
    // assertion below makes sure the window really remembers that item before everything is
    // deleted; otherwise the later null answers would prove little.
    Send(TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(B));
    Send(TVM_SELECTITEM, TVGN_DROPHILITE, reinterpret_cast<LPARAM>(many[30]));
    Send(TVM_SELECTITEM, TVGN_FIRSTVISIBLE, reinterpret_cast<LPARAM>(many[20]));
    ASSERT_EQ(Next(nullptr, TVGN_FIRSTVISIBLE), many[20]);
    ASSERT_TRUE(Send(TVM_DELETEITEM, TVDI_NONOTIFY, reinterpret_cast<LPARAM>(TVI_ROOT)));
    EXPECT_TRUE(Notices({TVN_DELETEITEM}).empty());
    EXPECT_EQ(Send(TVM_GETCOUNT), 0);
    EXPECT_EQ(Next(nullptr, TVGN_ROOT), nullptr);
    EXPECT_EQ(Next(nullptr, TVGN_DROPHILITE), nullptr);
    EXPECT_EQ(Next(nullptr, TVGN_FIRSTVISIBLE), nullptr);
    TVITEMEX stale;
    stale.mask = TVIF_HANDLE | TVIF_PARAM;
    stale.hItem = many[30];
    // A handle kept from before the deletion must be refused, not read. This is checked before new
    // items are inserted, since a new item may be given the same handle.
    EXPECT_FALSE(Send(TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&stale)));
    HTREEITEM x = Insert(TVI_ROOT, "x");
    HTREEITEM y = Insert(TVI_ROOT, "y");
    Insert(x, "x1");
    EXPECT_EQ(Send(TVM_GETCOUNT), 3);
    EXPECT_EQ(ChildTexts(nullptr), "x,y");
    EXPECT_EQ(Next(nullptr, TVGN_FIRSTVISIBLE), x);
    // x has a child but is closed, so y starts exactly one row height below it. A row count left
    // over from the deleted items would show here.
    EXPECT_EQ(ItemRect(y, false).Top - ItemRect(x, false).Top,
              ItemRect(x, false).Bottom - ItemRect(x, false).Top);
}

// The highlight of every item, collapsed children included, in one message and with no
// notification; a bit that would change rows or widths is refused.
TEST_F(TTreeViewItemsTest, SettingTheHighlightOfAllItemsReachesEveryItemQuietly) {
    BuildSample();
    const auto state = [&](HTREEITEM item) {
        TVITEMEX get;
        get.mask = TVIF_HANDLE | TVIF_STATE;
        get.hItem = item;
        get.stateMask = 0xFFFF;
        Send(TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&get));
        return get.state;
    };
    // The mask names a bit besides the highlight, so the whole request is refused. The selected
    // bit in the same mask is not applied either, as the next line shows on A1a.
    EXPECT_FALSE(Send(TVM_SETSTATEOFALL, TVIS_BOLD, TVIS_BOLD | TVIS_SELECTED));
    EXPECT_EQ(state(A1a) & (TVIS_BOLD | TVIS_SELECTED), 0u);
    // TVIS_CUT is in the mask but not in the value, so it is cleared while TVIS_SELECTED is set.
    // The loop includes A1, A1a, A2 and B1, whose parents are closed.
    ASSERT_TRUE(Send(TVM_SETSTATEOFALL, TVIS_SELECTED, TVIS_SELECTED | TVIS_CUT));
    for (HTREEITEM item : {A, A1, A1a, A2, B, B1, C})
        EXPECT_EQ(state(item) & (TVIS_SELECTED | TVIS_CUT), static_cast<UINT>(TVIS_SELECTED));
    EXPECT_EQ(state(A) & TVIS_EXPANDED, 0u) << "nothing but the highlight changes";
    EXPECT_TRUE(Notices({TVN_SELCHANGING, TVN_SELCHANGED, TVN_ITEMEXPANDING}).empty());
    ASSERT_TRUE(Send(TVM_SETSTATEOFALL, 0, TVIS_SELECTED));
    EXPECT_EQ(state(B1) & TVIS_SELECTED, 0u);
}

TEST_F(TTreeViewItemsTest, DeleteItemHandlerThatDeletesAgainDoesNoHarm) {
    BuildSample();
    Answer = [&](NMHDR* h) -> LRESULT {
        if (h->code == TVN_DELETEITEM) {
            auto* nm = reinterpret_cast<NMTREEVIEW*>(h);
            // Deleting the item again, and an ancestor whose deletion is running, are refused;
            // deleting an unrelated item works.
            EXPECT_FALSE(Send(TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(nm->itemOld.hItem)));
            if (nm->itemOld.hItem == A1a) {
                EXPECT_FALSE(Send(TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(A)));
                // This starts a second deletion inside the first and sends its own notification
                // through the same handler. C is outside A's subtree, so it succeeds. Four items
                // go with A and one with C, which leaves B and B1, the count of 2.
                EXPECT_TRUE(Send(TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(C)));
            }
        }
        return 0;
    };
    ASSERT_TRUE(Send(TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(A)));
    EXPECT_EQ(ChildTexts(nullptr), "B");
    EXPECT_EQ(Send(TVM_GETCOUNT), 2);
}

TEST_F(TTreeViewItemsTest, DeletingTheCaretMovesItToASiblingWithNotifications) {
    BuildSample();
    Expand(A, TVE_EXPAND);
    ASSERT_TRUE(Select(A1));
    // Drops the notices of the selection made by the test itself, so the two counted below come
    // from the deletion alone. The caret goes to the next sibling, and the new caret also gets the
    // selected bit.
    Spy.clear();
    Send(TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(A1));
    EXPECT_EQ(Caret(), A2);
    std::vector<TNotice> n = Notices({TVN_SELCHANGING, TVN_SELCHANGED});
    ASSERT_EQ(n.size(), 2u);
    EXPECT_EQ(n[1].OldItem, A1);
    EXPECT_EQ(n[1].NewItem, A2);
    EXPECT_EQ(n[1].Action, TVC_UNKNOWN);
    EXPECT_TRUE(State(A2) & TVIS_SELECTED);
}

TEST_F(TTreeViewItemsTest, NextItemRelations) {
    BuildSample();
    Expand(A, TVE_EXPAND);
    // The visible rows are now A, A1, A2, B, B1, C. A1 stays closed, so A1a is hidden: "next
    // visible" steps over it, and asking for the one after A1a gives null. The caret and the drop
    // highlight are set to different items to keep their answers apart.
    Select(B1); // expands B
    Select(C, TVGN_DROPHILITE);
    struct Row {
        const char* Name;
        HTREEITEM From;
        UINT Relation;
        HTREEITEM Expected;
    };
    const Row rows[] = {
        {"root", nullptr, TVGN_ROOT, A},
        {"child of root", nullptr, TVGN_CHILD, A},
        {"child", A, TVGN_CHILD, A1},
        {"next", A1, TVGN_NEXT, A2},
        {"previous", A2, TVGN_PREVIOUS, A1},
        {"parent", A1a, TVGN_PARENT, A1},
        {"parent of a root item", A, TVGN_PARENT, nullptr},
        {"next visible skips collapsed children", A1, TVGN_NEXTVISIBLE, A2},
        {"next visible climbs out", A2, TVGN_NEXTVISIBLE, B},
        {"previous visible", B, TVGN_PREVIOUSVISIBLE, A2},
        {"previous visible is the parent", A1, TVGN_PREVIOUSVISIBLE, A},
        {"first visible", nullptr, TVGN_FIRSTVISIBLE, A},
        {"last visible", nullptr, TVGN_LASTVISIBLE, C},
        {"caret", nullptr, TVGN_CARET, B1},
        {"drop highlight", nullptr, TVGN_DROPHILITE, C},
        {"next visible of a hidden item", A1a, TVGN_NEXTVISIBLE, nullptr},
    };
    for (const Row& row : rows)
        EXPECT_EQ(Next(row.From, row.Relation), row.Expected) << row.Name;
}

TEST_F(TTreeViewItemsTest, ExpandAsksReportsAndCanBeRefused) {
    BuildSample();
    // A nonzero answer to the expanding notification refuses the request. The item then stays
    // closed and the call reports failure.
    Answer = [](NMHDR* h) -> LRESULT { return h->code == TVN_ITEMEXPANDING; };
    EXPECT_FALSE(Expand(A, TVE_EXPAND));
    EXPECT_FALSE(State(A) & TVIS_EXPANDED);
    Answer = nullptr;
    Spy.clear();
    EXPECT_TRUE(Expand(A, TVE_EXPAND));
    std::vector<TNotice> n = Notices({TVN_ITEMEXPANDING, TVN_ITEMEXPANDED});
    ASSERT_EQ(n.size(), 2u);
    EXPECT_EQ(n[0].Code, TVN_ITEMEXPANDING);
    EXPECT_EQ(n[0].Action, TVE_EXPAND);
    EXPECT_EQ(n[0].NewItem, A);
    EXPECT_EQ(n[1].Code, TVN_ITEMEXPANDED);
    EXPECT_EQ(State(A) & (TVIS_EXPANDED | TVIS_EXPANDEDONCE), TVIS_EXPANDED | TVIS_EXPANDEDONCE);
    // Once expanded, a program's expand and collapse requests are no longer reported.
    Spy.clear();
    // A is open, so the toggle closes it. Both this and the following expansion succeed without a
    // notice because A still carries TVIS_EXPANDEDONCE from the first opening.
    EXPECT_TRUE(Expand(A, TVE_TOGGLE));
    EXPECT_FALSE(State(A) & TVIS_EXPANDED);
    EXPECT_TRUE(Expand(A, TVE_EXPAND));
    EXPECT_TRUE(Notices({TVN_ITEMEXPANDING, TVN_ITEMEXPANDED}).empty());
    EXPECT_FALSE(Expand(C, TVE_EXPAND)) << "an item without children does not expand";
}

TEST_F(TTreeViewItemsTest, CollapseResetDeletesTheChildren) {
    BuildSample();
    Expand(A, TVE_EXPAND);
    Spy.clear();
    EXPECT_TRUE(Expand(A, TVE_COLLAPSE | TVE_COLLAPSERESET));
    EXPECT_EQ(Next(A, TVGN_CHILD), nullptr);
    // The three are A1, A1a and A2, so the grandchild is reported too. Clearing TVIS_EXPANDEDONCE
    // along with the children puts A back into the state of an item that has not been opened yet.
    EXPECT_EQ(Notices({TVN_DELETEITEM}).size(), 3u);
    EXPECT_EQ(State(A) & (TVIS_EXPANDED | TVIS_EXPANDEDONCE), 0u);
    EXPECT_EQ(Send(TVM_GETCOUNT), 4);
}

TEST_F(TTreeViewItemsTest, CollapsingOverTheCaretMovesItToTheCollapsedItem) {
    BuildSample();
    Select(A1a);
    Spy.clear();
    Expand(A, TVE_COLLAPSE);
    // A1a loses its row when A closes, and a hidden item may not remain the caret. It moves up to
    // the item being collapsed, two levels above, with a single change notice and no stop at A1.
    EXPECT_EQ(Caret(), A);
    std::vector<TNotice> n = Notices({TVN_SELCHANGED});
    ASSERT_EQ(n.size(), 1u);
    EXPECT_EQ(n[0].OldItem, A1a);
}

TEST_F(TTreeViewItemsTest, SelectionIsAskedReportedAndRefusable) {
    BuildSample();
    Select(A);
    Spy.clear();
    Answer = [](NMHDR* h) -> LRESULT { return h->code == TVN_SELCHANGING; };
    EXPECT_FALSE(Select(B));
    EXPECT_EQ(Caret(), A);
    Answer = nullptr;
    EXPECT_TRUE(Select(B));
    std::vector<TNotice> n = Notices({TVN_SELCHANGING, TVN_SELCHANGED});
    // The refused attempt counts too: one notice for the question that was answered no, then the
    // question and the report for the selection that went through. The report is therefore the
    // last of the three.
    ASSERT_EQ(n.size(), 3u);
    EXPECT_EQ(n[2].Code, TVN_SELCHANGED);
    EXPECT_EQ(n[2].OldItem, A);
    EXPECT_EQ(n[2].NewItem, B);
    EXPECT_EQ(n[2].NewParam, 2);
    EXPECT_EQ(n[2].Action, TVC_UNKNOWN);
    EXPECT_FALSE(State(A) & TVIS_SELECTED);
    EXPECT_TRUE(Select(nullptr));
    EXPECT_EQ(Caret(), nullptr);
    EXPECT_FALSE(State(B) & TVIS_SELECTED);
}

TEST_F(TTreeViewItemsTest, SelectedBitsSetByTheCallerStayWhenTheCaretMoves) {
    BuildSample();
    TVITEMEX tv;
    tv.hItem = C;
    tv.mask = TVIF_STATE;
    tv.state = TVIS_SELECTED;
    tv.stateMask = TVIS_SELECTED;
    // Sets the selected bit directly, which does not make C the caret. Moving the caret later
    // clears the bit of the item it leaves and must not touch one that a caller set elsewhere.
    TreeView_SetItem(Tree, &tv);
    Select(A);
    Select(B);
    EXPECT_TRUE(State(C) & TVIS_SELECTED);
    EXPECT_EQ(Caret(), B);
}

TEST_F(TTreeViewItemsTest, SelChangedHandlerMayQueryAndSelectAgain) {
    BuildSample();
    HTREEITEM caretSeen = nullptr;
    bool nested = false;
    Answer = [&](NMHDR* h) -> LRESULT {
        if (h->code == TVN_SELCHANGED && !nested) {
            caretSeen = Caret();
            // Set before selecting again, because that selection sends the same notification while
            // this handler is still running. Without the flag the nested call would select once
            // more.
            nested = true;
            EXPECT_TRUE(Select(C)); // a handler that redirects the selection
        }
        return 0;
    };
    ASSERT_TRUE(Select(B));
    EXPECT_EQ(caretSeen, B);
    EXPECT_EQ(Caret(), C);
    EXPECT_EQ(State(C) & TVIS_SELECTED, TVIS_SELECTED);
    EXPECT_EQ(State(B) & TVIS_SELECTED, 0u);
    std::vector<TNotice> n = Notices({TVN_SELCHANGED});
    ASSERT_EQ(n.size(), 2u);
    // The caret was already on B when the handler ran, so the nested change is reported as B to C.
    // The outer call still answers success, although the caret ends on C.
    EXPECT_EQ(n[1].OldItem, B);
    EXPECT_EQ(n[1].NewItem, C);
}

TEST_F(TTreeViewItemsTest, SelectingAHiddenItemExpandsItsAncestors) {
    BuildSample();
    ASSERT_TRUE(Select(A1a));
    EXPECT_TRUE(State(A) & TVIS_EXPANDED);
    EXPECT_TRUE(State(A1) & TVIS_EXPANDED);
}

TEST_F(TTreeViewItemsTest, SingleExpandOpensTheNewCaretAndClosesTheOldUnlessSkipped) {
    struct Row {
        const char* Name;
        LRESULT Answer;
        bool OldOpen;
        bool NewOpen;
    };
    // The answer decides about both items. By default the old caret closes and the new one opens;
    // "skip old" keeps A open, and "skip new" leaves B closed while A still closes.
    const Row rows[] = {
        {"default", TVNRET_DEFAULT, false, true},
        {"skip old", TVNRET_SKIPOLD, true, true},
        {"skip new", TVNRET_SKIPNEW, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        CreateTree(TVS_HASBUTTONS | TVS_SINGLEEXPAND);
        BuildSample();
        Select(A);
        Expand(A, TVE_EXPAND);
        Spy.clear();
        Answer = [&](NMHDR* h) -> LRESULT { return h->code == TVN_SINGLEEXPAND ? row.Answer : 0; };
        Select(B);
        // Removed before the states are read, since it refers to the loop's current row. The
        // notification must have come exactly once for the move from A to B.
        Answer = nullptr;
        std::vector<TNotice> n = Notices({TVN_SINGLEEXPAND});
        ASSERT_EQ(n.size(), 1u);
        EXPECT_EQ(n[0].OldItem, A);
        EXPECT_EQ(n[0].NewItem, B);
        EXPECT_EQ((State(A) & TVIS_EXPANDED) != 0, row.OldOpen);
        EXPECT_EQ((State(B) & TVIS_EXPANDED) != 0, row.NewOpen);
    }
}

TEST_F(TTreeViewItemsTest, SortChildrenWithACallbackAndData) {
    BuildSample();
    HTREEITEM root = TVI_ROOT;
    TVSORTCB sort;
    sort.hParent = root;
    sort.lParam = -1; // descending by item data
    sort.lpfnCompare = [](LPARAM a, LPARAM b, LPARAM sign) -> int {
        // The third argument is the lParam from the structure, here -1, which turns the difference
        // around. For data 3 and 2 the result is -1, so the larger value comes first.
        return static_cast<int>((a - b) * sign);
    };
    ASSERT_TRUE(Send(TVM_SORTCHILDRENCB, 0, reinterpret_cast<LPARAM>(&sort)));
    EXPECT_EQ(ChildTexts(nullptr), "C,B,A");
    EXPECT_EQ(Next(nullptr, TVGN_LASTVISIBLE), A);
}

// A sort routine that raises leaves the order as it was, and the control still frees the items
// deleted during a message once that message ends: the slot of a deleted item serves the next
// insertion, so its handle comes back.
TEST_F(TTreeViewItemsTest, AnErrorFromASortRoutineLeavesTheOrderAndTheControlWhole) {
    BuildSample();
    TVSORTCB sort{};
    sort.hParent = TVI_ROOT;
    sort.lpfnCompare = [](LPARAM, LPARAM, LPARAM) -> int { throw std::runtime_error("compare"); };
    // The error has to pass through the message call to the caller, not be swallowed by the
    // control. The order is then read again to show that no half-finished sort was kept.
    EXPECT_THROW(Send(TVM_SORTCHILDRENCB, 0, reinterpret_cast<LPARAM>(&sort)), std::runtime_error);
    EXPECT_EQ(ChildTexts(nullptr), "A,B,C");
    ASSERT_TRUE(Send(TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(C)));
    // Getting C's old handle back shows that its slot was freed when the deleting message ended.
    // Had the error left the control believing a message was still running, the slot would not be
    // free and the handle would differ.
    EXPECT_EQ(Insert(TVI_ROOT, "D"), C);
}

TEST_F(TTreeViewItemsTest, SmallSettingsFollowTheWindowSystem) {
    // Setting answers with the previous value, so this also checks the default of 200. The 20
    // passed in is raised to 100, as the next reading shows.
    EXPECT_EQ(Send(TVM_SETSCROLLTIME, 20), 200);
    EXPECT_EQ(Send(TVM_GETSCROLLTIME), 100) << "times under 100 ms become 100";
    Send(TVM_SETUNICODEFORMAT, FALSE);
    EXPECT_EQ(Send(TVM_GETUNICODEFORMAT), FALSE);
    Send(TVM_SETINSERTMARKCOLOR, 0, RGB(1, 2, 3));
    EXPECT_EQ(static_cast<COLORREF>(Send(TVM_GETINSERTMARKCOLOR)), RGB(1, 2, 3));
    LRESULT own = Send(TVM_GETTOOLTIPS);
    EXPECT_NE(own, 0);
    HWND other = CreateWindowEx(0, TOOLTIPS_CLASS, nullptr, WS_POPUP, 0, 0, 0, 0, Tree, nullptr,
                                nullptr, nullptr);
    // The control makes a tooltip window of its own unless the style forbids it. Replacing it
    // answers with the old handle, and from then on the new one is reported.
    EXPECT_EQ(Send(TVM_SETTOOLTIPS, reinterpret_cast<WPARAM>(other)), own);
    EXPECT_EQ(Send(TVM_GETTOOLTIPS), reinterpret_cast<LRESULT>(other));
    CreateTree(TVS_NOTOOLTIPS);
    EXPECT_EQ(Send(TVM_GETTOOLTIPS), 0);
}

TEST_F(TTreeViewItemsTest, DestroyingTheWindowDeletesEveryItemWithItsNotification) {
    BuildSample();
    DestroyWindow(Tree);
    Tree = nullptr;
    // The sample has seven items, and those under closed parents are reported as well. Tree is
    // cleared first, because its handle is no longer valid after the destruction.
    EXPECT_EQ(Notices({TVN_DELETEITEM}).size(), 7u);
}

// Moving an item relinks its subtree in place: the handles and the children's order stay, every
// moved item comes out collapsed with only its state image and overlay (and the caret its
// highlight), nothing is reported, and the rows follow the new place.
TEST_F(TTreeViewItemsTest, MoveItemRelinksTheSubtreeCollapsedAndSilently) {
    BuildSample();
    Expand(A, TVE_EXPAND);
    Expand(A1, TVE_EXPAND);
    ASSERT_TRUE(Select(A1a));
    TVITEMEX state;
    state.mask = TVIF_STATE;
    state.hItem = A1;
    state.stateMask = 0xFFFF;
    // Bold and cut are set so that the move has something to drop, and the two image indexes so
    // that it has something to keep. The later comparison is on the whole state, so the expanded
    // bits must be gone as well.
    state.state = TVIS_BOLD | TVIS_CUT | INDEXTOSTATEIMAGEMASK(2) | INDEXTOOVERLAYMASK(1);
    ASSERT_TRUE(TreeView_SetItem(Tree, &state));
    Spy.clear();
    TVINSERTSTRUCT move;
    move.hParent = C;
    move.hInsertAfter = TVI_LAST;
    move.itemex.hItem = A1;
    ASSERT_TRUE(TreeView_MoveItem(Tree, &move));
    EXPECT_EQ(ChildTexts(A), "A2");
    EXPECT_EQ(ChildTexts(C), "A1");
    EXPECT_EQ(ChildTexts(A1), "A1a");
    EXPECT_EQ(State(A1), INDEXTOSTATEIMAGEMASK(2) | INDEXTOOVERLAYMASK(1));
    EXPECT_EQ(Caret(), A1a);
    EXPECT_EQ(State(A1a), static_cast<UINT>(TVIS_SELECTED));
    EXPECT_TRUE(Notices({TVN_SELCHANGING, TVN_SELCHANGED, TVN_DELETEITEM, TVN_ITEMEXPANDING,
                         TVN_ITEMEXPANDED})
                    .empty());
    EXPECT_EQ(Send(TVM_GETCOUNT), 7);
    // A is still open, but A2 is now its only child, so B follows it directly. C has to be opened
    // before the moved item has a row, and A1 is then the last row because its own child is
    // hidden.
    EXPECT_EQ(Next(A2, TVGN_NEXTVISIBLE), B);
    Expand(C, TVE_EXPAND);
    EXPECT_EQ(Next(C, TVGN_NEXTVISIBLE), A1);
    EXPECT_EQ(Next(A1, TVGN_NEXTVISIBLE), nullptr) << "A1 came out collapsed";
}

TEST_F(TTreeViewItemsTest, MoveItemPlacesOrRefuses) {
    BuildSample();
    struct Row {
        // Pointers to the handles, not the handles themselves: the sample is built anew for each
        // row, and the members then hold new values. Copies made while the table was filled would
        // name deleted items.
        HTREEITEM* Item;
        HTREEITEM* Parent; // nullptr: the root
        HTREEITEM* After;  // TVI_FIRST, TVI_LAST, TVI_SORT or an item
        bool Moved;
        const char* Roots;
        const char* UnderA;
    };
    // The special positions are put into variables so that the table can point at them in the same
    // way as at items.
    HTREEITEM first = TVI_FIRST, last = TVI_LAST, sort = TVI_SORT;
    // The first four rows move an item. The others are refused and leave the order alone: a parent
    // inside the moved subtree, the item as its own parent, the item after itself, a place that
    // belongs to another parent, and a sorted place.
    const Row rows[] = {
        {&A1, nullptr, &B, true, "A,B,A1,C", "A2"}, {&A1, &A, &last, true, "A,B,C", "A2,A1"},
        {&A2, &A, &first, true, "A,B,C", "A2,A1"},  {&C, nullptr, &first, true, "C,A,B", "A1,A2"},
        {&A, &A1a, &last, false, "A,B,C", "A1,A2"}, {&A1, &A1, &last, false, "A,B,C", "A1,A2"},
        {&A1, &A, &A1, false, "A,B,C", "A1,A2"},    {&A1, &C, &B1, false, "A,B,C", "A1,A2"},
        {&A1, &C, &sort, false, "A,B,C", "A1,A2"},
    };
    for (const Row& row : rows) {
        // The text is read before the tree is cleared, while the handle from the previous build is
        // still valid.
        SCOPED_TRACE(Text(*row.Item));
        Send(TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
        BuildSample();
        TVINSERTSTRUCT move;
        move.hParent = row.Parent != nullptr ? *row.Parent : TVI_ROOT;
        move.hInsertAfter = *row.After;
        move.itemex.hItem = *row.Item;
        EXPECT_EQ(TreeView_MoveItem(Tree, &move) != 0, row.Moved);
        EXPECT_EQ(ChildTexts(nullptr), row.Roots);
        EXPECT_EQ(ChildTexts(A), row.UnderA);
    }
}

// An insertion with TVIF_MARKPARENT also sets the parent's child count, which a parent that was
// told it had none keeps otherwise.
TEST_F(TTreeViewItemsTest, AnInsertionCanMarkItsParentAsHavingChildren) {
    for (const bool mark : {false, true}) {
        Send(TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
        TVINSERTSTRUCT ins;
        ins.hParent = TVI_ROOT;
        ins.hInsertAfter = TVI_LAST;
        // The parent is inserted with an explicit count of 0, which a later child does not change
        // by itself. The same structure and mask serve for the child, so the marking flag is there
        // in the second insertion as well and raises the parent's count to 1.
        ins.item.mask = TVIF_TEXT | TVIF_CHILDREN | (mark ? TVIF_MARKPARENT : 0);
        ins.item.pszText = const_cast<char*>("P");
        ins.item.cChildren = 0;
        const HTREEITEM parent = TreeView_InsertItem(Tree, &ins);
        ins.hParent = parent;
        ins.item.pszText = const_cast<char*>("C");
        ASSERT_NE(TreeView_InsertItem(Tree, &ins), nullptr);
        TVITEMEX item;
        item.mask = TVIF_CHILDREN;
        item.hItem = parent;
        ASSERT_TRUE(TreeView_GetItem(Tree, &item));
        EXPECT_EQ(item.cChildren, mark ? 1 : 0) << mark;
    }
}
