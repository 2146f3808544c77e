// What a screen reader hears of a tree's changes, from every path: keys posted to the widget,
// the model's calls, deletion and renaming. A window-event hook records the events as the Qt
// backend receives them (Qt's own accessibility events need a platform with a screen reader's
// bridge, which the offscreen platform is not; scripts/check-accessibility.sh checks those with a
// real client).

#include <mkTreeView/mkTreeView.h>

#include <qtbackend/mkTreeViewWidget.h>

#include <base/MemoryStream.h>
#include <comctl/TreeViewAccessible.h>
#include <win/Accessibility.h>
#include <win/Kernel.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QVBoxLayout>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

namespace {

// Changes to a tree are matched here with the window events they cause. The fixture hooks Record
// in, builds a tree with check boxes and multiple selection, and points gHeard at its own list
// only once the form is shown and settled, so building the tree is not recorded. A test then
// changes the tree through the model, a key or an accessible action, calls Settle, and looks
// events up by type and node name. Changed tells which states flipped, not which way, so the
// present value is read from the accessible object.
struct Heard {
    DWORD Type;
    std::string Name;
    TAccStates Changed;
};

// Global because the hook takes a plain function, which cannot carry the fixture along. Null means
// that events are dropped.
std::vector<Heard>* gHeard = nullptr;

// The name is looked up while the event is being delivered, not when a test asks for it. A deleted
// node is therefore found only if its event comes while the node can still be named, and a renamed
// one is listed under the name it had at that moment. A window without an accessible object gives
// an empty name.
void Record(const TWinEvent& event) {
    if (gHeard == nullptr)
        return;
    const TAccessibleObject* object = AccessibleObjectOf(event.Window);
    const std::string name = object ? object->Name(event.Child) : std::string();
    gHeard->push_back({event.Event, name, event.Changed});
}

class TreeEvents : public ::testing::Test {
protected:
    void SetUp() override {
        hook = SetWinEventHook(&Record);
        layout = new QVBoxLayout(&form);
        widget = new mkTreeViewWidget(&form);
        layout->addWidget(widget);
        tree = widget->tree();
        tree->SetOptions(tree->GetOptions().Include(moCheckSupport).Include(moMultiSelect));
        TmkTreeViewNodes* items = tree->GetItems();
        TmkTreeViewNode* yard = items->AddChild(nullptr, "Yard");
        // A node's check type governs the boxes of its children: Yard's makes Garden's box
        // three-state, and Garden's does the same for Carrots and Leeks.
        yard->SetCheckType(mktCheckBoxGrayed);
        garden = items->AddChild(yard, "Garden");
        garden->SetCheckType(mktCheckBoxGrayed);
        carrots = items->AddChild(garden, "Carrots");
        leeks = items->AddChild(garden, "Leeks");
        shed = items->AddChild(nullptr, "Shed");
        tree->FullExpand();
        form.resize(240, 200);
        form.show();
        QApplication::setActiveWindow(&form);
        widget->setFocus();
        Settle();
        // If this yields null, the ASSERT ends SetUp before recording starts and the test body is
        // skipped, but TearDown still runs.
        object = AccessibleObjectOf(tree->GetHandle());
        ASSERT_NE(object, nullptr);
        gHeard = &heard;
    }
    void TearDown() override {
        // Recording must stop before the members are destroyed: heard is declared last and so goes
        // first, while form and its tree are still there and could raise events.
        gHeard = nullptr;
        UnhookWinEvent(hook);
    }
    // Several rounds, because handling a message in one queue can post new work to the other.
    static void Settle() {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
            kernel::PumpMessages();
        }
    }
    // Sends the press and the release straight to the widget, whichever widget has the focus, and
    // settles, so a caller can check events at once.
    void Press(Qt::Key key, const QString& text = {}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QCoreApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QCoreApplication::sendEvent(widget, &release);
        Settle();
    }
    // The events of one type about one node.
    std::vector<Heard> Of(DWORD type, const std::string& name) const {
        std::vector<Heard> found;
        for (const Heard& h : heard)
            if (h.Type == type && h.Name == name)
                found.push_back(h);
        return found;
    }

