// In-place label editing: the start (permission, the hook on the native edit window, the node's
// font), the keys of the edit window reaching the tree's key events, and the end, where the typed
// text becomes the node's text and, under moVerifyData, number, date and time button texts are
// normalised. A text that does not convert is kept, marked, so that no typing is lost.

#include <mkTreeView/CustomTreeView.h>

#include "CustomTreeViewDoor.h"
#include "NodeWatch.h"
#include "TreeViewNodeDoor.h"

#include <base/DateTimeText.h>
#include <comctl/TreeView.h>
#include <vcl/Application.h>

namespace {

// What marks a text that should have been a number, date or time but did not convert.
constexpr char UnconvertedMark[] = "???";

} // namespace

void TCustommkTreeViewDoor::BeginLabelEdit(TCustommkTreeView& Self, TMessage& Message) {
    const auto& info = *reinterpret_cast<NMTVDISPINFO*>(Message.LParam);
    TmkTreeViewNode* node = Self.GetNodeFromItem(info.item);
    TmkNodeRefWatch watch(Self.FItems.get(), node);
    // No edit starts while this control is the source of a drag.
    if (GetDragControl() == &Self || !Self.CanEdit(node)) {
        Message.Result = 1;
        return;
    }
    Message.Result = 0;
    Self.FEditHandle =
        reinterpret_cast<HWND>(SendMessage(Self.GetHandle(), TVM_GETEDITCONTROL, 0, 0));
    if (Self.FEditHandle == nullptr)
        return;
    Self.FDefaultEditProc =
        reinterpret_cast<WNDPROC>(GetWindowLongPtr(Self.FEditHandle, GWLP_WNDPROC));
    SetWindowLongPtr(Self.FEditHandle, GWLP_WNDPROC,
                     reinterpret_cast<LONG_PTR>(Self.FEditInstance));
    if (node != nullptr && !node->GetParentFont() && TmkTreeViewNodeDoor::OwnFont(*node) != nullptr)
        SendMessage(Self.FEditHandle, WM_SETFONT,
                    reinterpret_cast<WPARAM>(TmkTreeViewNodeDoor::OwnFont(*node)->GetHandle()),
                    TRUE);
}

// The hooked edit window's procedure: its keys go to the tree's key events first; what they
// leave goes to the edit window's own procedure. An exception from an application handler goes
// to the application, and the message that raised it goes no further.
void TCustommkTreeViewDoor::EditWndProc(TCustommkTreeView& Self, TMessage& Message) {
    const HWND edit = Self.FEditHandle;
    const WNDPROC next = Self.FDefaultEditProc;
    try {
        switch (Message.Msg) {
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            if (Self.DoKeyDown(Message))
                return;
            break;
        case WM_CHAR:
            if (Self.DoKeyPress(Message))
                return;
            break;
        case WM_KEYUP:
        case WM_SYSKEYUP:
            if (Self.DoKeyUp(Message))
                return;
            break;
        case CN_KEYDOWN:
        case CN_CHAR:
        case CN_SYSKEYDOWN:
        case CN_SYSCHAR:
            Self.WndProc(Message);
            return;
        default:
            break;
        }
        if (next == nullptr || edit == nullptr) {
            Message.Result = 0;
            return;
        }
        Message.Result = CallWindowProc(next, edit, Message.Msg, Message.WParam, Message.LParam);
        if (Message.Msg == WM_NCDESTROY && Self.FEditHandle == edit)
            Self.FEditHandle = nullptr;
    } catch (...) {
        Application->HandleException(&Self);
    }
}

void TCustommkTreeView::Edit(const TVITEM& Item) {
    // A cancelled edit carries no text.
    if (Item.pszText == nullptr)
        return;
    TmkTreeViewNode* node = GetNodeFromItem(Item);
    TmkNodeRefWatch watch(FItems.get(), node);
    const String typed = Item.pszText;
    if (node != nullptr)
        node->SetText(typed);
    if (node != nullptr && FOptions.Contains(moVerifyData)) {
        const String verified = TCustommkTreeViewDoor::VerifiedText(*this, node, typed);
        if (node != nullptr && verified != typed)
            node->SetText(verified);
    }
    if (OnEdited) {
        String s = typed;
        OnEdited(this, node, s);
    }
}

// The text of a number, date or time button in the form the locale writes it; a text that does
// not convert keeps what the user typed, marked, and the user hears a beep.
String TCustommkTreeViewDoor::VerifiedText(TCustommkTreeView& Self, TmkTreeViewNode* Node,
                                           const String& Text) {
    double number = 0;
    TDateTime moment = 0;
    switch (Node->GetStateIndex()) {
    case mkCheckImage::NumberButton:
        if (TryStrToFloat(Text, number))
            return FloatToStr(number);
        break;
    case mkCheckImage::DateButton:
        if (TryStrToDate(Text, moment))
            return DateToStr(moment);
        break;
    case mkCheckImage::TimeButton:
        if (TryStrToTime(Text, moment))
            return TimeToStr(moment);
        break;
    default:
        return Text;
    }
    MessageBeep(MB_OK);
    return Text.empty() ? String() : Text + UnconvertedMark;
}
