// A control built on the common controls' tree-view class: its notifications come back to it
// from its parent, and its answers reach the native control.

#include "VclFixture.h"

#include <functional>

#include <comctl/TreeView.h>

#include <ScriptedScreen.h>

using namespace vcltest;

namespace {

class TTreeHost : public TWinControl {
public:
    using TWinControl::TWinControl;

    std::vector<UINT> Codes;
    bool VetoSelection = false;

    using TWinControl::RecreateWnd;

    // CN_NOTIFY stops here and never reaches the base class, so Codes holds the notification codes
    // in the order they came. Message.Result is set for a vetoed TVN_SELCHANGING alone; a nonzero
    // answer tells the tree view to keep its selection.
    void Dispatch(TMessage& Message) override {
        if (Message.Msg == CN_NOTIFY) {
            const auto* header = reinterpret_cast<const NMHDR*>(Message.LParam);
            Codes.push_back(header->code);
            if (header->code == TVN_SELCHANGING && VetoSelection)
                Message.Result = 1;
            return;
        }
        TWinControl::Dispatch(Message);
    }

    // The mask names just the text, so the tree view ignores the other item fields, which stay
    // unset.
    HTREEITEM Add(const char* text) {
        TVINSERTSTRUCT insert;
        insert.hParent = TVI_ROOT;
        insert.hInsertAfter = TVI_LAST;
        insert.item.mask = TVIF_TEXT;
        insert.item.pszText = const_cast<char*>(text);
        return TreeView_InsertItem(GetHandle(), &insert);
    }
    HTREEITEM Caret() { return TreeView_GetNextItem(GetHandle(), nullptr, TVGN_CARET); }

protected:
    // InitCommonControls registers the tree-view class, so it runs before CreateSubClass refers to
    // WC_TREEVIEW.
    void CreateParams(TCreateParams& Params) override {
        InitCommonControls();
        TWinControl::CreateParams(Params);
        CreateSubClass(Params, WC_TREEVIEW);
    }
};

class NativeTreeTest : public VclTest {};

TEST_F(NativeTreeTest, SelectionNotificationsAreReflectedAndTheirAnswerObeyed) {
    for (bool veto : {false, true}) {
        SCOPED_TRACE(veto ? "vetoed" : "allowed");
        auto* tree = new TTreeHost(Form);
        tree->SetBounds(10, 10, 150, 120);
        tree->SetParent(Form);
        tree->Add("First");
        const HTREEITEM second = tree->Add("Second");
        // Taken before the selection is tried, since a veto must leave exactly this caret in
        // place.
        const HTREEITEM before = tree->Caret();
        // Drops anything the insertions caused, so that Codes holds the notifications of the
        // selection below.
        tree->Codes.clear();
        tree->VetoSelection = veto;

        TreeView_Select(tree->GetHandle(), second, TVGN_CARET);

        // A veto ends the change at TVN_SELCHANGING; TVN_SELCHANGED follows a change that went
        // through.
        if (veto) {
            EXPECT_EQ(tree->Codes, (std::vector<UINT>{TVN_SELCHANGING}));
            EXPECT_EQ(tree->Caret(), before);
        } else {
            EXPECT_EQ(tree->Codes, (std::vector<UINT>{TVN_SELCHANGING, TVN_SELCHANGED}));
            EXPECT_EQ(tree->Caret(), second);
        }
        delete tree;
    }
}

TEST_F(NativeTreeTest, RecreatedTreeStillReflectsItsNotifications) {
    auto* tree = new TTreeHost(Form);
    tree->SetBounds(10, 10, 150, 120);
    tree->SetParent(Form);
    const HWND first = tree->GetHandle();

    tree->RecreateWnd();
    ASSERT_NE(tree->GetHandle(), first);
    // Added after the recreation, because an HTREEITEM belongs to the window that returned it.
    const HTREEITEM item = tree->Add("Only");
    tree->Codes.clear();
    TreeView_Select(tree->GetHandle(), item, TVGN_CARET);

    EXPECT_EQ(tree->Codes, (std::vector<UINT>{TVN_SELCHANGING, TVN_SELCHANGED}));
}

} // namespace

namespace {

TEST_F(NativeTreeTest, NoCaptureSurvivesAClickTheNativeControlFinished) {
    auto* tree = new TTreeHost(Form);
    tree->SetBounds(10, 10, 150, 120);
    tree->SetParent(Form);
    // The comma operator adds both items in order and keeps the handle of the second.
    const HTREEITEM second = (tree->Add("First"), tree->Add("Second"));
    RECT label{};
    // TRUE asks for the rectangle of the text alone, so the point below lies on the label.
    TreeView_GetItemRect(tree->GetHandle(), second, &label, TRUE);
    POINT p{label.Left + 2, (label.Top + label.Bottom) / 2};
    // The input calls take coordinates of the form's client area, so the point goes from the tree
    // to the screen and from there to the form.
    ClientToScreen(tree->GetHandle(), &p);
    ScreenToClient(Form->GetHandle(), &p);
    const HWND form = Form->GetHandle();
    TScriptedScreen screen;
    // A tree view can wait inside its button-down handling for a drag or a release. These steps
    // supply a one-pixel move and the release for that wait.
    screen.Steps = {
        [&] {
            kernel::InputMouseMove(form, {p.X + 1, p.Y}, {});
        },
        [&] {
            kernel::InputMouseButton(form, {p.X + 1, p.Y}, kernel::MouseButton::Left, false, {});
        },
    };
    kernel::SetScreenBackend(&screen);
    kernel::InputMouseButton(form, p, kernel::MouseButton::Left, true, {});
    // The screen is a local object, so the kernel must let go of its address before the test
    // returns.
    kernel::SetScreenBackend(nullptr);
    EXPECT_EQ(tree->Caret(), second) << "the click was whole when the press returned";
    EXPECT_EQ(GetCapture(), nullptr) << "the class library took no capture after it";
    EXPECT_EQ(GetCaptureControl(), nullptr);
}

} // namespace
