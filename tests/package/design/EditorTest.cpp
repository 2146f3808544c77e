// The items editor, opened offscreen and driven through its named widgets: clicks on its buttons,
// typing in its fields, clicks (with Ctrl) on the nodes of its tree through the window kernel's
// input queue, and scripted answers to the standard dialogs it opens.

#include <mkTreeViewEditor.h>

#include <comctl/TreeView.h>
#include <gfx/Bitmap.h>
#include <gfx/ImgList.h>
#include <qtbackend/QtScreenBackend.h>
#include <qtbackend/mkTreeViewWidget.h>
#include <vcl/Application.h>
#include <win/Kernel.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QEnterEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QTimer>

#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>

namespace {

// Answers the standard dialogs from a script: each answer fills the dialog and accepts, or
// cancels when it is empty. Records which dialogs were asked, with their filters.
class TScriptedDialogs : public IDialogDisplay {
public:
    // Registers itself as the one dialog display while it lives; the destructor puts back nullptr
    // rather than an earlier display, so two of these must not overlap.
    TScriptedDialogs() { SetDialogDisplay(this); }
    ~TScriptedDialogs() override { SetDialogDisplay(nullptr); }
    // Used up from the front, one per dialog, so the order must match the order in which a test
    // opens its dialogs.
    std::deque<std::function<bool(TCommonDialog&)>> Answers;
    // One entry per dialog: "font", "color", or "save " or "open " followed by the filter.
    std::vector<std::string> Asked;

    bool ExecuteFont(TFontDialog& D) override { return Answer("font", D); }
    bool ExecuteColor(TColorDialog& D) override { return Answer("color", D); }
    bool ExecuteFile(TOpenDialog& D) override {
        return Answer((D.IsSaveDialog() ? "save " : "open ") + D.GetFilter(), D);
    }

private:
    bool Answer(const std::string& What, TCommonDialog& D) {
        // Recorded before the queue is looked at, so a dialog that is cancelled for want of an
        // answer is still listed.
        Asked.push_back(What);
        if (Answers.empty())
            return false;
        // Moved out and popped before the call, so the queue already stands at the next answer
        // while this one runs.
        auto answer = std::move(Answers.front());
        Answers.pop_front();
        return answer(D);
    }
};

// Collects the messages the application would show, so that a test can count them and search their
// text; the first string is dropped. Application must exist before one is constructed.
class TRecordingErrors : public IErrorDisplay {
public:
    TRecordingErrors() { Application->SetErrorDisplay(this); }
    ~TRecordingErrors() override { Application->SetErrorDisplay(nullptr); }
    std::vector<std::string> Shown;
    void ShowError(const String&, const String& Message) override { Shown.push_back(Message); }
};

// The shape of a tree as text: "A(A1,A2),B".
std::string Shape(TmkTreeViewNode* First) {
    // Siblings are followed in a loop and children by recursion, so the depth of the tree is the
    // depth of the call stack. A node without text still leaves its comma: "A1,A2," is three
    // nodes, the last one empty.
    std::string s;
    for (TmkTreeViewNode* n = First; n != nullptr; n = n->GetNextSibling()) {
        if (!s.empty())
            s += ',';
        s += n->GetText();
        if (n->GetCount() > 0)
            s += '(' + Shape(n->GetFirstChild()) + ')';
    }
    return s;
}
std::string Shape(TmkTreeViewNodes* Items) {
    return Shape(Items->GetFirstNode());
}

// Sends one key press per character straight to the widget, which therefore needs no focus. The
// key code is 0 and only the text counts. Typing adds to what the field holds, so tests clear a
// filled field first.
void Type(QWidget* Widget, const QString& Text) {
    for (QChar c : Text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(Widget, &press);
    }
}

// Lets Qt's pending events run first and then the window kernel's messages; tests call it after
// input and before they look at the outcome.
void Settle() {
    QCoreApplication::processEvents();
    kernel::PumpMessages();
}

// Each test gets a source control with five nodes and an editor loaded from it. Items is the
// source's collection and EditItems() the editor's own copy, so a test can check that an edit
// shows in the second while the first stays as it was. Input helpers settle the queues themselves;
// a click on a Qt button does not.
class EditorTest : public ::testing::Test {
protected:
    // The edited control, on a form of its own:
    //   A
    //     A1
    //     A2
    //   B
    //   C
    void SetUp() override {
        Source = std::make_unique<mkTreeViewWidget>(nullptr);
        Source->resize(200, 200);
        Items = Source->tree()->GetItems();
        TmkTreeViewNode* a = Items->AddChild(nullptr, "A");
        Items->AddChild(a, "A1");
        Items->AddChild(a, "A2");
        Items->AddChild(nullptr, "B");
        Items->AddChild(nullptr, "C");
        Open();
    }
    void TearDown() override {
        // Both are destroyed here, before the members Dialogs and Errors, so the two displays are
        // still registered while the editor and the control shut down.
        Editor.reset();
        Source.reset();
    }

