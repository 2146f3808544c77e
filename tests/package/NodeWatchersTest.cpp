// What watches a tree, as the model's fast paths see it: each row sets one watcher up on the
// sample tree and expects exactly that watcher in the answer, and each fast path is taken exactly
// when none of the watchers that would see its difference is there.
#include "InputFixture.h"
#include "TreeFixture.h"

#include "NodeWatchers.h"

#include <base/MemoryStream.h>
#include <comctl/TreeView.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using mktest::TreeTest;

// A control of a class of the application's own, which may override what a fast path skips.
class TDerivedTree : public TCustommkTreeView {
public:
    using TCustommkTreeView::TCustommkTreeView;
};

const TmkWatchers Everything = TmkWatchers::FromMask(~std::uint64_t{0});

struct TWatcherRow {
    const char* Name;
    std::function<void(TCustommkTreeView*&)> SetUp;
    TmkWatchers Expected;
};

class NodeWatchersTest : public TreeTest {
protected:
    // The tree in a variable of the test, so that a row may put another control in its place.
    TCustommkTreeView* Watched = nullptr;

    void SetUp() override {
        TreeTest::SetUp();
        BuildSample();
        Watched = Tree;
    }
    // Makes a control of the derived class on the form, with the sample tree, and watches it.
    void UseDerived() {
        Tree = new TDerivedTree(Form);
        Tree->SetBounds(10, 10, 200, 200);
        Tree->SetParent(Form);
        Items = Tree->GetItems();
        BuildSample();
        Watched = Tree;
    }
    // Whether Steps sent the tree's window a message that only the fast path sends.
    bool SendsFastMessage(const std::function<bool(const TMessage&)>& IsFast,
                          const std::function<void()>& Steps) {
        bool seen = false;
        auto inherited = Tree->WindowProc;
        Tree->WindowProc = [&](TMessage& Message) {
            seen = seen || IsFast(Message);
            inherited(Message);
        };
        Steps();
        Tree->WindowProc = inherited;
        return seen;
    }
    static void ChangeWithDelay(TCustommkTreeView* Tree) {
        Tree->SetChangeDelay(1000);
        Tree->GetItems()->SelectNode(Tree->GetItems()->GetFirstNode(), stSet);
    }
};

TEST_F(NodeWatchersTest, EachWatcherIsNamedInTheAnswer) {
    const auto ask = [](TObject*, TmkTreeViewNode*, bool&) {};
    const auto tell = [](TObject*, TmkTreeViewNode*) {};
    using W = TmkWatcher;
    const std::vector<TWatcherRow> rows = {
        {"nobody", [this](TCustommkTreeView*&) {}, {}},
        {"derived control", [this](TCustommkTreeView*&) { UseDerived(); }, {W::DerivedControl}},
        {"no window",
         [this](TCustommkTreeView*& Watched) { Watched = new TCustommkTreeView(Form); },
         {W::NoWindow}},
        {"OnDeletion", [&](TCustommkTreeView*& W) { W->OnDeletion = tell; }, {W::OnDeletion}},
        {"OnChanging", [&](TCustommkTreeView*& W) { W->OnChanging = ask; }, {W::OnChanging}},
        {"OnChange", [&](TCustommkTreeView*& W) { W->OnChange = tell; }, {W::OnChange}},
        {"OnChecking", [&](TCustommkTreeView*& W) { W->OnChecking = ask; }, {W::CheckEvents}},
        {"OnChecked", [&](TCustommkTreeView*& W) { W->OnChecked = tell; }, {W::CheckEvents}},
        {"OnExpanding", [&](TCustommkTreeView*& W) { W->OnExpanding = ask; }, {W::ExpandEvents}},
        {"OnExpanded", [&](TCustommkTreeView*& W) { W->OnExpanded = tell; }, {W::ExpandEvents}},
        {"OnCollapsing",
         [&](TCustommkTreeView*& W) { W->OnCollapsing = ask; },
         {W::CollapseEvents}},
        {"OnCollapsed", [&](TCustommkTreeView*& W) { W->OnCollapsed = tell; }, {W::CollapseEvents}},
        {"OnCreateNode",
         [this](TCustommkTreeView*& W) {
             W->OnCreateNode = [](TObject*, TmkTreeViewNodeClass&) {};
         },
         {W::OnCreateNode}},
        {"change delay",
         [this](TCustommkTreeView*& W) { W->SetChangeDelay(1000); },
         {W::ChangeDelay}},
        {"pending change",
         [this](TCustommkTreeView*& W) { ChangeWithDelay(W); },
         {W::ChangeDelay, W::PendingChange}},
        {"sort order", [this](TCustommkTreeView*& W) { W->SetSortType(stText); }, {W::SortOrder}},
        {"label edit",
         [this](TCustommkTreeView*& W) { W->GetItems()->GetFirstNode()->EditText(); },
         {W::LabelEdit}},
        {"caret",
         [this](TCustommkTreeView*& W) { SelectByControl(W->GetItems()->GetFirstNode()); },
         {W::Caret}},
    };
    for (const TWatcherRow& row : rows) {
        SCOPED_TRACE(row.Name);
        Restart();
        row.SetUp(Watched);
        const TmkWatchers answer = TmkNodeWatchers::Of(*Watched, Everything);
        EXPECT_EQ(answer.Mask(), row.Expected.Mask());
        // Asking about some watchers answers about those only.
        EXPECT_EQ(TmkNodeWatchers::Of(*Watched, mkWatchedBy::Relink).Mask(),
                  (row.Expected * mkWatchedBy::Relink).Mask());
    }
}

