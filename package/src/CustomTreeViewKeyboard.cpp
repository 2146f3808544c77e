// The control's keyboard: in multi-select mode the navigation keys keep the selection list in
// step with the caret (Shift extends and shrinks runs), Space clicks the caret node's check
// image, F1 asks the nodes, then the controls, for a help context; the native control's
// type-ahead string is readable as SearchString. Label-edit permission lives here too, as the
// mouse's button images start edits.

#include <mkTreeView/CustomTreeView.h>

#include "BulkRedraw.h"
#include "ButtonEditOverride.h"
#include "CustomTreeViewDoor.h"
#include "NodeWatch.h"

#include <comctl/TreeView.h>
#include <vcl/Application.h>

namespace {

// Keys with codes above this one (digits 1 to 9, letters, keypad keys, F2 and up, punctuation)
// start afresh: they clear the selection before the native control acts (type-ahead, say).
constexpr Word LastKeepingKey = 0x30;

} // namespace

void TCustommkTreeViewDoor::PassKeyOn(TCustommkTreeView& Self, TMessage& Message) {
    Self.TWinControl::Dispatch(Message);
}

void TCustommkTreeViewDoor::WMKeyDown(TCustommkTreeView& Self, TMessage& Message) {
    TmkTreeViewNode* caret = Self.GetSelection();
    if (!Self.FOptions.Contains(moMultiSelect)) {
        Self.FAnchorNode = caret;
        PassKeyOn(Self, Message);
        return;
    }
    const TShiftState shift = KeyDataToShiftState(Message.LParam);
    if (shift.Contains(ssCtrl) || caret == nullptr) {
        PassKeyOn(Self, Message);
        return;
    }
    TmkNodeRefWatch watch(Self.FItems.get(), caret);
    const bool shiftOnly = shift == TShiftState{ssShift};
    const auto key = static_cast<Word>(LOWORD(Message.WParam));
    switch (key) {
    case VK_UP:
    case VK_DOWN:
        if (shiftOnly) {
            ShiftOneRow(Self, Message, caret, key == VK_DOWN);
            return;
        }
        if ((key == VK_UP ? caret->GetPrevVisible() : caret->GetNextVisible()) != nullptr)
            Self.ClearSelection();
        PassKeyOn(Self, Message);
        Self.FAnchorNode = Self.GetSelection();
        return;
    case VK_PRIOR:
    case VK_NEXT:
    case VK_END:
    case VK_HOME:
        if (shiftOnly) {
            ShiftJump(Self, Message, caret);
            return;
        }
        if (Self.FItems->GetSelectedCount() > 1)
            Self.ClearSelection();
        PassKeyOn(Self, Message);
        Self.FAnchorNode = Self.GetSelection();
        return;
    case VK_SPACE:
        caret->DoCheckClick();
        Message.Result = 0;
        return;
    case VK_F1:
        HelpContextChain(Self, caret);
        return;
    default:
        if (key > LastKeepingKey) {
            Self.ClearSelection();
            PassKeyOn(Self, Message);
            Self.FAnchorNode = caret;
        } else {
            PassKeyOn(Self, Message);
        }
    }
}

// Shift+Up / Shift+Down: the run grows by the row moved onto, or shrinks by the row left when
// the move goes back into the run.
void TCustommkTreeViewDoor::ShiftOneRow(TCustommkTreeView& Self, TMessage& Message,
                                        TmkTreeViewNode* Caret, bool Down) {
    TmkNodeRefWatch watchCaret(Self.FItems.get(), Caret);
    TmkTreeViewNode* target = Down ? Caret->GetNextVisible() : Caret->GetPrevVisible();
    TmkNodeRefWatch watchTarget(Self.FItems.get(), target);
    if (Self.FAnchorNode == nullptr) {
        Self.FAnchorNode = target;
        Self.ClearSelection();
    }
    if (target == nullptr) {
        PassKeyOn(Self, Message);
        return;
    }
    const bool wasSelected = target->GetSelected();
    PassKeyOn(Self, Message);
    if (!wasSelected && Caret != nullptr)
        Self.FItems->SelectNode(Caret, stSet);
}

// Shift with Page Up, Page Down, Home or End: every row jumped over flips, and the row left
// stays selected when the run grew.
void TCustommkTreeViewDoor::ShiftJump(TCustommkTreeView& Self, TMessage& Message,
                                      TmkTreeViewNode* Caret) {
    TmkNodeRefWatch watchCaret(Self.FItems.get(), Caret);
    if (Self.FAnchorNode == nullptr) {
        Self.FAnchorNode = Caret;
        Self.ClearSelection();
    }
    PassKeyOn(Self, Message);
    TmkTreeViewNode* caret = Self.GetSelection();
    const Integer count = Self.FItems->GetSelectedCount();
    // The rows jumped over change without each being redrawn; the control repaints once.
    TBulkRedraw redraw(Self.FItems.get());
    Self.FItems->ToggleSelectionRange(Caret, caret);
    if (Self.FItems->GetSelectedCount() > count && Caret != nullptr)
        Self.FItems->SelectNode(Caret, stSet);
}

// F1: the caret node, then its ancestors, may name a help context; then the control and its
// parents; the application shows help for the first context found.
void TCustommkTreeViewDoor::HelpContextChain(TCustommkTreeView& Self, TmkTreeViewNode* Caret) {
    if (!Self.OnHelpContext)
        return;
    Integer context = 0;
    TmkTreeViewNode* node = Caret;
    TmkNodeRefWatch watch(Self.FItems.get(), node);
    while (node != nullptr && context == 0) {
        TmkTreeViewNode* parent = node->GetParent();
        TmkNodeRefWatch watchParent(Self.FItems.get(), parent);
        Self.OnHelpContext(&Self, node, context);
        // A handler that freed the node or its parent ends the node chain.
        if (node == nullptr)
            break;
        node = parent;
    }
    for (TControl* control = &Self; control != nullptr && context == 0;
         control = control->GetParent())
        context = control->GetHelpContext();
    if (context != 0)
        Application->HelpContext(context);
}

String TCustommkTreeView::GetSearchString() {
    const auto length = static_cast<Integer>(SendMessage(GetHandle(), TVM_GETISEARCHSTRING, 0, 0));
    if (length <= 0)
        return {};
    // One more byte for the terminator the native control writes after the text.
    String text(static_cast<std::size_t>(length) + 1, '\0');
    SendMessage(GetHandle(), TVM_GETISEARCHSTRING, 0, reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(length));
    return text;
}

// ---- Label editing: what the mouse and the native control ask ----

bool TCustommkTreeView::IsEditing() {
    const auto edit = reinterpret_cast<HWND>(SendMessage(GetHandle(), TVM_GETEDITCONTROL, 0, 0));
    return edit != nullptr && IsWindowVisible(edit);
}

bool TCustommkTreeView::CanEdit(TmkTreeViewNode* Node) {
    bool allow = !FOptions.Contains(moReadOnly) || mkTreeViewDetail::ButtonEditOverride;
    if (allow)
        mkTreeViewDetail::ButtonEditOverride = false;
    if (OnEditing)
        OnEditing(this, Node, allow);
    return allow;
}
