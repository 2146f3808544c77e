// Notifications that reach the control beyond selection, expansion and deletion: tool-tip texts
// for long node texts, info tips, and the right click.

#include "TreeFixture.h"

#include <comctl/ToolTips.h>
#include <vcl/Messages.h>

using namespace mktest;

namespace {

// Besides real mouse input the tests hand the control notification structures they fill in
// themselves. Where such a structure names no node, PointAt first puts the mouse over the node
// that is meant, because the control then has nothing but the pointer's position to go by.
class ControlNotifyTest : public TreeTest {
protected:
    void SetUp() override {
        TreeTest::SetUp();
        BuildSample();
    }
    // Puts the mouse over the start of the node's label (long labels run past the window).
    void PointAt(TmkTreeViewNode* Node) {
        RECT label{};
        // TRUE asks for the rectangle of the text alone, not of the whole row.
        TreeView_GetItemRect(Tree->GetHandle(), Node->GetItemId(), &label, TRUE);
        POINT point{label.Left + 4, (label.Top + label.Bottom) / 2};
        // Goes by way of the screen, since the move is injected in the form's client coordinates
        // and the rectangle is in the tree's.
        ClientToScreen(Tree->GetHandle(), &point);
        ScreenToClient(Form->GetHandle(), &point);
        kernel::InputMouseMove(Form->GetHandle(), point, {});
    }
    // Sends the notification the way a parent window reflects it to its child. The header is the
    // first member of the larger structures, so its address is also theirs and the control can
    // read the fields behind it.
    LRESULT Notify(NMHDR& Header) {
        return Tree->Perform(CN_NOTIFY, 0, reinterpret_cast<LPARAM>(&Header));
    }
};

TEST_F(ControlNotifyTest, LongTextsReachTheToolTipShortened) {
    // The structure's own text field has room for 80 characters with the terminator, so 79 can be
    // shown. Texts of 80 and 100 characters are cut to 76 plus three dots; at 79 the control
    // supplies nothing.
    const struct {
        std::size_t Length;
        bool Supplied;
        std::size_t Shown;
    } cases[] = {{79, false, 0}, {80, true, 79}, {100, true, 79}};
    TmkTreeViewNode* node = N("C");
    for (const auto& c : cases) {
        node->SetText(std::string(c.Length, 'x'));
        PointAt(node);
        NMTTDISPINFOW info;
        info.hdr.code = TTN_NEEDTEXTW;
        info.hdr.hwndFrom = Tree->GetToolTips();
        info.uFlags = TTF_IDISHWND;
        const LRESULT result =
            SendMessage(Tree->GetHandle(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&info));
        EXPECT_EQ(result != 0, c.Supplied) << c.Length;
        if (!c.Supplied)
            continue;
        const std::u16string text(info.szText);
        EXPECT_EQ(text.size(), c.Shown) << c.Length;
        EXPECT_EQ(text.substr(76), u"...") << c.Length;
        EXPECT_EQ(text.substr(0, 76), std::u16string(76, u'x')) << c.Length;
    }
}

TEST_F(ControlNotifyTest, InfoTipsComeFromOnHintWithinTheBuffer) {
    char buffer[8] = "unset";
    NMTVGETINFOTIP tip{};
    tip.hdr.code = TVN_GETINFOTIP;
    tip.pszText = buffer;
    tip.cchTextMax = sizeof(buffer);
    tip.lParam = reinterpret_cast<LPARAM>(N("B"));
    Notify(tip.hdr);
    EXPECT_STREQ(buffer, "unset") << "no handler, no text";

    Tree->OnHint = [this](TObject*, TmkTreeViewNode* Node, String& Text) {
        EXPECT_EQ(Node, N("B"));
        Text = "a hint longer than the buffer";
    };
    Notify(tip.hdr);
    // The buffer holds 8 characters. Seven go to the text, with the blank after "hint" as the
    // last, and the eighth to the terminator.
    EXPECT_STREQ(buffer, "a hint ");
}

TEST_F(ControlNotifyTest, RightClickOnAnUnselectedNodeEmptiesTheSelection) {
    TTreeOptions options = Tree->GetOptions();
    Tree->SetOptions(options.Include(moMultiSelect));
    const struct {
        const char* Clicked;
        const char* SelectedAfter;
    } cases[] = {{"A", ""}, {"C", "B C"}};
    for (const auto& c : cases) {
        // B and C are selected anew for each case. A click on A, outside the selection, empties
        // it; a click on C, which belongs to it, keeps both.
        Items->SelectNode(N("B"), stSet);
        Items->SelectNode(N("C"), stSet);
        PointAt(N(c.Clicked));
        NMHDR click{};
        click.code = NM_RCLICK;
        Notify(click);
        EXPECT_EQ(SelectedTexts(), c.SelectedAfter) << c.Clicked;
        Items->SelectNode(N("B"), stReset);
        Items->SelectNode(N("C"), stReset);
    }
}

TEST_F(ControlNotifyTest, ADelayedChangeNamesTheLastNodeOnceOrNoneAfterADeletion) {
    const struct {
        const char* Name;
        bool DeleteWhilePending;
        std::vector<std::string> Expected;
    } cases[] = {
        {"burst", false, {"Changing:A", "Changing:B", "Changing:C", "Change:C"}},
        {"deleted", true, {"Changing:A", "Changing:B", "Changing:C", "Deletion:A2"}},
    };
    for (const auto& c : cases) {
        Restart();
        BuildSample();
        Tree->SetChangeDelay(500);
        // Recording starts only after the sample is built, so its own events do not appear in the
        // list.
        Spy();
        for (const char* text : {"A", "B", "C"}) {
            SelectByControl(N(text));
            // The three selections are 100 ms apart and the loop ends 300 ms after the first,
            // within the delay of 500 ms, so no change can be reported before the loop is over.
            kernel::AdvanceClock(100);
            kernel::PumpMessages();
        }
        if (c.DeleteWhilePending)
            Items->Delete(N("A2"));
        // By now 700 ms have passed since C was selected, so a pending change must have been
        // reported. Deleting A2 cancels it, although A2 is not the node that was waiting.
        kernel::AdvanceClock(600);
        kernel::PumpMessages();
        EXPECT_EQ(Events, c.Expected) << c.Name;
    }
}

} // namespace