    // Can be called again within a test: it replaces the editor by a new one with the current
    // state of Items and nothing selected. Node pointers taken from the earlier editor are invalid
    // afterwards.
    void Open() {
        Editor = std::make_unique<TmkTreeViewEditor>();
        Editor->LoadNodes(Items);
        Editor->show();
        // Click and Drag aim at the labels' rectangles, so child nodes such as A1 have to be
        // expanded into view.
        Tree()->FullExpand();
        Settle();
    }

    TmkTreeView* Tree() { return Editor->GetTree(); }
    TmkTreeViewNodes* EditItems() { return Tree()->GetItems(); }
    // Searches the editor's copy, not Items, and anew at each call. Once a test has changed a
    // node's text, the old text no longer finds it.
    TmkTreeViewNode* Node(const std::string& Text) {
        return EditItems()->Find(TFindOptions{mkfoText}, Text, nullptr);
    }

    // A click on a node's label in the editor's tree, through the kernel's input queue.
    void Click(TmkTreeViewNode* N, kernel::Modifiers Mods = {},
               kernel::MouseButton Button = kernel::MouseButton::Left) {
        // The label's rectangle is in the client coordinates of the tree's own window, while the
        // input is given to the window that hosts it, so its middle is converted by way of the
        // screen.
        const TRect r = N->DisplayRect(true);
        POINT p{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
        ClientToScreen(Tree()->GetHandle(), &p);
        ScreenToClient(Editor->Tree->Handle(), &p);
        kernel::HoldInput();
        kernel::InputMouseButton(Editor->Tree->Handle(), p, Button, true, Mods);
        kernel::InputMouseButton(Editor->Tree->Handle(), p, Button, false, Mods);
        kernel::ReleaseInput();
        Settle();
    }
    // Presses on one node's label, moves far enough for a drag to start, goes to the other
    // node's label and lets go there, through the kernel's input queue.
    void Drag(TmkTreeViewNode* From, TmkTreeViewNode* To) {
        // The gesture goes in three batches, each settled before the next: press and first moves,
        // the move to the target, the release. The tree has thus begun dragging before the target
        // is reached, and has seen the target before the button goes up.
        const HWND host = Editor->Tree->Handle();
        const POINT from = HostPoint(From);
        const POINT to = HostPoint(To);
        kernel::HoldInput();
        kernel::InputMouseButton(host, from, kernel::MouseButton::Left, true, {});
        // Two steps to the right at the same height, 10 and then 20 from the press.
        kernel::InputMouseMove(host, {from.X + 10, from.Y}, {});
        kernel::InputMouseMove(host, {from.X + 20, from.Y}, {});
        kernel::ReleaseInput();
        Settle();
        // A failed assertion leaves only this helper, not the test that called it, so the test's
        // own checks still run afterwards.
        ASSERT_TRUE(Tree()->Dragging());
        kernel::HoldInput();
        kernel::InputMouseMove(host, to, {});
        kernel::ReleaseInput();
        Settle();
        kernel::HoldInput();
        kernel::InputMouseButton(host, to, kernel::MouseButton::Left, false, {});
        kernel::ReleaseInput();
        Settle();
    }
    // The middle of a node's label, in the coordinates of the window hosting the editor's tree.
    POINT HostPoint(TmkTreeViewNode* N) {
        const TRect r = N->DisplayRect(true);
        POINT p{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
        ClientToScreen(Tree()->GetHandle(), &p);
        ScreenToClient(Editor->Tree->Handle(), &p);
        return p;
    }
    // The first click is plain and replaces the selection; the later ones hold Ctrl and add to it.
    // For {"A", "A2"} the second modifier is false for A and true for A2. An empty list clicks
    // nothing and leaves the selection as it is, which is empty just after Open.
    void Select(std::initializer_list<const char*> Texts) {
        bool first = true;
        for (const char* text : Texts) {
            Click(Node(text), kernel::Modifiers{false, !first, false});
            first = false;
        }
    }
    void Key(UINT Vk) {
        // Key input carries no target window, so the tree takes the focus first.
        Tree()->SetFocus();
        kernel::InputKey(Vk, true, {});
        kernel::InputKey(Vk, false, {});
        Settle();
    }

    std::unique_ptr<mkTreeViewWidget> Source;
    // Belongs to Source and is valid only as long as it.
    TmkTreeViewNodes* Items = nullptr;
    std::unique_ptr<TmkTreeViewEditor> Editor;
    TScriptedDialogs Dialogs;
    TRecordingErrors Errors;
};

// Dragging the selected nodes onto a node makes them its last children; a drop into a selected
// node's own subtree is refused. (The press that starts a drag is on a node
// other than the last one clicked, so that it does not make a double click with that click.)
TEST_F(EditorTest, DraggingSelectedNodesOntoANodeMakesThemItsLastChildren) {
    // B is clicked last, which leaves C free to start the drag.
    Select({"C", "B"});
    Drag(Node("C"), Node("A1"));
    EXPECT_EQ(Node("B")->GetParent(), Node("A1"));
    EXPECT_EQ(Node("C")->GetParent(), Node("A1"));
    EXPECT_EQ(Node("A1")->GetCount(), 2);
    EXPECT_EQ(Tree()->GetDragCursor(), crMultiDrag) << "two nodes were dragged";
    // The first drag has already changed the tree, so the refused drop is compared with this shape
    // and not with the starting one.
    const std::string moved = Shape(EditItems());
    Select({"A2"});
    Drag(Node("A"), Node("A1"));
    EXPECT_EQ(Shape(EditItems()), moved) << "a node cannot go into its own subtree";
}

TEST_F(EditorTest, OpensWithTheFormsCaptionsAndAnEmptySelection) {
    EXPECT_EQ(Editor->windowTitle(), "mkTreeView Item Editor");
    EXPECT_EQ(Editor->minimumSize(), QSize(760, 576));
    EXPECT_EQ(Shape(EditItems()), "A(A1,A2),B,C");
    EXPECT_EQ(EditItems()->GetSelectedCount(), 0);
    EXPECT_EQ(Editor->CheckTypeLabel->text(), "Root Check Type");
    EXPECT_EQ(Editor->CountPanel->text(), "Number of the selected node(s):  0");
    // With nothing selected, the text field and the delete button have no node to act on. Button1
    // stays enabled because it can add a top-level node, and the check type box because it then
    // sets the root's type.
    EXPECT_FALSE(Editor->edtTextEdit->isEnabled());
    EXPECT_FALSE(Editor->SpeedButton5->isEnabled());
    EXPECT_TRUE(Editor->Button1->isEnabled());
    EXPECT_TRUE(Editor->CheckStyleCombo->isEnabled());
    EXPECT_EQ(Editor->CheckStyleCombo->count(), 8);
    EXPECT_EQ(Editor->CheckStyleCombo->itemText(7), "Time Button");
    EXPECT_EQ(Editor->SpeedButton2->statusTip(), "Add a new subitem of the selected node.");
    EXPECT_TRUE(Tree()->GetOptions().Contains(moMultiSelect));
    // The two spaces belong to the expected text; the open dialog's filter, checked in the test of
    // saving and loading, has one.
    EXPECT_EQ(Editor->SaveDialog1->GetFilter(), "mkTreeView  file|*.mkt");
}

TEST_F(EditorTest, EmptyCollectionShowsItsRootCheckType) {
    // The source is changed after SetUp has loaded an editor from it, so Open has to run again to
    // show the new state.
    Items->Clear();
    Items->SetCheckType(mktRadioButton);
    Open();
    EXPECT_EQ(EditItems()->GetCount(), 0);
    EXPECT_EQ(Editor->CheckStyleCombo->currentIndex(), int(mktRadioButton));
    // Choosing a type with nothing selected sets the root's.
    Editor->CheckStyleCombo->setCurrentIndex(int(mktCheckBox));
    // Qt emits activated only when a user chooses an entry, not for setCurrentIndex, so the test
    // sends the signal itself.
    emit Editor->CheckStyleCombo->activated(int(mktCheckBox));
    EXPECT_EQ(EditItems()->GetCheckType(), mktCheckBox);
    EXPECT_EQ(Items->GetCheckType(), mktRadioButton);
}

TEST_F(EditorTest, MixedSelectionShowsCommonValuesAndEditsAllSelectedNodes) {
    // The nodes are prepared before they are selected, one property for each outcome: an equal
    // name is shown, differing values give an empty field, and a differing enabled state gives a
    // partly checked box.
    Node("B")->SetVarName("same");
    Node("C")->SetVarName("same");
    Node("B")->SetVarValue("one");
    Node("C")->SetVarValue("two");
    Node("C")->SetEnabled(false);
    Select({"B", "C"});
    ASSERT_EQ(EditItems()->GetSelectedCount(), 2);
    EXPECT_EQ(Editor->CountPanel->text(), "Number of the selected node(s):  2");
    EXPECT_EQ(Editor->CheckTypeLabel->text(), "Children Check Type");
    EXPECT_EQ(Editor->edtTextEdit->text(), "");
    EXPECT_EQ(Editor->edtVarName->text(), "same");
    EXPECT_EQ(Editor->edtVarValue->text(), "");
    EXPECT_EQ(Editor->EnabledBox->checkState(), Qt::PartiallyChecked);
    EXPECT_EQ(Editor->ParentFontBox->checkState(), Qt::Checked);

    // B was enabled and C was not; one click must leave both enabled and not flip each of them.
    Editor->EnabledBox->click();
    EXPECT_TRUE(Node("B")->GetEnabled());
    EXPECT_TRUE(Node("C")->GetEnabled());

    // The field was empty, so "X" becomes the whole text of both nodes. From here on Node("B") and
    // Node("C") find nothing, and the later checks go through the selection.
    Type(Editor->edtTextEdit, "X");
    EXPECT_EQ(Shape(EditItems()), "A(A1,A2),X,X");
    Editor->IntegralEdit->clear();
    Type(Editor->IntegralEdit, "0");
    // A typed 0 has to read back as a height of 1.
    EXPECT_EQ(EditItems()->GetFirstSelected()->GetMultiHeight(), 1);
    Editor->IntegralEdit->clear();
    Type(Editor->IntegralEdit, "3");
    for (auto* n = EditItems()->GetFirstSelected(); n; n = n->GetNextSelected())
        EXPECT_EQ(n->GetMultiHeight(), 3);
    // Neither emptying the height field nor typing 0 counts as an error, so the single message
    // expected below comes from the "x".
    EXPECT_TRUE(Errors.Shown.empty());

    Editor->edtVarType->clear();
    Type(Editor->edtVarType, "x");
    ASSERT_EQ(Errors.Shown.size(), 1u);
    EXPECT_NE(Errors.Shown[0].find("not a valid integer"), std::string::npos);
    // The rejected input leaves the nodes' value at 0.
    EXPECT_EQ(EditItems()->GetFirstSelected()->GetVarType(), 0);
    // Nothing reached the edited collection.
    EXPECT_EQ(Shape(Items), "A(A1,A2),B,C");
}

// One row of the command table. Selected holds the texts in the order they are clicked. Its array
// lives as long as the row only because the rows are initialised in place with braces; a copy of a
// row must not outlive the original.
struct CommandRow {
    const char* Name;
    std::initializer_list<const char*> Selected;
    const char* Button; // the object name of the button pressed, or nullptr for the key
    UINT Key;
    const char* Shape;
};

TEST_F(EditorTest, EachCommandActsOnTheSelectedNodes) {
    // New nodes made by the buttons have no text, so they show only as a comma or an empty pair of
    // brackets: "A(A1,A2,),B,C" has a third child under A, and "B()" one child under B. The Insert
    // key names its nodes, "New Child" below a node and "New Node" at the top level.
    const CommandRow rows[] = {
        {"add after last of level", {"A1"}, "Button1", 0, "A(A1,A2,),B,C"},
        {"add top level", {}, "Button1", 0, "A(A1,A2),B,C,"},
        {"sub item", {"B"}, "SpeedButton2", 0, "A(A1,A2),B(),C"},
        {"insert before", {"B"}, "SpeedButton1", 0, "A(A1,A2),,B,C"},
        {"insert with nothing selected", {}, "SpeedButton1", 0, "A(A1,A2),B,C,"},
        {"clone with subtree", {"A", "C"}, "SpeedButton10", 0, "A(A1,A2),A(A1,A2),B,C,C"},
        // The selection lists the later click first: A2 gets its copy before A is copied.
        {"clone node and its child",
         {"A", "A2"},
         "SpeedButton10",
         0,
         "A(A1,A2,A2),A(A1,A2,A2),B,C"},
        {"delete", {"A1", "C"}, "SpeedButton5", 0, "A(A2),B"},
        {"move up", {"C"}, "SpeedButton3", 0, "A(A1,A2),C,B"},
        {"move up to first", {"B"}, "SpeedButton3", 0, "B,A(A1,A2),C"},
        {"move up when first", {"A1"}, "SpeedButton3", 0, "A(A1,A2),B,C"},
        {"move down", {"A1"}, "SpeedButton4", 0, "A(A2,A1),B,C"},
        {"move down when last", {"C"}, "SpeedButton4", 0, "A(A1,A2),B,C"},
        {"insert key", {"A2", "B"}, nullptr, VK_INSERT, "A(A1,New Child,A2),New Node,B,C"},
        {"insert key, nothing selected", {}, nullptr, VK_INSERT, "A(A1,A2),B,C,New Node"},
        {"delete key", {"A"}, nullptr, VK_DELETE, "B,C"},
    };
    for (const CommandRow& row : rows) {
        SCOPED_TRACE(row.Name);
        // A fresh editor for each row keeps the rows independent. This relies on Items never
        // changing, which the last check of the loop confirms.
        Open();
        Select(row.Selected);
        if (row.Button != nullptr)
            Editor->findChild<QAbstractButton*>(row.Button)->click();
        else
            Key(row.Key);
        // Needed for the rows with a button; Key has already settled.
        Settle();
        EXPECT_EQ(Shape(EditItems()), row.Shape);
        EXPECT_EQ(Shape(Items), "A(A1,A2),B,C");
    }
}

// Cloning copies the subtree with a stack of its own: a chain far deeper than the call stack
// could follow is copied whole. (Each copied node costs the look-up of its colours, so the chain
// is not a million deep here.)
TEST_F(EditorTest, CloningCopiesAChainOfAnyDepth) {
    constexpr Integer depth = 200000;
    // The third top-level node, C, becomes the head of the chain.
    TmkTreeViewNode* node = Items->GetFirstNode()->GetNextSibling()->GetNextSibling();
    Items->BeginUpdate();
    for (Integer level = 0; level < depth; ++level)
        node = Items->AddChild(node, "n");
    Items->EndUpdate();
    // Built by hand instead of through Open, which would expand the whole chain; the top-level
    // nodes are all that has to be clickable here.
    Editor = std::make_unique<TmkTreeViewEditor>();
    Editor->LoadNodes(Items);
    Editor->show();
    Settle();
    Select({"C"});
    Editor->findChild<QAbstractButton*>("SpeedButton10")->click();
    Settle();
    // The five nodes of the fixture, the chain below C, and the copy of C with its own chain: 5 +
    // 200000 + 200001 = 400006.
    ASSERT_EQ(EditItems()->GetCount(), 5 + depth + (depth + 1));
    // Two nodes now have the text C, and the search gives the first of them, which is the copy.
    TmkTreeViewNode* copy = Node("C");
    ASSERT_NE(copy->GetNextSibling(), nullptr) << "the copy comes before the node cloned";
    Integer copied = 0;
    // Counted in a loop down the first children, because Shape would recurse once for each level.
    for (TmkTreeViewNode* n = copy->GetFirstChild(); n != nullptr; n = n->GetFirstChild())
        ++copied;
    EXPECT_EQ(copied, depth);
}

TEST_F(EditorTest, EnterInTheTextFieldBuildsAFlatList) {
    Select({"B"});
    // Adds an empty node after C and leaves the text field editing it. Typing D names it, Enter
    // adds another, E names that one, and the second Enter adds the empty node at the end.
    Editor->Button1->click();
    for (const char* text : {"D", "E"}) {
        Type(Editor->edtTextEdit, text);
        // Enter is sent by its key code and without text, which Type cannot do.
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(Editor->edtTextEdit, &enter);
    }
    Settle();
    // The last Enter has added the next empty node.
    EXPECT_EQ(Shape(EditItems()), "A(A1,A2),B,C,D,E,");
}

TEST_F(EditorTest, FontAndColourComeFromTheStandardDialogs) {
    Select({"B", "C"});
    // The casts in the answers are unchecked, so the font answer must be queued before the colour
    // answer, in the order of the clicks below.
    Dialogs.Answers.push_back([](TCommonDialog& d) {
        static_cast<TFontDialog&>(d).GetFont()->SetName("Liberation Serif");
        return true;
    });
    Dialogs.Answers.push_back([](TCommonDialog& d) {
        static_cast<TColorDialog&>(d).SetColor(clYellow);
        return true;
    });
    Editor->FontButton->click();
    Editor->ColorButton->click();
    for (const char* text : {"B", "C"}) {
        EXPECT_EQ(Node(text)->GetFont()->GetName(), "Liberation Serif");
        EXPECT_FALSE(Node(text)->GetParentFont());
        EXPECT_EQ(Node(text)->GetColor(), clYellow);
        EXPECT_FALSE(Node(text)->GetParentColor());
    }
    // A was not selected and still shows the tree's own colour.
    EXPECT_EQ(Node("A")->GetColor(), Tree()->GetColor());
    // A cancelled dialog changes nothing.
    Editor->ColorButton->click();
    EXPECT_EQ(Node("B")->GetColor(), clYellow);
    // Three dialogs were opened for two answers; the third found the queue empty and was
    // cancelled, but is recorded all the same.
    EXPECT_EQ(Dialogs.Asked, (std::vector<std::string>{"font", "color", "color"}));
}

TEST_F(EditorTest, ImageButtonsComeFromTheControlsImageList) {
    TImageList images(16, 16);
    TBitmap bitmap;
    bitmap.SetSize(16, 16);
    for (int i = 0; i < 3; ++i)
        images.Add(&bitmap, nullptr);
    Source->tree()->SetImages(&images);
    // The image buttons are made for the list the control has when its nodes are loaded, so the
    // editor is opened again. Three images give the indices 0 to 2; with no state images set there
    // is no button STI0.
    Open();
    ASSERT_NE(Editor->findChild<QAbstractButton*>("I2"), nullptr);
    ASSERT_NE(Editor->findChild<QAbstractButton*>("SI0"), nullptr);
    EXPECT_EQ(Editor->findChild<QAbstractButton*>("STI0"), nullptr);
    Select({"A1", "A2"});
    auto* i1 = Editor->findChild<QAbstractButton*>("I1");
    i1->click();
    EXPECT_EQ(Node("A1")->GetImageIndex(), 1);
    EXPECT_EQ(Node("A2")->GetImageIndex(), 1);
    Select({"A1"});
    EXPECT_TRUE(i1->isChecked());
    Select({"A1", "A2"});
    // Both nodes already have image 1, so pressing its button again takes the image away and the
    // index goes back to -1.
    i1->click();
    EXPECT_EQ(Node("A1")->GetImageIndex(), -1);
    EXPECT_EQ(Node("A2")->GetImageIndex(), -1);
    // The list is a local variable and is gone before TearDown runs. The editor is closed and the
    // control lets go of the list while it still exists.
    Editor.reset();
    Source->tree()->SetImages(nullptr);
}

TEST_F(EditorTest, OkCopiesTheNodesBackAndCancelOrEscapeLeaveThemUntouched) {
    // Every row makes the same edit, a new node Z, and differs only in how the dialog is closed.
    // The rows share Items, so OK, the one that changes it, has to come last.
    struct Row {
        const char* Name;
        std::function<void(TmkTreeViewEditor&)> Close;
        bool Accepted;
        const char* Shape;
    } rows[] = {
        {"Cancel", [](TmkTreeViewEditor& e) { e.SpeedButton9->click(); }, false, "A(A1,A2),B,C"},
        {"Escape",
         [](TmkTreeViewEditor& e) {
             QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
             QCoreApplication::sendEvent(&e, &esc);
         },
         false, "A(A1,A2),B,C"},
        {"Escape in the tree",
         [](TmkTreeViewEditor& e) {
             QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
             QCoreApplication::sendEvent(e.Tree, &esc);
         },
         false, "A(A1,A2),B,C"},
        {"OK", [](TmkTreeViewEditor& e) { e.OKButton->click(); }, true, "A(A1,A2),B,C,Z"},
    };
    Editor.reset();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        // PopupEditor returns only when its dialog closes, so the steps are queued beforehand and
        // run from the dialog's own event loop. Capturing row by reference works because the call
        // below is still waiting then.
        QTimer::singleShot(0, [&] {
            auto* e = qobject_cast<TmkTreeViewEditor*>(QApplication::activeModalWidget());
            ASSERT_NE(e, nullptr);
            e->Button1->click();
            Type(e->edtTextEdit, "Z");
            row.Close(*e);
        });
        EXPECT_EQ(PopupEditor(Items), row.Accepted);
        EXPECT_EQ(Shape(Items), row.Shape);
    }
}

TEST_F(EditorTest, SavesAndLoadsTreeFilesAndReportsBadOnes) {
    const auto dir = std::filesystem::temp_directory_path() / "mktree-editor-test";
    std::filesystem::create_directories(dir);
    const std::string good = (dir / "tree.mkt").string();
    const std::string bad = (dir / "bad.mkt").string();
    auto choose = [](const std::string& name) {
        // The name is captured by value, since the answer runs long after choose has returned.
        return [name](TCommonDialog& d) {
            static_cast<TOpenDialog&>(d).SetFileName(name);
            return true;
        };
    };
    // One answer for each file dialog, in order: save the good file, load it, load the cut one,
    // load one that does not exist.
    Dialogs.Answers = {choose(good), choose(good), choose(bad),
                       choose((dir / "missing.mkt").string())};

    Editor->SpeedButton6->click();
    // A binary tree file cut off in the middle of its nodes.
    std::filesystem::copy_file(good, bad);
    std::filesystem::resize_file(bad, std::filesystem::file_size(good) / 2);
    // C is deleted after saving, so its return shows that loading replaced the nodes with those of
    // the file.
    Select({"C"});
    Editor->SpeedButton5->click();
    ASSERT_EQ(Shape(EditItems()), "A(A1,A2),B");
    Editor->SpeedButton7->click();
    EXPECT_EQ(Shape(EditItems()), "A(A1,A2),B,C");
    EXPECT_TRUE(Errors.Shown.empty());

    // The first pass meets the cut file and the second the missing one. Each adds one message and
    // leaves the tree as it was, hence two in all.
    for (int i = 0; i < 2; ++i) {
        Editor->SpeedButton7->click();
        EXPECT_EQ(Shape(EditItems()), "A(A1,A2),B,C");
    }
    EXPECT_EQ(Errors.Shown.size(), 2u);
    EXPECT_EQ(Dialogs.Asked[0], "save mkTreeView  file|*.mkt");
    EXPECT_EQ(Dialogs.Asked[1], "open mkTreeView file|*.mkt");
    // The directory has a fixed name, and copy_file without options throws when its target exists,
    // so bad.mkt must not be left for the next run.
    std::filesystem::remove_all(dir);
}

TEST_F(EditorTest, RightClickSelectsTheNodeUnderTheMouse) {
    // With A selected first, the count of 1 below shows that the right click replaced the
    // selection and did not add C to it.
    Select({"A"});
    Click(Node("C"), {}, kernel::MouseButton::Right);
    EXPECT_TRUE(Node("C")->GetSelected());
    EXPECT_TRUE(Node("C")->GetFocused());
    // The menu shown there names what Delete will take.
    EXPECT_TRUE(Editor->PopupMenu->isVisible());
    EXPECT_EQ(EditItems()->GetSelectedCount(), 1);
    EXPECT_EQ(Editor->DeleteNode->text(), "D&elete Item + children");
    Editor->SelectAll->trigger();
    Editor->PopupMenu->hide();
    // The menu is shown again because its text is expected to follow the selection at the time it
    // opens: all five nodes now.
    Editor->PopupMenu->popup(QPoint(0, 0));
    EXPECT_EQ(Editor->DeleteNode->text(), "D&elete 5 Items + children");
    Editor->PopupMenu->hide();
}

TEST_F(EditorTest, HintsShowInTheStatusBar) {
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    // The event is delivered directly, so the hint does not depend on where the real mouse pointer
    // is.
    QCoreApplication::sendEvent(Editor->SpeedButton10, &enter);
    EXPECT_EQ(Editor->HintPanel->text(), "Clone the selected item(s).");
    EXPECT_TRUE(Editor->SpeedButton10->toolTip().isEmpty());
}

TEST_F(EditorTest, GrowingTheFormStretchesTheTreeAndKeepsTheRestAtTheRight) {
    const QRect tree = Editor->Tree->geometry();
    // QRect's right() is x + width - 1, which makes this one more than the visible gap. Only its
    // staying equal matters, and the same formula is used after the resize.
    const int okFromRight = Editor->width() - Editor->OKButton->geometry().right();
    const int okFromBottom = Editor->height() - Editor->OKButton->geometry().bottom();
    const int groupFromRight =
        Editor->width() -
        Editor->GroupBox2->mapTo(Editor.get(), QPoint(Editor->GroupBox2->width(), 0)).x();
    Editor->resize(Editor->width() + 200, Editor->height() + 100);
    Settle();
    EXPECT_EQ(Editor->Tree->width(), tree.width() + 200);
    EXPECT_EQ(Editor->Tree->height(), tree.height() + 100);
    // The tree control inside has to take over the new width of the widget that hosts it.
    EXPECT_EQ(Tree()->GetWidth(), Editor->Tree->width());
    EXPECT_EQ(Editor->width() - Editor->OKButton->geometry().right(), okFromRight);
    EXPECT_EQ(Editor->height() - Editor->OKButton->geometry().bottom(), okFromBottom);
    EXPECT_EQ(Editor->width() -
                  Editor->GroupBox2->mapTo(Editor.get(), QPoint(Editor->GroupBox2->width(), 0)).x(),
              groupFromRight);
}

// Where every widget of the form lies ("x,y wxh"), by its object name.
std::map<std::string, std::string> Layout(QWidget* Form) {
    std::map<std::string, std::string> layout;
    for (QWidget* widget : Form->findChildren<QWidget*>()) {
        // Places are kept by name, so widgets without one cannot be compared and are left out.
        if (widget->objectName().isEmpty())
            continue;
        // Taken relative to the form, so a widget also counts as moved when only the container
        // around it has moved.
        const QPoint at = widget->mapTo(Form, QPoint());
        layout[widget->objectName().toStdString()] =
            std::to_string(at.x()) + "," + std::to_string(at.y()) + " " +
            std::to_string(widget->width()) + "x" + std::to_string(widget->height());
    }
    return layout;
}

// Selecting the first node changes the check type's label ("Root Check Type" becomes "Children
// Check Type"); nothing of the form may move or change its size for it.
TEST_F(EditorTest, TheLayoutStaysStillWhenTheFirstNodeIsSelected) {
    const std::map<std::string, std::string> before = Layout(Editor.get());
    ASSERT_EQ(Editor->CheckTypeLabel->text(), "Root Check Type");
    Click(Node("A"));
    ASSERT_EQ(EditItems()->GetSelectedCount(), 1);
    ASSERT_EQ(Editor->CheckTypeLabel->text(), "Children Check Type");
    // A widget that has disappeared makes the at() below throw and so fails the test; one that is
    // new in this map goes unnoticed.
    const std::map<std::string, std::string> after = Layout(Editor.get());
    for (const auto& [name, place] : before)
        EXPECT_EQ(after.at(name), place) << name;
}

TEST_F(EditorTest, ScreenshotOfTheDialog) {
    // A few coloured images, so that the image boxes show their buttons.
    TImageList images(16, 16);
    const TColor colours[] = {clRed, clGreen, clBlue, clYellow, clFuchsia, clTeal};
    for (TColor colour : colours) {
        TBitmap bitmap;
        bitmap.SetSize(16, 16);
        bitmap.GetCanvas()->GetBrush()->SetColor(colour);
        // Fills 10 by 10 pixels and leaves a border of 3 on each side of the 16 by 16 image.
        bitmap.GetCanvas()->FillRect(TRect{3, 3, 13, 13});
        images.Add(&bitmap, nullptr);
    }
    Source->tree()->SetImages(&images);
    Source->tree()->SetStateImages(&images);
    Items->GetFirstNode()->SetImageIndex(2);
    Open();
    Select({"A1"});
    Settle();
    const QImage shot = Editor->grab().toImage();
    // Holds at a device pixel ratio of 1, since grab() returns its picture in device pixels.
    EXPECT_EQ(shot.size(), Editor->size());
    // The picture is written only when this variable names a file; otherwise the test checks just
    // that the dialog can be drawn at its size.
    const QString path = qEnvironmentVariable("MKTREE_EDITOR_SCREENSHOT");
    if (!path.isEmpty()) {
        EXPECT_TRUE(shot.save(path));
    }
    // As with any list local to a test, the editor goes first and the control then drops both uses
    // of it.
    Editor.reset();
    Source->tree()->SetImages(nullptr);
    Source->tree()->SetStateImages(nullptr);
}

} // namespace
