// The notification dispatcher: the native control's reports, reflected back to the control as
// CN_NOTIFY, turned into model operations and events.

#include <mkTreeView/CustomTreeView.h>

#include "CustomTreeViewDoor.h"
#include "NodeWatch.h"
#include "TreeViewNodeDoor.h"
#include "TreeViewNodesDoor.h"

#include <base/CodePage.h>
#include <comctl/ToolTips.h>
#include <comctl/TreeView.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>

void TCustommkTreeViewDoor::CNNotify(TCustommkTreeView& Self, TMessage& Message) {
    Message.Result = 0;
    auto* header = reinterpret_cast<NMHDR*>(Message.LParam);
    auto* info = reinterpret_cast<NMTREEVIEW*>(Message.LParam);
    switch (header->code) {
    case TVN_SELCHANGING:
        if (!Self.CanChange(Self.GetNodeFromItem(info->itemNew)))
            Message.Result = 1;
        break;
    case TVN_SELCHANGED:
        NotifySelChanged(Self, *info);
        break;
    case TVN_GETDISPINFO:
        NotifyGetDispInfo(Self, *reinterpret_cast<NMTVDISPINFO*>(Message.LParam));
        break;
    case TVN_SETDISPINFO: {
        const TVITEMA& item = reinterpret_cast<NMTVDISPINFO*>(Message.LParam)->item;
        TmkTreeViewNode* node = Self.GetNodeFromItem(item);
        if (node != nullptr && (item.mask & TVIF_TEXT) != 0 && item.pszText != nullptr &&
            item.pszText != LPSTR_TEXTCALLBACK)
            node->SetText(item.pszText);
        break;
    }
    case TVN_ITEMEXPANDING:
        Message.Result = NotifyItemExpanding(Self, *info);
        break;
    case TVN_ITEMEXPANDED:
        NotifyItemExpanded(Self, *info);
        break;
    case TVN_DELETEITEM:
        NotifyDeleteItem(Self, *info);
        break;
    case TVN_SINGLEEXPAND: {
        bool autoCollapse = true;
        if (Self.OnAutoExpanded)
            Self.OnAutoExpanded(&Self, Self.GetNodeFromItem(info->itemNew), autoCollapse);
        Message.Result = autoCollapse ? TVNRET_DEFAULT : TVNRET_SKIPOLD;
        break;
    }
    case TVN_BEGINDRAG:
    case TVN_BEGINRDRAG:
        Self.FDragDetected = true;
        Self.FDragNode = Self.GetNodeFromItem(info->itemNew);
        break;
    case TVN_BEGINLABELEDIT:
        BeginLabelEdit(Self, Message);
        break;
    case TVN_ENDLABELEDIT:
        Self.Edit(reinterpret_cast<NMTVDISPINFO*>(Message.LParam)->item);
        Message.Result = 0;
        break;
    case TVN_GETINFOTIP:
        NotifyGetInfoTip(Self, *reinterpret_cast<NMTVGETINFOTIP*>(Message.LParam));
        break;
    case NM_CUSTOMDRAW:
        Message.Result = NotifyCustomDraw(Self, *reinterpret_cast<NMTVCUSTOMDRAW*>(Message.LParam));
        break;
    case NM_RCLICK:
        NotifyRightClick(Self);
        break;
    case NM_SETFOCUS:
        Self.Invalidate();
        if (Self.FAnchorNode == nullptr)
            Self.FAnchorNode = Self.GetSelection();
        break;
    case NM_KILLFOCUS:
        Self.Invalidate();
        break;
    default:
        break;
    }
}

