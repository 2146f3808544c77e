#include "TreeFixture.h"

#include <comctl/TreeView.h>

namespace mktest {

void TreeTest::SetUp() {
    Events.clear();
    Errors.Shown.clear();
    kernel::Reset();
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
    delete Form;
    Application->SetErrorDisplay(nullptr);
    kernel::Reset();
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
    for (TmkTreeViewNode* node = Items->GetFirstSelected(); node != nullptr;
         node = node->GetNextSelected())
        out += (out.empty() ? "" : " ") + node->GetText();
    return out;
}

UINT TreeTest::NativeState(const TmkTreeViewNode* Node) {
    TVITEMEX item;
    item.mask = TVIF_HANDLE | TVIF_STATE;
    item.hItem = Node->GetItemId();
    item.stateMask = 0xFFFF;
    TreeView_GetItem(Tree->GetHandle(), &item);
    return item.state;
}

} // namespace mktest