// Per fast path: a message that only it sends to the native control, the steps that take it, and
// the watchers that would see its difference.
struct TFastPath {
    const char* Name;
    TmkWatchers WatchedBy;
    std::function<bool(const TMessage&)> IsFast;
    std::function<void()> Steps;
};

TEST_F(NodeWatchersTest, EachFastPathIsTakenExactlyWhenNoneOfItsWatchersWatches) {
    const std::vector<TFastPath> paths = {
        {"clear", mkWatchedBy::SilentClear,
         [](const TMessage& M) { return M.Msg == TVM_DELETEITEM && M.WParam == TVDI_NONOTIFY; },
         [this] { Items->Clear(); }},
        {"read", mkWatchedBy::LeanRead,
         [](const TMessage& M) {
             return M.Msg == TVM_INSERTITEM &&
                    (reinterpret_cast<const TVINSERTSTRUCT*>(M.LParam)->itemex.mask & TVIF_STATE) !=
                        0;
         },
         [this] {
             TMemoryStream stream;
             Tree->SaveToStream(&stream, true);
             stream.SetPosition(0);
             Tree->LoadFromStream(&stream);
         }},
        {"move", mkWatchedBy::Relink, [](const TMessage& M) { return M.Msg == TVM_MOVEITEM; },
         [this] { N("A")->MoveTo(N("C"), naAddChild); }},
        {"select all", mkWatchedBy::UnaskedSelection,
         [](const TMessage& M) { return M.Msg == TVM_SETSTATEOFALL; },
         [this] {
             AddOptions({moMultiSelect});
             Items->SelectAll();
         }},
    };
    // Watchers that leave every one of the paths something to take.
    const auto ask = [](TObject*, TmkTreeViewNode*, bool&) {};
    const auto tell = [](TObject*, TmkTreeViewNode*) {};
    const std::vector<std::pair<TmkWatcher, std::function<void(TCustommkTreeView*)>>> watchers = {
        {TmkWatcher::OnDeletion, [&](TCustommkTreeView* W) { W->OnDeletion = tell; }},
        {TmkWatcher::OnChanging, [&](TCustommkTreeView* W) { W->OnChanging = ask; }},
        {TmkWatcher::OnChange, [&](TCustommkTreeView* W) { W->OnChange = tell; }},
        {TmkWatcher::CheckEvents, [&](TCustommkTreeView* W) { W->OnChecked = tell; }},
        {TmkWatcher::ExpandEvents, [&](TCustommkTreeView* W) { W->OnExpanded = tell; }},
        {TmkWatcher::CollapseEvents, [&](TCustommkTreeView* W) { W->OnCollapsed = tell; }},
        {TmkWatcher::ChangeDelay, [](TCustommkTreeView* W) { W->SetChangeDelay(1000); }},
        {TmkWatcher::DerivedControl, [](TCustommkTreeView*) {}},
    };
    for (const TFastPath& path : paths) {
        for (const auto& [watcher, setUp] : watchers) {
            SCOPED_TRACE(std::string(path.Name) + " watched by watcher " +
                         std::to_string(static_cast<int>(watcher)));
            Restart();
            if (watcher == TmkWatcher::DerivedControl)
                UseDerived();
            setUp(Tree);
            const bool fast = SendsFastMessage(path.IsFast, [&] { path.Steps(); });
            EXPECT_EQ(fast, !path.WatchedBy.Contains(watcher));
        }
    }
}

class NodeWatchersInputTest : public mktest::InputTest {};

// A press on a check image holds its node until the button comes up; a clear or a move made
// meanwhile, by a timer's handler say, must not pull the node from under the press.
TEST_F(NodeWatchersInputTest, APressHeldOnACheckImageIsAPointerGesture) {
    TTreeOptions options = Tree->GetOptions();
    Tree->SetOptions(options.Include(moCheckSupport));
    Items->SetCheckType(mktCheckBox);
    const TPoint state = StatePoint(N("B"));
    const TmkWatchers pointer{TmkWatcher::PointerGesture};
    Gesture([&] { Press(state); });
    EXPECT_EQ((TmkNodeWatchers::Of(*Tree, mkWatchedBy::SilentClear) * pointer).Mask(),
              pointer.Mask());
    Gesture([&] { Release(state); });
    EXPECT_TRUE((TmkNodeWatchers::Of(*Tree, mkWatchedBy::SilentClear) * pointer).empty());
}

} // namespace