    QWidget form;
    QVBoxLayout* layout = nullptr;
    mkTreeViewWidget* widget = nullptr;
    TmkTreeView* tree = nullptr;
    TmkTreeViewNode* garden = nullptr;
    TmkTreeViewNode* carrots = nullptr;
    TmkTreeViewNode* leeks = nullptr;
    TmkTreeViewNode* shed = nullptr;
    HWINEVENTHOOK hook = nullptr;
    TAccessibleObject* object = nullptr;
    std::vector<Heard> heard;
};

TAccChildId Child(TmkTreeViewNode* node) {
    return TTreeViewAccessible::ChildOf(node->GetItemId());
}

// A state change of the node that reports the state, which the node now has or has not.
void ExpectStateHeard(const std::vector<Heard>& states, TAccStates state) {
    // A failed ASSERT in a helper leaves only the helper; the calling test goes on.
    ASSERT_FALSE(states.empty());
    bool any = false;
    // One matching event is enough, since a single change may be told in several events with
    // different bits.
    for (const Heard& h : states)
        any = any || (h.Changed & state) != 0;
    EXPECT_TRUE(any);
}

TEST_F(TreeEvents, CheckingFromCodeAndSpaceTellsCheckedAndPartlyChecked) {
    carrots->SetCheckState(mksChecked);
    Settle();
    ExpectStateHeard(Of(EVENT_OBJECT_STATECHANGE, "Carrots"), STATE_SYSTEM_CHECKED);
    EXPECT_TRUE(object->State(Child(carrots)) & STATE_SYSTEM_CHECKED);
    // Garden was not touched itself: with one of its two children checked, its own state becomes
    // partly checked, and that has to be heard as well.
    ExpectStateHeard(Of(EVENT_OBJECT_STATECHANGE, "Garden"), STATE_SYSTEM_MIXED);
    EXPECT_TRUE(object->State(Child(garden)) & STATE_SYSTEM_MIXED) << "partly checked";

    tree->SetSelection(leeks);
    Settle();
    // Drops the events of moving the caret, so that what follows comes from the key alone.
    heard.clear();
    Press(Qt::Key_Space, " ");
    EXPECT_EQ(leeks->GetCheckState(), mksCheckedGrayed) << "a three-state box's next state";
    ExpectStateHeard(Of(EVENT_OBJECT_STATECHANGE, "Leeks"), STATE_SYSTEM_MIXED);
}

TEST_F(TreeEvents, APartlyCheckedStateIsHeardAsMixedOnlyUnderAThreeStateParent) {
    // No Settle in this test: it reads the present states from the object and looks at no events.
    carrots->SetCheckState(mksChecked);
    ASSERT_EQ(garden->GetCheckState(), mksCheckedGrayed);
    EXPECT_TRUE(object->State(Child(garden)) & STATE_SYSTEM_MIXED);
    // Under plain check boxes the same state is drawn as a checked box.
    garden->GetParent()->SetCheckType(mktCheckBox);
    ASSERT_EQ(garden->GetCheckState(), mksCheckedGrayed) << "the state is kept as it was";
    const TAccStates states = object->State(Child(garden));
    EXPECT_FALSE(states & STATE_SYSTEM_MIXED);
    EXPECT_TRUE(states & STATE_SYSTEM_CHECKED);
}

TEST_F(TreeEvents, TheCaretTellsFocusAndTheSelectionBothWays) {
    tree->SetSelection(carrots);
    Settle();
    heard.clear();
    Press(Qt::Key_Down);
    ASSERT_EQ(tree->GetSelection(), leeks);
    EXPECT_EQ(Of(EVENT_OBJECT_FOCUS, "Leeks").size(), 1u);
    ExpectStateHeard(Of(EVENT_OBJECT_STATECHANGE, "Leeks"), STATE_SYSTEM_SELECTED);
    // Both nodes report the same bit, as Leeks gains the selection and Carrots loses it.
    ExpectStateHeard(Of(EVENT_OBJECT_STATECHANGE, "Carrots"), STATE_SYSTEM_SELECTED);
    EXPECT_FALSE(object->State(Child(carrots)) & STATE_SYSTEM_SELECTED) << "deselected";
}

