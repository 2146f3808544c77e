/*
 * Gives a test a shown form with one tree and turns the tree's state into strings and expectations
 * that tests can compare. SetUp fills Form, Tree and Items, which the other methods use unchecked,
 * so they work only until TearDown deletes the form. The handlers that Spy installs append to
 * Events, in the order the tree fires them. Picture joins Shape, SelectedTexts and NativeState
 * into one string, so two trees can be compared at once. ExpectConsistent instead walks the native
 * control and the model side by side and reports where they part.
 */
#include "TreeFixture.h"

#include <comctl/TreeView.h>

#include <cstring>

namespace mktest {

void TreeTest::SetUp() {
    // Restart runs SetUp again on the same object, so the records of the previous round have to be
    // emptied here.
    Events.clear();
    Errors.Shown.clear();
    kernel::Reset();
    // Installed before the form exists, so that errors shown while it is built are recorded too;
    // TearDown expects the list to be empty.
    Application->SetErrorDisplay(&Errors);
    Form = new TForm(nullptr);
    Form->SetBounds(0, 0, 400, 300);
    Form->Show();
    Tree = new TCustommkTreeView(Form);
    Tree->SetBounds(10, 10, 200, 200);
    Tree->SetParent(Form);
    Items = Tree->GetItems();
}

void TreeTest::TearDown() {
    // Handlers a test armed to raise must not run while the form goes.
    Tree->OnChange = nullptr;
    Tree->OnChanging = nullptr;
    // The form owns the tree, so this frees both. Tree and Items dangle until the next SetUp.
    delete Form;
    Application->SetErrorDisplay(nullptr);
    kernel::Reset();
    // The streamed message is evaluated only when the expectation fails, so front() is not called
    // on an empty list.
    EXPECT_TRUE(Errors.Shown.empty()) << Errors.Shown.front();
}

void TreeTest::BuildSample() {
    TmkTreeViewNode* a = Items->AddChild(nullptr, "A");
    TmkTreeViewNode* a1 = Items->AddChild(a, "A1");
    Items->AddChild(a1, "A1a");
    Items->AddChild(a, "A2");
    TmkTreeViewNode* b = Items->AddChild(nullptr, "B");
    Items->AddChild(b, "B1");
    Items->AddChild(nullptr, "C");
    Events.clear();
}

TmkTreeViewNode* TreeTest::N(const std::string& Text) const {
    // A miss records a failure but still returns null, so a caller that uses the result directly
    // will crash. Texts should be unique in the tree when a test relies on this.
    TmkTreeViewNode* node = Items->Find(TFindOptions{mkfoText}, Text, nullptr);
    EXPECT_NE(node, nullptr) << Text;
    return node;
}

void TreeTest::Spy() {
    auto record = [this](const char* Event) {
        return [this, Event](TObject*, TmkTreeViewNode* Node) {
            Events.push_back(std::string(Event) + ":" + Name(Node));
        };
    };
    // The bool reference is left untouched, so these handlers record the question without changing
    // the answer the tree put there.
    auto ask = [this](const char* Event) {
        return [this, Event](TObject*, TmkTreeViewNode* Node, bool&) {
            Events.push_back(std::string(Event) + ":" + Name(Node));
        };
    };
    Tree->OnChange = record("Change");
    Tree->OnChanging = ask("Changing");
    Tree->OnChecked = record("Checked");
    Tree->OnChecking = ask("Checking");
    Tree->OnExpanded = record("Expanded");
    Tree->OnExpanding = ask("Expanding");
    Tree->OnCollapsed = record("Collapsed");
    Tree->OnCollapsing = ask("Collapsing");
    Tree->OnDeletion = [this](TObject* Sender, TmkTreeViewNode* Node) {
        EXPECT_EQ(Sender, Items) << "OnDeletion comes from the collection";
        Events.push_back("Deletion:" + Name(Node));
    };
}

std::string TreeTest::Texts() const {
    std::string out;
    for (TmkTreeViewNode* node = Items->GetFirstNode(); node != nullptr; node = node->GetNext())
        out += (out.empty() ? "" : " ") + node->GetText();
    return out;
}

std::string TreeTest::SelectedTexts() const {
    std::string out;
    // Follows the selection list, not the tree: selecting C and then A gives "C A".
    for (TmkTreeViewNode* node = Items->GetFirstSelected(); node != nullptr;
         node = node->GetNextSelected())
        out += (out.empty() ? "" : " ") + node->GetText();
    return out;
}

std::string ShapeOf(const TmkTreeNodeList& List) {
    std::string out;
    for (TmkTreeViewNode* node : List) {
        out += (out.empty() ? "" : " ") + node->GetText();
        if (node->GetCount() > 0)
            out += "(" + ShapeOf(node->GetChildList()) + ")";
    }
    return out;
}

void TreeTest::AddOptions(std::initializer_list<TTreeOption> Options) {
    TTreeOptions options = Tree->GetOptions();
    for (const TTreeOption option : Options)
        options.Include(option);
    Tree->SetOptions(options);
}

std::string TreeTest::Shape() const {
    return ShapeOf(Items->GetRoot()->GetChildList());
}

std::string TreeTest::Picture() {
    // The entry of a node is text:state,height,check,flags. An expanded node with a button and the
    // parent font ends in "ecp".
    std::string picture = Shape() + " | " + SelectedTexts() + " |";
    for (TmkTreeViewNode* node = Items->GetFirstNode(); node; node = node->GetNext())
        picture += " " + node->GetText() + ":" + std::to_string(NativeState(node)) + "," +
                   std::to_string(node->GetMultiHeight()) + "," +
                   std::to_string(node->GetCheckState()) + "," + (node->GetExpanded() ? "e" : "") +
                   (node->GetChildren() ? "c" : "") + (node->GetParentFont() ? "p" : "");
    return picture;
}

UINT TreeTest::NativeState(const TmkTreeViewNode* Node) {
    TVITEMEX item;
    item.mask = TVIF_HANDLE | TVIF_STATE;
    item.hItem = Node->GetItemId();
    // Asks for the overlay and state image bits as well as flags such as TVIS_SELECTED, so a
    // changed check image also shows up in Picture.
    item.stateMask = 0xFFFF;
    TreeView_GetItem(Tree->GetHandle(), &item);
    return item.state;
}

namespace {

class TPoisonedNode : public TmkTreeViewNode {
public:
    using TmkTreeViewNode::TmkTreeViewNode;
    static void* operator new(std::size_t Size) { return ::operator new(Size); }
    // Runs after the destructor, with the size of this class, before the memory is released.
    static void operator delete(void* Memory, std::size_t Size) {
        // Size covers the whole object, so its pointers are overwritten too. After the release the
        // memory may already belong to someone else.
        std::memset(Memory, 0xDB, Size);
        ::operator delete(Memory);
    }
};

} // namespace

void TreeTest::UsePoisonedNodes() {
    // Affects nodes created from here on. Restart builds a new tree, so the handler has to be set
    // again after it.
    Tree->OnCreateNode = [](TObject*, TmkTreeViewNodeClass& NodeClass) {
        NodeClass = mkNodeClass<TPoisonedNode>;
    };
}

void TreeTest::ExpectConsistent() {
    const HWND handle = Tree->GetHandle();
    Integer items = 0;
    // The model's root has no native item, so it is paired with null, which selects TVGN_ROOT
    // below.
    std::vector<std::pair<HTREEITEM, const TmkTreeViewNode*>> pending{{nullptr, Items->GetRoot()}};
    while (!pending.empty()) {
        // Copied by value, because pop_back destroys the element.
        const auto [parentItem, parent] = pending.back();
        pending.pop_back();
        HTREEITEM item = TreeView_GetNextItem(handle, parentItem,
                                              parentItem == nullptr ? TVGN_ROOT : TVGN_CHILD);
        Integer index = 0;
        for (; item != nullptr; item = TreeView_GetNextItem(handle, item, TVGN_NEXT), ++index) {
            ++items;
            TVITEMEX query;
            query.mask = TVIF_HANDLE | TVIF_PARAM | TVIF_STATE;
            query.hItem = item;
            query.stateMask = TVIS_SELECTED;
            ASSERT_TRUE(TreeView_GetItem(handle, &query));
            auto* node = reinterpret_cast<TmkTreeViewNode*>(query.lParam);
            // Must come before the indexing below; a failed ASSERT leaves the method, so the list
            // is not read past its end.
            ASSERT_LT(index, parent->GetCount()) << "a native item the model does not have";
            ASSERT_EQ(parent->GetChildList()[index], node) << "native and model order differ";
            EXPECT_EQ(node->GetItemId(), item);
            EXPECT_EQ(node->GetParent(), parent == Items->GetRoot() ? nullptr : parent);
            EXPECT_EQ((query.state & TVIS_SELECTED) != 0, node->GetSelected())
                << "highlight and selection list of " << node->GetText() << " differ";
            pending.emplace_back(item, node);
        }
        EXPECT_EQ(index, parent->GetCount()) << "a node without a native item";
    }
    EXPECT_EQ(items, Items->GetCount());
    // The walk above starts from native items, so it cannot meet a selected node that has none;
    // this loop looks from the other side.
    for (TmkTreeViewNode* node = Items->GetFirstSelected(); node != nullptr;
         node = node->GetNextSelected())
        EXPECT_NE(node->GetItemId(), nullptr) << "a selected node without an item";
}

} // namespace mktest