// A caret change moves the caret's entry in the selection list: out with the old caret node,
// in with the new one, whose level becomes the selection level unless a bulk change runs.
void TCustommkTreeViewDoor::NotifySelChanged(TCustommkTreeView& Self, const NMTREEVIEW& Info) {
    TmkTreeViewNode* old = Self.GetNodeFromItem(Info.itemOld);
    TmkTreeViewNode* node = Self.GetNodeFromItem(Info.itemNew);
    if (Self.FCaretTrail != nullptr)
        for (TmkTreeViewNode* passed : {old, node})
            if (passed != nullptr)
                Self.FCaretTrail->push_back(passed);
    if (old != nullptr)
        Self.FItems->RemoveFromSelection(old);
    if (node != nullptr) {
        Self.FItems->AddToSelection(node);
        if (!Self.FItems->GetSelectionUpdating())
            TmkTreeViewNodesDoor::SetSelectLevel(*Self.FItems, node->GetLevel());
    }
    // Read before the report, which an OnChange handler may answer by deleting the old caret's
    // node; only a delayed report can be left pending, so only then is the walk up needed.
    const bool oldGoing =
        old != nullptr && Self.GetChangeDelay() > 0 && TmkTreeViewNodeDoor::IsGoing(*old);
    Self.DoChange(node);
    if (ChangePending(Self) && oldGoing)
        Self.FChangeNamesDeletionCaret = true;
}

void TCustommkTreeViewDoor::NotifyGetDispInfo(TCustommkTreeView& Self, NMTVDISPINFO& Info) {
    TVITEMA& item = Info.item;
    TmkTreeViewNode* node = Self.GetNodeFromItem(item);
    if (node == nullptr)
        return;
    if ((item.mask & TVIF_TEXT) != 0 && item.pszText != nullptr && item.cchTextMax > 0) {
        const String& text = node->GetText();
        const std::size_t length =
            std::min(text.size(), static_cast<std::size_t>(item.cchTextMax - 1));
        std::memcpy(item.pszText, text.data(), length);
        item.pszText[length] = '\0';
    }
    if ((item.mask & TVIF_IMAGE) != 0) {
        Self.GetImageIndex(node);
        item.iImage = node->GetImageIndex();
    }
    if ((item.mask & TVIF_SELECTEDIMAGE) != 0) {
        Self.GetSelectedIndex(node);
        item.iSelectedImage = node->GetSelectedIndex();
    }
}

LRESULT TCustommkTreeViewDoor::NotifyItemExpanding(TCustommkTreeView& Self,
                                                   const NMTREEVIEW& Info) {
    if (Self.FSuppressExpandNotify)
        return 0;
    TmkTreeViewNode* node = Self.GetNodeFromItem(Info.itemNew);
    switch (Info.action & TVE_ACTIONMASK) {
    case TVE_EXPAND:
        return Self.CanExpand(node) ? 0 : 1;
    case TVE_COLLAPSE:
        return Self.CanCollapse(node) ? 0 : 1;
    default:
        return 0;
    }
}

void TCustommkTreeViewDoor::NotifyItemExpanded(TCustommkTreeView& Self, const NMTREEVIEW& Info) {
    if (Self.FSuppressExpandNotify)
        return;
    TmkTreeViewNode* node = Self.GetNodeFromItem(Info.itemNew);
    switch (Info.action & TVE_ACTIONMASK) {
    case TVE_EXPAND:
        if (node != nullptr)
            TmkTreeViewNodeDoor::ExpandedChanged(*node, true);
        Self.Expand(node);
        break;
    case TVE_COLLAPSE:
        if (node != nullptr)
            TmkTreeViewNodeDoor::ExpandedChanged(*node, false);
        Self.Collapse(node);
        break;
    default:
        break;
    }
}

// Every native item that goes takes its node along: through the collection (which reports
// OnDeletion) normally, directly while the window itself is being destroyed.
void TCustommkTreeViewDoor::NotifyDeleteItem(TCustommkTreeView& Self, const NMTREEVIEW& Info) {
    TmkTreeViewNode* node = Self.GetNodeFromItem(Info.itemOld);
    if (node == nullptr)
        return;
    TmkTreeViewNodeDoor::ItemDeleted(*node);
    if (Self.FRightClickNode == node)
        Self.FRightClickNode = nullptr;
    // No reference of the control outlives the node; those held across calls into handlers are
    // watched through the collection (NodeWatch.h).
    ForgetBandNode(Self, node);
    if (Self.FCheckDownNode == node)
        Self.FCheckDownNode = nullptr;
    if (Self.FAnchorNode == node)
        Self.FAnchorNode = nullptr;
    if (Self.FDragNode == node)
        Self.FDragNode = nullptr;
    // When the window goes, the new caret's node goes too, and the report of it with it.
    DropChangeOf(Self, node);
    if (Self.FWindowDestroying) {
        if (!node->IsDeleting())
            delete node;
    } else {
        Self.FItems->Delete(node);
    }
    Self.FItems->InvalidateItemCache();
}