TEST_F(TreeEvents, ExpandingTellsTheStateAndThatTheChildrenChanged) {
    garden->Collapse(false);
    Settle();
    ExpectStateHeard(Of(EVENT_OBJECT_STATECHANGE, "Garden"), STATE_SYSTEM_COLLAPSED);
    EXPECT_EQ(Of(EVENT_OBJECT_REORDER, "Garden").size(), 1u);
    EXPECT_EQ(object->ChildCount(Child(garden)), 0) << "hidden nodes are no elements";

    // Without this the REORDER from collapsing would still be in the list, and the count below
    // would be 2 instead of 1.
    heard.clear();
    EXPECT_TRUE(object->DoAction(Child(garden), AccAction::Expand));
    Settle();
    EXPECT_TRUE(garden->GetExpanded());
    ExpectStateHeard(Of(EVENT_OBJECT_STATECHANGE, "Garden"), STATE_SYSTEM_EXPANDED);
    EXPECT_EQ(Of(EVENT_OBJECT_REORDER, "Garden").size(), 1u);
}

TEST_F(TreeEvents, AddingDeletingRenamingAndDisablingAreHeard) {
    tree->GetItems()->AddChild(nullptr, "Pond");
    Settle();
    EXPECT_EQ(Of(EVENT_OBJECT_CREATE, "Pond").size(), 1u);
    // From here on shed points to a deleted node and must not be used.
    shed->Delete();
    Settle();
    EXPECT_EQ(Of(EVENT_OBJECT_DESTROY, "Shed").size(), 1u) << "heard while it still exists";
    leeks->SetText("Onions");
    Settle();
    // Looked up under the new name, so an event sent before the text had changed would be listed
    // as Leeks and not found.
    EXPECT_EQ(Of(EVENT_OBJECT_NAMECHANGE, "Onions").size(), 1u);
    carrots->SetEnabled(false);
    Settle();
    ExpectStateHeard(Of(EVENT_OBJECT_STATECHANGE, "Carrots"), STATE_SYSTEM_UNAVAILABLE);
}

TEST_F(TreeEvents, BulkChangesOfManyNodesSendABoundedNumberOfEvents) {
    constexpr int kNodes = 2000;
    // Far fewer than one per node: the first few one by one, then one for the rest.
    constexpr std::size_t kBound = 100;
    struct Row {
        const char* Name;
        std::function<void(TmkTreeView*)> Change;
    };
    // The rows run in this order on one tree and build on each other: FullExpand needs the
    // collapse before it, and ClearSelection needs SelectAll. Clear comes last because it empties
    // the tree, after which the fixture's node pointers are no longer valid.
    const Row rows[] = {
        {"adding in an update",
         [this](TmkTreeView* t) {
             t->GetItems()->BeginUpdate();
             for (int i = 0; i < kNodes; ++i)
                 t->GetItems()->AddChild(nullptr, "n" + std::to_string(i));
             t->GetItems()->EndUpdate();
         }},
        {"FullCollapse", [](TmkTreeView* t) { t->FullCollapse(); }},
        {"FullExpand", [](TmkTreeView* t) { t->FullExpand(); }},
        {"SelectAll", [](TmkTreeView* t) { t->GetItems()->SelectAll(); }},
        {"ClearSelection", [](TmkTreeView* t) { t->ClearSelection(); }},
        {"LoadFromStream",
         [](TmkTreeView* t) {
             TMemoryStream stream;
             t->SaveToStream(&stream, true);
             // Saving leaves the position at the end of the stream, so it goes back to the start
             // before loading.
             stream.Seek(0, soBeginning);
             t->LoadFromStream(&stream);
         }},
        {"Clear", [](TmkTreeView* t) { t->GetItems()->Clear(); }},
    };
    for (const Row& row : rows) {
        heard.clear();
        row.Change(tree);
        Settle();
        // Checked from both sides: at most 99 events for a change, where one for each added node
        // would make 2000, but never silence.
        EXPECT_LT(heard.size(), kBound) << row.Name;
        EXPECT_FALSE(heard.empty()) << row.Name << " is heard";
    }
}

} // namespace
