// The control's mouse handling, driven by scripted gestures through the kernel's input queue:
// hit tests, the click selection rules, the rubber band, check presses, double clicks, the
// right click with its pop-up chain, automatic drags and the capture after a click.

#include "InputFixture.h"

#include <gfx/Color.h>
#include <gfx/ImageList.h>

using namespace mktest;

namespace {

// Adds nothing to the base fixture; each test aims at a part of a row through LabelPoint,
// StatePoint, RightPoint or EmptyPoint, sends presses and moves there, and then reads selection,
// caret, anchor and capture. Two presses close together count as a double click, so tests that
// press the same spot again either rebuild the tree with Restart or advance the virtual clock past
// the double-click time first.
class ControlMouseTest : public InputTest {};

TEST_F(ControlMouseTest, HitTestsNameThePartsOfARow) {
    TmkTreeViewNode* a1 = N("A1");
    // With check support on first, the type changes give A1 its check image.
    TTreeOptions options = Tree->GetOptions();
    Tree->SetOptions(options.Include(moCheckSupport));
    // A check type set on a parent applies to its children: the one on Items covers the top-level
    // nodes, the one on A covers A1 and A2.
    Items->SetCheckType(mktCheckBox);
    N("A")->SetCheckType(mktCheckBox);
    const TPoint label = LabelPoint(a1);
    EXPECT_EQ(Tree->GetHitTestInfoAt(label.X, label.Y), (THitTests{htOnItem, htOnLabel}));
    const TPoint state = StatePoint(a1);
    EXPECT_EQ(Tree->GetHitTestInfoAt(state.X, state.Y), (THitTests{htOnItem, htOnStateIcon}));
    const TPoint right = RightPoint(a1);
    // Right of the label the hit carries no htOnItem, yet the row still counts as A1's for
    // GetNodeAt.
    EXPECT_EQ(Tree->GetHitTestInfoAt(right.X, right.Y), THitTests{htOnRight});
    EXPECT_EQ(Tree->GetNodeAt(right.X, right.Y), a1) << "any hit in the row names its node";
    const TPoint empty = EmptyPoint();
    EXPECT_EQ(Tree->GetHitTestInfoAt(empty.X, empty.Y), THitTests{htNowhere});
    EXPECT_EQ(Tree->GetNodeAt(empty.X, empty.Y), nullptr);
    // A point outside the client area can be off in two directions, and both are reported
    // together.
    EXPECT_EQ(Tree->GetHitTestInfoAt(-5, -5), (THitTests{htAbove, htToLeft}));
}

TEST_F(ControlMouseTest, ClicksFollowTheMultiSelectionRules) {
    struct Row {
        const char* Name;
        const char* Before; // selected before, in order, by plain and Ctrl clicks
        const char* Anchor; // "" leaves the anchor as the clicks set it, "nil" clears it
        const char* Clicked;
        kernel::Modifiers Mods;
        const char* Selected;
        const char* Caret;
        const char* AnchorAfter;
    };
    // Selected is in the order of the selection list, not of the tree. In the last row C and A are
    // clicked first, which leaves the anchor on C and the caret on A; Ctrl+Shift on A2 then adds A
    // to A2 and keeps C.
    const Row rows[] = {
        {"plain click selects only it", "A B", "", "C", None, "C", "C", "C"},
        // The click's caret move takes the old caret node out of the list; the rule puts it
        // back behind the clicked one.
        {"ctrl adds an unselected node", "A", "", "B1", Ctrl, "B1 A", "B1", "A"},
        {"ctrl removes a selected node", "A B", "", "A", Ctrl, "B", "A", "A"},
        {"shift selects the range from the anchor", "A1", "", "B", Shift, "B A1 A1a A2", "B", "A1"},
        {"shift without anchor selects only it", "", "nil", "A2", Shift, "A2", "A2", "A2"},
        {"ctrl shift adds the caret's range", "C A", "", "A2", CtrlShift, "C A2 A A1 A1a", "A2",
         "C"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        Restart();
        bool first = true;
        for (const std::string& text : {std::string(row.Before)}) {
            std::size_t start = 0;
            while (start < text.size()) {
                // Splits the names at blanks. For "A B" the first search stops at 1 and clicks A;
                // the second finds no blank, is capped at the length 3 and clicks B; start becomes
                // 4 and the loop ends. An empty text clicks nothing.
                const std::size_t end = std::min(text.find(' ', start), text.size());
                // The first click is plain and selects its node alone; the following ones hold
                // Ctrl, so they add to it and leave the anchor where it was.
                Click(N(text.substr(start, end - start)), first ? None : Ctrl);
                first = false;
                start = end + 1;
            }
        }
        if (std::string(row.Anchor) == "nil")
            Tree->SetAnchorNode(nullptr);
        Click(N(row.Clicked), row.Mods);
        EXPECT_EQ(SelectedTexts(), row.Selected);
        EXPECT_EQ(Name(Caret()), row.Caret);
        EXPECT_EQ(Name(Tree->GetAnchorNode()), row.AnchorAfter);
        EXPECT_EQ(GetCapture(), nullptr) << "no capture survives a click";
    }
}

TEST_F(ControlMouseTest, AClickBelowTheRowsWithRowSelectEmptiesTheSelection) {
    TTreeOptions options = Tree->GetOptions();
    Tree->SetOptions(options.Include(moRowSelect));
    Click(N("B"));
    // Shift does not preserve or extend the selection here: the press hits no row, and B, selected
    // by the click before, is dropped.
    Click(EmptyPoint(), Shift);
    EXPECT_EQ(SelectedTexts(), "");
    EXPECT_FALSE(Tree->IsMouseSelecting()) << "no band starts with row select";
}

TEST_F(ControlMouseTest, LevelSelectionWithoutMultiSelectLeavesTheCaretUnselected) {
    TTreeOptions options = Tree->GetOptions();
    // Exclude and Include work on the same copy one after the other, so the tree gets both changes
    // in one call.
    Tree->SetOptions(options.Exclude(moMultiSelect).Include(moLevelSelection));
    Click(N("B1"));
    EXPECT_EQ(Caret(), N("B1"));
    // Caret and selection part ways in this combination: the click moves the caret, but code that
    // looks for a selected node finds none.
    EXPECT_FALSE(N("B1")->GetSelected());
}

TEST_F(ControlMouseTest, MouseEventsComeInOrderAndAClickLeavesNoCapture) {
    std::vector<std::string> seen;
    Tree->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, Integer, Integer) {
        seen.push_back("down");
    };
    Tree->OnMouseUp = [&](TObject*, TMouseButton, TShiftState, Integer, Integer) {
        seen.push_back("up");
    };
    Tree->OnChange = [&](TObject*, TmkTreeViewNode* Node) {
        seen.push_back("change " + Name(Node));
    };
    // With automatic dragging a press might turn into a drag, so the tree has to wait for a move.
    // A click without one must end with the mouse free.
    Tree->SetDragMode(dmAutomatic);
    Click(N("B"));
    // The change caused by the press is reported before the mouse-down event. After the release
    // comes a change to no node and another back to B, so a handler of OnChange runs three times
    // for one click.
    EXPECT_EQ(seen, (std::vector<std::string>{"change B", "down", "up", "change nil", "change B"}));
    EXPECT_EQ(GetCapture(), nullptr);
}

// A second control on the form must answer the mouse after a click in the tree.
class TClickCounter : public TWinControl {
public:
    using TWinControl::TWinControl;
    int Clicks = 0;

protected:
    void Click() override { ++Clicks; }
};

TEST_F(ControlMouseTest, AfterAClickInTheTreeTheOtherControlsStillGetTheMouse) {
    auto* other = new TClickCounter(Form);
    other->SetBounds(250, 10, 80, 30);
    other->SetParent(Form);
    // The control needs its window now, because the conversion of the point below asks for its
    // handle.
    other->HandleNeeded();
    Click(N("A2"));
    ASSERT_EQ(GetCapture(), nullptr);
    // A point inside the second control, converted through the screen into the form's coordinates,
    // since the button events are sent to the form's window. If the tree still held the capture,
    // they would go to the tree and the count would stay at 0.
    POINT p{5, 5};
    ClientToScreen(other->GetHandle(), &p);
    ScreenToClient(Form->GetHandle(), &p);
    Gesture([&] {
        kernel::InputMouseButton(Form->GetHandle(), p, kernel::MouseButton::Left, true, {});
        kernel::InputMouseButton(Form->GetHandle(), p, kernel::MouseButton::Left, false, {});
    });
    EXPECT_EQ(other->Clicks, 1);
}

TEST_F(ControlMouseTest, ABandSelectsTheRowsItCoversAndDrawsItsRectangle) {
    // C lies outside the band drawn later, so its absence from the result shows that a plain band
    // clears the earlier selection.
    Click(N("C"));
    // Empty space to the right of A1's label: a press there begins a band, where a press on the
    // label would be one on the item.
    const TPoint origin = RightPoint(N("A1"));
    const TPoint a2 = LabelPoint(N("A2"));
    const TPoint b = LabelPoint(N("B"));
    // Lets outstanding painting finish, so that the pixels read next are those of the finished
    // rows.
    kernel::PumpMessages();
    // The rectangle is dotted and ends left of its right coordinate: of two neighbouring pixels
    // on its top edge one changes.
    const auto edge = [&] {
        return std::make_pair(Pixel({origin.X - 1, origin.Y}), Pixel({origin.X - 2, origin.Y}));
    };
    const auto before = edge();
    int moves = 0;
    Tree->OnMouseMove = [&](TObject*, TShiftState, Integer, Integer) { ++moves; };
    Gesture([&] {
        Press(origin);
        // The first move past the drag distance ends the native control's click tracking.
        Move({a2.X - 20, a2.Y});
        // From A1's row down to B's, with the left side short of A2's label point so that the band
        // crosses the labels.
        Move({a2.X - 20, b.Y});
    });
    EXPECT_TRUE(Tree->IsMouseSelecting());
    EXPECT_EQ(SelectedTexts(), "A1 A1a A2 B") << "the plain band starts afresh";
    EXPECT_NE(edge(), before) << "the band's rectangle is drawn";
    // Pulling the band back up to A2 takes B out again; the band is judged by what it covers now,
    // not by what it once touched.
    Gesture([&] { Move({a2.X - 20, a2.Y}); });
    EXPECT_EQ(SelectedTexts(), "A1 A1a A2") << "a row the band leaves is deselected";
    Gesture([&] { Release({a2.X - 20, a2.Y}); });
    EXPECT_FALSE(Tree->IsMouseSelecting());
    EXPECT_EQ(SelectedTexts(), "A1 A1a A2") << "the band's selection stays";
    EXPECT_EQ(edge(), before) << "the rectangle is gone";
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(moves, 0) << "OnMouseMove is quiet during a band";
    // Once the band has ended, a move is reported again, and the counter shows that the silence
    // belonged to the band.
    Gesture([&] { Move(b); });
    EXPECT_EQ(moves, 1);
}

TEST_F(ControlMouseTest, ACtrlBandTogglesAndRestoresWhatItLeaves) {
    // A1 and B are selected beforehand, so the band meets both selected and unselected rows.
    Click(N("A1"));
    Click(N("B"), Ctrl);
    // From below the last row up to A1's row, across every label.
    const TPoint origin = EmptyPoint();
    const TPoint a1{Tree->GetClientWidth() - 5, LabelPoint(N("A1")).Y};
    const TPoint c{Tree->GetClientWidth() - 5, LabelPoint(N("C")).Y};
    Gesture([&] {
        Press(origin, Ctrl);
        // Two moves, a pixel apart, as the first one past the drag distance serves to end the
        // native click tracking. The band now covers A1 to C: A1 and B go off, while A1a, A2, B1
        // and C come on.
        Move({a1.X, a1.Y + 1}, Ctrl);
        Move(a1, Ctrl);
    });
    EXPECT_EQ(SelectedTexts(), "A1a A2 B1 C") << "every covered row flipped";
    Gesture([&] {
        // Just C remains covered. A1a, A2 and B1 go off again, and A1 and B return behind C in the
        // list.
        Move(c, Ctrl);
        Release(c, Ctrl);
    });
    EXPECT_EQ(SelectedTexts(), "C A1 B") << "rows uncovered again flip back, in the band's order";
}

TEST_F(ControlMouseTest, APressWithoutAMoveEndsTheBandWithTheClick) {
    Click(N("B"));
    Click(RightPoint(N("A1")));
    EXPECT_FALSE(Tree->IsMouseSelecting());
    EXPECT_EQ(SelectedTexts(), "") << "a plain press on empty row space clears the selection";
    // If the band had outlived the release, this move would select the rows between A1 and C.
    Gesture([&] { Move(LabelPoint(N("C"))); });
    EXPECT_EQ(SelectedTexts(), "") << "moving afterwards selects nothing";
}

TEST_F(ControlMouseTest, ABandThatScrollsKeepsItsStartOnTheSameRow) {
    for (int i = 0; i < 30; ++i)
        Items->AddChild(nullptr, "X" + std::to_string(i));
    kernel::PumpMessages();
    TTreeOptions options = Tree->GetOptions();
    Tree->SetOptions(options.Include(moAutoScroll));
    TmkTreeViewNode* start = N("A1");
    const TPoint origin = RightPoint(start);
    // Two pixels above the lower border, inside the zone where the tree scrolls by itself.
    const TPoint bottom{5, Tree->GetClientHeight() - 2};
    Gesture([&] {
        Press(origin);
        Move({bottom.X, bottom.Y - 1});
        Move(bottom);
    });
    ASSERT_TRUE(Tree->GetAutoScrollDirections().Contains(sdDown));
    TmkTreeViewNode* top = Tree->GetTopItem();
    // Longer than the 300 ms before the first step, so the tree has scrolled while the mouse stood
    // still.
    kernel::AdvanceClock(400);
    EXPECT_NE(Tree->GetTopItem(), top) << "the tree scrolled";
    // One more move makes the band work out its rows after the scrolling. Its start must have
    // moved with A1; a start kept as a fixed client point would now lie on a lower row.
    Gesture([&] { Move({bottom.X, bottom.Y - 1}); });
    EXPECT_TRUE(start->GetSelected()) << "the band still starts at its first row";
    // Either of two nodes counts as the lower end: the tree's last visible one or the one in the
    // row under the cursor.
    EXPECT_TRUE(Tree->GetLastVisibleNode()->GetSelected() ||
                Tree->GetNodeAt(2, bottom.Y - 1)->GetSelected());
    Gesture([&] { Release({bottom.X, bottom.Y - 1}); });
    // Gives a scroll timer that might still run the chance to fire before the capture is checked.
    kernel::AdvanceClock(1000);
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(ControlMouseTest, ACheckPressShowsThePressedImageUntilTheRelease) {
    TTreeOptions options = Tree->GetOptions();
    Tree->SetOptions(options.Include(moCheckSupport));
    Items->SetCheckType(mktCheckBox);
    TmkTreeViewNode* b = N("B");
    bool allow = true;
    // The handler reads allow when it is called, so each row of the table switches the answer by
    // setting the variable.
    Tree->OnChecking = [&](TObject*, TmkTreeViewNode*, bool& Can) { Can = allow; };
    struct Row {
        const char* Name;
        bool Allow;
        // The state image while the button is down.
        Integer Held;
        // The state image once the button is up again.
        Integer After;
        TCheckState State;
    };
    // The rows build on each other without a restart. The first turns B from unchecked to checked;
    // the second presses the checked box, so its pressed image is BoxOnDisabled, and the refusal
    // leaves both that image and the checked state.
    const Row rows[] = {
        {"allowed", true, mkCheckImage::BoxOffDisabled, mkCheckImage::BoxOn, mksChecked},
        {"refused keeps the pressed image", false, mkCheckImage::BoxOnDisabled,
         mkCheckImage::BoxOnDisabled, mksChecked},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        allow = row.Allow;
        Gesture([&] { Press(StatePoint(b)); });
        EXPECT_EQ(b->GetStateIndex(), row.Held);
        EXPECT_EQ(Caret(), b);
        EXPECT_EQ(GetCapture(), Tree->GetHandle());
        // The release lands on another row but still reaches the tree through the capture, and the
        // check that began on B is completed.
        Gesture([&] { Release(LabelPoint(N("C"))); });
        EXPECT_EQ(b->GetStateIndex(), row.After) << "released elsewhere still clicks";
        EXPECT_EQ(b->GetCheckState(), row.State);
        EXPECT_EQ(GetCapture(), nullptr);
        // Without the pause the next press on the same box would count as a double click.
        kernel::AdvanceClock(GetDoubleClickTime() + 1);
    }
}

// A row under mktNone shows no state image and keeps no room for one: a press where a marked
// row of the same level has its check box lands on the unmarked row's label and is an ordinary
// item press (mouse down, selection, a drag with the automatic drag mode), not a check press.
TEST_F(ControlMouseTest, APressWhereAnUnmarkedRowWouldHaveItsStateImageIsAnItemPress) {
    TTreeOptions options = Tree->GetOptions();
    Tree->SetOptions(options.Include(moCheckSupport));
    // A's children get check boxes while B's keep none, which gives a marked and an unmarked row
    // on the same level.
    N("A")->SetCheckType(mktCheckBox);
    TmkTreeViewNode* a1 = N("A1");
    TmkTreeViewNode* b1 = N("B1");
    ASSERT_EQ(a1->GetStateIndex(), mkCheckImage::BoxOff);
    ASSERT_EQ(NativeState(b1) & TVIS_STATEIMAGEMASK, 0u) << "B1 shows no state image";
    // The width is read from the native control's state image list, so the comparison below holds
    // for whatever image size is in use.
    const auto states = reinterpret_cast<HIMAGELIST>(
        SendMessage(Tree->GetHandle(), TVM_GETIMAGELIST, TVSIL_STATE, 0));
    int stateWidth = 0;
    int stateHeight = 0;
    ASSERT_TRUE(ImageList_GetIconSize(states, &stateWidth, &stateHeight));
    EXPECT_EQ(b1->DisplayRect(true).Left, a1->DisplayRect(true).Left - stateWidth)
        << "the unmarked row's label starts where its state image would be";
    // Takes the column from A1's check box and the row from B1, so the point is a check box in one
    // row and label in the other.
    const TPoint p{StatePoint(a1).X, LabelPoint(b1).Y};
    EXPECT_EQ(Tree->GetHitTestInfoAt(p.X, p.Y), (THitTests{htOnItem, htOnLabel}));
    Spy();
    int downs = 0;
    Tree->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, Integer, Integer) { ++downs; };
    Click(p);
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(Caret(), b1);
    EXPECT_EQ(SelectedTexts(), "B1");
    // Searching backwards from position 0 can match at the very start only, so this counts the
    // events whose names begin with "Check".
    EXPECT_EQ(std::count_if(Events.begin(), Events.end(),
                            [](const std::string& E) { return E.rfind("Check", 0) == 0; }),
              0)
        << "no check press";
    // The second press goes to the same point and has to begin a drag, not finish a double click.
    kernel::AdvanceClock(GetDoubleClickTime() + 1);
    int starts = 0;
    Tree->OnStartDrag = [&](TObject*, TDragObject*&) { ++starts; };
    Tree->SetDragMode(dmAutomatic);
    Gesture([&] {
        Press(p);
        Move({p.X, p.Y + 10});
        Move({p.X, p.Y + 20});
    });
    EXPECT_EQ(starts, 1);
    EXPECT_TRUE(Tree->Dragging());
    Gesture([&] { Release({p.X, p.Y + 20}); });
    // Neither the click nor the drag may have given B1 a state image.
    EXPECT_EQ(NativeState(b1) & TVIS_STATEIMAGEMASK, 0u);
}

TEST_F(ControlMouseTest, APressOnAButtonImageEditsEvenWhenReadOnly) {
    TTreeOptions options = Tree->GetOptions();
    // Read-only normally forbids editing, and the press on the button image has to get past it for
    // B1.
    Tree->SetOptions(options.Include(moCheckSupport).Include(moReadOnly));
    // Set on B, the type makes its child B1 the row with the button.
    N("B")->SetCheckType(mktTextButton);
    TmkTreeViewNode* b1 = N("B1");
    std::vector<std::string> asked;
    Tree->OnChecking = [&](TObject*, TmkTreeViewNode* Node, bool&) { asked.push_back(Name(Node)); };
    // Editing starts on the press already, before the button is released, and B1 shows the locked
    // image from then on.
    Gesture([&] { Press(StatePoint(b1)); });
    EXPECT_TRUE(Tree->IsEditing());
    EXPECT_EQ(b1->GetStateIndex(), mkCheckImage::Locked);
    Gesture([&] { Release(StatePoint(b1)); });
    // The handler leaves the permission as it comes, so both questions are answered with the
    // default and the state stays mksTextButton.
    EXPECT_EQ(asked, (std::vector<std::string>{"B1", "B1"}))
        << "asked at the press and the release";
    EXPECT_EQ(b1->GetCheckState(), mksTextButton);
    EXPECT_FALSE(Tree->CanEdit(b1)) << "the override lasted only for that press";
}

TEST_F(ControlMouseTest, ADoubleClickRightOfTheLabelTogglesOnlyWithRowSelect) {
    struct Row {
        const char* Name;
        bool RowSelect;
        bool AutoExpand;
        bool CollapsedAfter;
    };
    // B starts expanded. A double click on the empty part of its row collapses it with row select,
    // unless automatic expansion is on as well; in the other two rows it stays open.
    const Row rows[] = {{"row select", true, false, true},
                        {"no row select", false, false, false},
                        {"auto expand", true, true, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        Restart();
        // Include alters this copy in place, so the result of the calls below need not be
        // assigned.
        TTreeOptions options = Tree->GetOptions();
        if (row.RowSelect)
            options.Include(moRowSelect);
        if (row.AutoExpand)
            options.Include(moAutoExpand);
        Tree->SetOptions(options);
        int doubles = 0;
        Tree->OnDblClick = [&](TObject*) { ++doubles; };
        const TPoint p = RightPoint(N("B"));
        // Both clicks go in without advancing the clock, so the second press falls within the
        // double-click time.
        Gesture([&] {
            Press(p);
            Release(p);
            Press(p);
            Release(p);
        });
        // The event fires in each case, including those where the node does not toggle.
        EXPECT_EQ(doubles, 1);
        EXPECT_EQ(!N("B")->GetExpanded(), row.CollapsedAfter);
    }
}

TEST_F(ControlMouseTest, ARightClickAsksThePopupChainAndShowsTheMenuGiven) {
    // Stands in for the display of pop-up menus: it notes which menus were shown and where, and
    // picks the item whose caption is in Choose, so no real menu waits for input.
    TScriptedPopupDisplay display;
    TPopupMenu menu(nullptr);
    auto* item = new TMenuItem(nullptr);
    item->SetCaption("Open");
    int opened = 0;
    item->OnClick = [&](TObject*) { ++opened; };
    menu.GetItems()->Add(item);
    display.Choose = "Open";
    struct Row {
        const char* Name;
        bool GiveAtTop; // the top-level node gives the menu
        bool StopAtFirst;
        const char* Asked;
        bool Shown;
    };
    // The chain climbs from A1a over A1 to A, which has no parent. It stops early when the handler
    // clears AskParent.
    const Row rows[] = {
        {"chain up to the top-level node", true, false, "A1a A1 A", true},
        {"ask parent false asks once", false, true, "A1a", false},
        {"no menu anywhere", false, false, "A1a A1 A", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        display.Shown.clear();
        std::string asked;
        // Node is the one being asked at this step, while AskParent and Menu are answers passed
        // back by reference. Left alone, AskParent lets the question go on to the parent.
        Tree->OnPopup = [&](TObject*, TmkTreeViewNode* Node, bool& AskParent, TPopupMenu*& Menu) {
            asked += (asked.empty() ? "" : " ") + Name(Node);
            if (row.StopAtFirst)
                AskParent = false;
            if (row.GiveAtTop && Node->GetParent() == nullptr)
                Menu = &menu;
        };
        int ups = 0;
        Tree->OnMouseUp = [&](TObject*, TMouseButton, TShiftState, Integer, Integer) { ++ups; };
        // Selects B first, so that the right click on A1a falls outside the selection.
        Click(N("B"));
        Click(LabelPoint(N("A1a")), None, kernel::MouseButton::Right);
        EXPECT_EQ(asked, row.Asked) << "the right-clicked node, not the caret, is asked";
        EXPECT_EQ(display.Shown.size(), row.Shown ? 1u : 0u);
        EXPECT_EQ(ups, row.Shown ? 0 : 1) << "a shown menu ends the release's handling";
        EXPECT_EQ(SelectedTexts(), "") << "right click outside the selection empties it";
        // The tree treats the right-clicked node as its selection while the menu is being sought;
        // once that is over, GetSelection must agree with the caret again.
        EXPECT_EQ(Tree->GetSelection(), Caret()) << "the right-clicked node stands no longer";
    }
    // Just one row of the table shows the menu, so its item is chosen once.
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(menu.GetPopupComponent(), Tree);
    // The menu opens at the clicked point, which the display records in screen coordinates.
    POINT screen{LabelPoint(N("A1a")).X, LabelPoint(N("A1a")).Y};
    ClientToScreen(Tree->GetHandle(), &screen);
    EXPECT_EQ(display.Where.X, screen.X);
    EXPECT_EQ(display.Where.Y, screen.Y);
}

TEST_F(ControlMouseTest, WithoutAChainMenuTheControlsPopupMenuPropertyIsShown) {
    TScriptedPopupDisplay display;
    TPopupMenu chainMenu(nullptr);
    // Created without an owner, because the test deletes it itself near the end to see how the
    // tree reacts.
    auto* propertyMenu = new TPopupMenu(nullptr);
    Tree->SetPopupMenu(propertyMenu);
    struct Row {
        const char* Name;
        bool ChainGivesMenu;
        bool AutoPopup;
        bool HandledByEvent;
        TPopupMenu* Shown;
    };
    // A menu from the chain comes first. The property's menu is shown when the chain gives none,
    // its AutoPopup is on and OnContextPopup has not declared the matter handled.
    const Row rows[] = {
        {"the chain's menu wins", true, true, false, &chainMenu},
        {"no chain menu: the property's", false, true, false, propertyMenu},
        {"no automatic pop-up", false, false, false, nullptr},
        {"OnContextPopup handles it", false, true, true, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        display.Shown.clear();
        propertyMenu->SetAutoPopup(row.AutoPopup);
        Tree->OnPopup = [&](TObject*, TmkTreeViewNode*, bool&, TPopupMenu*& Menu) {
            if (row.ChainGivesMenu)
                Menu = &chainMenu;
        };
        // A position that no click in the tree can give, so a handler that was not called shows up
        // in the comparison below.
        TPoint asked{-2, -2};
        Tree->OnContextPopup = [&](TObject*, TPoint MousePos, bool& Handled) {
            asked = MousePos;
            Handled = row.HandledByEvent;
        };
        const TPoint p = LabelPoint(N("A1"));
        Click(p, None, kernel::MouseButton::Right);
        // Fatal on purpose of the next lines: reading the first entry of an empty list would be
        // out of bounds.
        ASSERT_EQ(display.Shown.size(), row.Shown ? 1u : 0u);
        if (row.Shown) {
            EXPECT_EQ(display.Shown[0], row.Shown);
        }
        if (!row.ChainGivesMenu) {
            EXPECT_EQ(asked, p) << "OnContextPopup gets the client point";
        }
    }

    // The menu key asks too; the menu then opens at the control's top-left corner.
    display.Shown.clear();
    propertyMenu->SetAutoPopup(true);
    // The handler from the last row of the table reports the request as handled and would suppress
    // the menu here.
    Tree->OnContextPopup = nullptr;
    Key(VK_APPS);
    ASSERT_EQ(display.Shown.size(), 1u);
    EXPECT_EQ(propertyMenu->GetPopupComponent(), Tree);
    POINT origin{0, 0};
    ClientToScreen(Tree->GetHandle(), &origin);
    EXPECT_EQ(display.Where, origin);

    // Freed while still assigned to the tree. The property must become null, or the right click
    // below would use a deleted menu.
    delete propertyMenu;
    EXPECT_EQ(Tree->GetPopupMenu(), nullptr) << "a freed menu is forgotten";
    Click(LabelPoint(N("A1")), None, kernel::MouseButton::Right);
    // The one entry is from the menu key; the right click has added none.
    EXPECT_EQ(display.Shown.size(), 1u);
}

TEST_F(ControlMouseTest, WithoutRightClickSelectThePopupChainStartsAtTheCaret) {
    TTreeOptions options = Tree->GetOptions();
    Tree->SetOptions(options.Exclude(moRightClickSelect));
    std::vector<std::string> seen;
    Tree->OnMouseDown = [&](TObject*, TMouseButton B, TShiftState, Integer, Integer) {
        seen.push_back(B == mbRight ? "down right" : "down left");
    };
    Tree->OnPopup = [&](TObject*, TmkTreeViewNode* Node, bool& AskParent, TPopupMenu*&) {
        seen.push_back("popup " + Name(Node));
        // Ends the chain after its first node, so the list shows where it started.
        AskParent = false;
    };
    Click(N("B"));
    // Drops the left click that placed the caret on B, leaving the right click's events to
    // compare.
    seen.clear();
    Click(LabelPoint(N("A1a")), None, kernel::MouseButton::Right);
    // The click is on A1a, but without right-click selection the node asked is the caret, B.
    EXPECT_EQ(seen, (std::vector<std::string>{"down right", "popup B"}));
    EXPECT_EQ(SelectedTexts(), "B") << "the selection is untouched";
}

TEST_F(ControlMouseTest, AnExceptionInThePopupChainLeavesNoRightClickNode) {
    Tree->OnPopup = [&](TObject*, TmkTreeViewNode*, bool&, TPopupMenu*&) {
        throw Exception("popup failed");
    };
    Click(N("B"));
    Click(LabelPoint(N("C")), None, kernel::MouseButton::Right);
    // The exception does not come through to the test: it is reported through Errors once, and the
    // tree must still release the capture and forget the right-clicked node.
    ASSERT_EQ(Errors.Shown.size(), 1u);
    Errors.Shown.clear();
    EXPECT_EQ(Tree->GetSelection(), Caret());
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(ControlMouseTest, AFreedNodeEndsThePopupChain) {
    std::string asked;
    Tree->OnPopup = [&](TObject*, TmkTreeViewNode* Node, bool&, TPopupMenu*&) {
        asked += Name(Node) + " ";
        // Deletes A, and with it A1, the node being asked about, so the control cannot go on from
        // that node to its parent. The name is noted before the deletion, because Node is gone
        // afterwards.
        if (Node->GetText() == "A1")
            Node->GetParent()->Delete();
    };
    Click(LabelPoint(N("A1a")), None, kernel::MouseButton::Right);
    // A is missing from the list, which shows that the chain ended with the deletion.
    EXPECT_EQ(asked, "A1a A1 ");
    EXPECT_EQ(Texts(), "B B1 C");
}

TEST_F(ControlMouseTest, AutomaticDragModeStartsADragFromThePress) {
    Tree->SetDragMode(dmAutomatic);
    int starts = 0;
    Tree->OnStartDrag = [&](TObject*, TDragObject*&) { ++starts; };
    const TPoint p = LabelPoint(N("B"));
    // Press and moves go in one gesture. The first move need not be enough by itself, as the drag
    // is checked after the second.
    Gesture([&] {
        Press(p);
        Move({p.X, p.Y + 10});
        Move({p.X, p.Y + 20});
    });
    EXPECT_TRUE(Tree->Dragging());
    EXPECT_EQ(starts, 1);
    // The press selects the node before the drag begins, so a drop handler can find the dragged
    // node in the selection.
    EXPECT_TRUE(N("B")->GetSelected());
    Gesture([&] { Release({p.X, p.Y + 20}); });
    EXPECT_FALSE(Tree->Dragging());
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(ControlMouseTest, TheWheelScrollsTheTree) {
    for (int i = 0; i < 40; ++i)
        Items->AddChild(nullptr, "X" + std::to_string(i));
    kernel::PumpMessages();
    // The wheel is turned with the focus on the tree, although the event itself is sent to the
    // form's window with a point in its coordinates.
    Tree->SetFocus();
    TmkTreeViewNode* top = Tree->GetTopItem();
    kernel::InputMouseWheel(Form->GetHandle(), OnForm(LabelPoint(N("A"))), -120, {});
    // A delta of -120 is one notch towards the user and moves three rows. The absolute index
    // counts nodes in tree order and matches the rows here because the sample is fully expanded:
    // from A at 0 to A2 at 3.
    EXPECT_EQ(Tree->GetTopItem()->GetAbsoluteIndex(), top->GetAbsoluteIndex() + 3);
}

} // namespace