// Only a descendant that adds TVS_INFOTIP gets asked; the text comes from OnHint.
void TCustommkTreeViewDoor::NotifyGetInfoTip(TCustommkTreeView& Self, NMTVGETINFOTIP& Info) {
    if (!Self.OnHint || Info.pszText == nullptr || Info.cchTextMax <= 0)
        return;
    String text;
    Self.OnHint(&Self, reinterpret_cast<TmkTreeViewNode*>(Info.lParam), text);
    const std::size_t length = std::min(text.size(), static_cast<std::size_t>(Info.cchTextMax - 1));
    std::memcpy(Info.pszText, text.data(), length);
    Info.pszText[length] = '\0';
}

TmkTreeViewNode* TCustommkTreeViewDoor::NodeUnderCursor(TCustommkTreeView& Self) {
    POINT cursor{};
    GetCursorPos(&cursor);
    ::ScreenToClient(Self.GetHandle(), &cursor);
    return Self.GetNodeAt(cursor.X, cursor.Y);
}

namespace {
// Stands for "a right click happened" where no node is meant; never a node's address.
TmkTreeViewNode* const RightClickMarker = reinterpret_cast<TmkTreeViewNode*>(std::intptr_t{1});
} // namespace

void TCustommkTreeViewDoor::NotifyRightClick(TCustommkTreeView& Self) {
    if (!Self.FOptions.Contains(moRightClickSelect)) {
        Self.FRightClickNode = RightClickMarker;
        return;
    }
    POINT cursor{};
    GetCursorPos(&cursor);
    ::ScreenToClient(Self.GetHandle(), &cursor);
    Self.FRightClickNode = NodeUnderCursor(Self);
    if (Self.FRightClickNode != nullptr && !Self.FRightClickNode->GetSelected())
        Self.ClearSelection();
    // The node stands as the caret node only while the click is handled, so that no reference
    // to it outlives the click.
    SendMessage(Self.GetHandle(), WM_RBUTTONUP, 0, MAKELPARAM(cursor.X, cursor.Y));
    Self.FRightClickNode = nullptr;
}

namespace {
constexpr std::size_t ToolTipTextLimit = 80;
constexpr std::size_t ToolTipShortLength = 76;
} // namespace

// The control's own tool-tip window asks it for texts. Short texts are the native control's to
// supply; long ones are shortened here so that they fit the notification's buffer.
void TCustommkTreeViewDoor::WMNotify(TCustommkTreeView& Self, TMessage& Message) {
    auto* header = reinterpret_cast<NMHDR*>(Message.LParam);
    if (header == nullptr || header->code != TTN_NEEDTEXTW) {
        Self.TWinControl::Dispatch(Message);
        return;
    }
    auto* info = reinterpret_cast<NMTTDISPINFOW*>(Message.LParam);
    TmkTreeViewNode* node = NodeUnderCursor(Self);
    if (node == nullptr || node->GetText().empty() || (info->uFlags & TTF_IDISHWND) == 0)
        return;
    String text = node->GetText();
    if (text.size() < ToolTipTextLimit) {
        Self.TWinControl::Dispatch(Message);
        return;
    }
    text = text.substr(0, ToolTipShortLength) + "...";
    std::fill(std::begin(info->szText), std::end(info->szText), 0);
    const std::u16string wide = AnsiToUtf16(text);
    std::copy(wide.begin(), wide.end(), info->szText);
    info->hinst = nullptr;
    SetWindowPos(header->hwndFrom, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    Message.Result = 1;
}
