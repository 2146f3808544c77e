#pragma once
// A shown form with one tree control, a spy that records the tree's events in order, and a
// fixed sample tree:
//   A
//     A1
//       A1a
//     A2
//   B
//     B1
//   C

#include <mkTreeView/mkTreeView.h>

#include <comctl/TreeView.h>

#include <vcl/Application.h>
#include <vcl/Form.h>
#include <win/Kernel.h>

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace mktest {

// The texts of a node list with each parent's children in brackets: "A(A1(A1a) A2) B(B1) C".
std::string ShapeOf(const TmkTreeNodeList& List);

class TRecordingErrorDisplay : public IErrorDisplay {
public:
    std::vector<std::string> Shown;
    void ShowError(const String&, const String& Message) override { Shown.push_back(Message); }
};

class TreeTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A fresh form and tree, for tables whose rows each need their own.
    void Restart() {
        TearDown();
        SetUp();
    }
    // Builds the sample tree and forgets the events that building caused.
    void BuildSample();
    // The sample node with this text.
    TmkTreeViewNode* N(const std::string& Text) const;
    // Records every tree event from now on as "Event:NodeText" ("nil" for no node).
    void Spy();
    // The texts of the nodes in absolute order, or of a node list, joined by spaces.
    std::string Texts() const;
    std::string SelectedTexts() const;
    static std::string Name(const TmkTreeViewNode* Node) {
        return Node != nullptr ? Node->GetText() : "nil";
    }
    LRESULT Send(UINT Msg, WPARAM WParam, const void* LParam) {
        return SendMessage(Tree->GetHandle(), Msg, WParam, reinterpret_cast<LPARAM>(LParam));
    }
    // Moves the native caret as a user's click or key would.
    void SelectByControl(TmkTreeViewNode* Node) {
        Send(TVM_SELECTITEM, TVGN_CARET, Node != nullptr ? Node->GetItemId() : nullptr);
    }
    UINT NativeState(const TmkTreeViewNode* Node);
    void AddOptions(std::initializer_list<TTreeOption> Options);
    // The shape of the whole tree (see ShapeOf).
    std::string Shape() const;
    // The shape, the selection, and per node in absolute order what a reader or a mover leaves
    // on it: native state, height, check state, expansion, button and parent font.
    std::string Picture();
    // From now on the tree makes its nodes of a class whose memory is poisoned when freed, so
    // that a walk that touches a freed node fails loudly even without the sanitizers.
    void UsePoisonedNodes();
    // Checks that the model and the native control hold the same tree: every native item's
    // node sits at the item's position in its parent's child list and knows the item, the
    // counts agree, and a node is highlighted exactly when it is in the selection list.
    void ExpectConsistent();

    TForm* Form = nullptr;
    TCustommkTreeView* Tree = nullptr;
    TmkTreeViewNodes* Items = nullptr;
    std::vector<std::string> Events;
    TRecordingErrorDisplay Errors;
};

} // namespace mktest
