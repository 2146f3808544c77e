#pragma once
// The sample tree, fully expanded, in multi-select mode, driven by scripted input through the
// kernel's input queue: a gesture (press, moves, release, with modifiers) is queued whole and
// then delivered, so the native control's click tracking inside the press reads the rest of it
// as it reads a user's. Points come from the control's own rectangles.

#include "TreeFixture.h"

#include <vcl/Menus.h>

#include <functional>

namespace mktest {

class InputTest : public TreeTest {
protected:
    using Mods = kernel::Modifiers;
    static constexpr Mods None{};
    static constexpr Mods Ctrl{false, true, false};
    static constexpr Mods Shift{true, false, false};
    static constexpr Mods CtrlShift{true, true, false};

    void SetUp() override {
        TreeTest::SetUp();
        BuildSample();
        Tree->FullExpand();
        TTreeOptions options = Tree->GetOptions();
        Tree->SetOptions(options.Include(moMultiSelect));
        Events.clear();
    }

    // Client points of the tree.
    TPoint LabelPoint(TmkTreeViewNode* Node) {
        const TRect r = Node->DisplayRect(true);
        return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
    }
    // Right of the label, in the node's row.
    TPoint RightPoint(TmkTreeViewNode* Node) {
        const TRect r = Node->DisplayRect(true);
        return {r.Right + 4, (r.Top + r.Bottom) / 2};
    }
    // Below the last row.
    TPoint EmptyPoint() {
        const TRect last = Tree->GetLastVisibleNode()->DisplayRect(false);
        return {last.Left + 2, last.Bottom + last.Height() / 2};
    }
    // On the node's state (check) image, left of its label.
    TPoint StatePoint(TmkTreeViewNode* Node) {
        const TRect r = Node->DisplayRect(true);
        TPoint p{r.Left - 2, (r.Top + r.Bottom) / 2};
        while (p.X > 0 && !Tree->GetHitTestInfoAt(p.X, p.Y).Contains(htOnStateIcon))
            --p.X;
        return p;
    }
    // A tree client point in the form's client coordinates, where input arrives.
    TPoint OnForm(TPoint P) {
        POINT p{P.X, P.Y};
        ClientToScreen(Tree->GetHandle(), &p);
        ScreenToClient(Form->GetHandle(), &p);
        return {p.X, p.Y};
    }

    void Press(TPoint P, Mods M = None, kernel::MouseButton B = kernel::MouseButton::Left) {
        kernel::InputMouseButton(Form->GetHandle(), OnForm(P), B, true, M);
    }
    void Release(TPoint P, Mods M = None, kernel::MouseButton B = kernel::MouseButton::Left) {
        kernel::InputMouseButton(Form->GetHandle(), OnForm(P), B, false, M);
    }
    void Move(TPoint P, Mods M = None) { kernel::InputMouseMove(Form->GetHandle(), OnForm(P), M); }
    // Queues the steps of a gesture and delivers them together.
    void Gesture(const std::function<void()>& Steps) {
        kernel::HoldInput();
        Steps();
        kernel::ReleaseInput();
    }
    void Click(TPoint P, Mods M = None, kernel::MouseButton B = kernel::MouseButton::Left) {
        Gesture([&] {
            Press(P, M, B);
            Release(P, M, B);
        });
    }
    void Click(TmkTreeViewNode* Node, Mods M = None) { Click(LabelPoint(Node), M); }
    void Key(UINT Vk, Mods M = None, const AnsiString& Text = {}) {
        Tree->SetFocus();
        kernel::InputKey(Vk, true, M, Text);
        kernel::InputKey(Vk, false, M);
    }
    // The caret node, read from the native control (not through a right click in progress).
    TmkTreeViewNode* Caret() {
        return Items->GetNode(TreeView_GetNextItem(Tree->GetHandle(), nullptr, TVGN_CARET));
    }
    COLORREF Pixel(TPoint P) {
        HDC dc = GetDC(Tree->GetHandle());
        const COLORREF color = GetPixel(dc, P.X, P.Y);
        ReleaseDC(Tree->GetHandle(), dc);
        return color;
    }
};

// Shows pop-up menus by script: records where and which menu, and chooses an item by caption.
class TScriptedPopupDisplay : public IPopupMenuDisplay {
public:
    TScriptedPopupDisplay() { SetPopupMenuDisplay(this); }
    ~TScriptedPopupDisplay() override { SetPopupMenuDisplay(nullptr); }
    TMenuItem* Show(TPopupMenu* Menu, TPoint ScreenPos) override {
        Shown.push_back(Menu);
        Where = ScreenPos;
        for (Integer i = 0; i < Menu->GetItems()->GetCount(); ++i)
            if (Menu->GetItems()->GetItem(i)->GetCaption() == Choose)
                return Menu->GetItems()->GetItem(i);
        return nullptr;
    }
    std::vector<TPopupMenu*> Shown;
    TPoint Where;
    String Choose;
};

} // namespace mktest
