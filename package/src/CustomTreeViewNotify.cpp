// The notification dispatcher: the native control's reports, reflected back to the control as
// CN_NOTIFY, turned into model operations and events.

#include <mkTreeView/CustomTreeView.h>

#include "NodeWatch.h"
#include "TreeViewNodesDoor.h"

#include <base/CodePage.h>
#include <comctl/ToolTips.h>
#include <comctl/TreeView.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>

void TCustommkTreeView::CNNotify(TMessage& Message) {
    Message.Result = 0;
    auto* header = reinterpret_cast<NMHDR*>(Message.LParam);
    auto* info = reinterpret_cast<NMTREEVIEW*>(Message.LParam);
    switch (header->code) {
    case TVN_SELCHANGING:
        if (!CanChange(GetNodeFromItem(info->itemNew)))
            Message.Result = 1;
        break;
    case TVN_SELCHANGED:
        NotifySelChanged(*info);
        break;
    case TVN_GETDISPINFO:
        NotifyGetDispInfo(*reinterpret_cast<NMTVDISPINFO*>(Message.LParam));
        break;
    case TVN_SETDISPINFO: {
        const TVITEMA& item = reinterpret_cast<NMTVDISPINFO*>(Message.LParam)->item;
        TmkTreeViewNode* node = GetNodeFromItem(item);
        if (node != nullptr && (item.mask & TVIF_TEXT) != 0 && item.pszText != nullptr &&
            item.pszText != LPSTR_TEXTCALLBACK)
            node->SetText(item.pszText);
        break;
    }
    case TVN_ITEMEXPANDING:
        Message.Result = NotifyItemExpanding(*info);
        break;
    case TVN_ITEMEXPANDED:
        NotifyItemExpanded(*info);
        break;
    case TVN_DELETEITEM:
        NotifyDeleteItem(*info);
        break;
    case TVN_SINGLEEXPAND: {
        bool autoCollapse = true;
        if (OnAutoExpanded)
            OnAutoExpanded(this, GetNodeFromItem(info->itemNew), autoCollapse);
        Message.Result = autoCollapse ? TVNRET_DEFAULT : TVNRET_SKIPOLD;
        break;
    }
    case TVN_BEGINDRAG:
    case TVN_BEGINRDRAG:
        FDragDetected = true;
        FDragNode = GetNodeFromItem(info->itemNew);
        break;
    case TVN_BEGINLABELEDIT:
        BeginLabelEdit(Message);
        break;
    case TVN_ENDLABELEDIT:
        Edit(reinterpret_cast<NMTVDISPINFO*>(Message.LParam)->item);
        Message.Result = 0;
        break;
    case TVN_GETINFOTIP:
        NotifyGetInfoTip(*reinterpret_cast<NMTVGETINFOTIP*>(Message.LParam));
        break;
    case NM_CUSTOMDRAW:
        Message.Result = NotifyCustomDraw(*reinterpret_cast<NMTVCUSTOMDRAW*>(Message.LParam));
        break;
    case NM_RCLICK:
        NotifyRightClick();
        break;
    case NM_SETFOCUS:
        Invalidate();
        if (FAnchorNode == nullptr)
            FAnchorNode = GetSelection();
        break;
    case NM_KILLFOCUS:
        Invalidate();
        break;
    default:
        break;
    }
}

// A caret change moves the caret's entry in the selection list: out with the old caret node,
// in with the new one, whose level becomes the selection level unless a bulk change runs.
void TCustommkTreeView::NotifySelChanged(const NMTREEVIEW& Info) {
    TmkTreeViewNode* old = GetNodeFromItem(Info.itemOld);
    TmkTreeViewNode* node = GetNodeFromItem(Info.itemNew);
    if (FCaretTrail != nullptr)
        for (TmkTreeViewNode* passed : {old, node})
            if (passed != nullptr)
                FCaretTrail->push_back(passed);
    if (old != nullptr)
        FItems->RemoveFromSelection(old);
    if (node != nullptr) {
        FItems->AddToSelection(node);
        if (!FItems->GetSelectionUpdating())
            TmkTreeViewNodesDoor::SetSelectLevel(*FItems, node->GetLevel());
    }
    // Read before the report, which an OnChange handler may answer by deleting the old caret's
    // node; only a delayed report can be left pending, so only then is the walk up needed.
    const bool oldGoing = old != nullptr && GetChangeDelay() > 0 && old->IsGoing();
    DoChange(node);
    if (ChangePending() && oldGoing)
        FChangeNamesDeletionCaret = true;
}

void TCustommkTreeView::NotifyGetDispInfo(NMTVDISPINFO& Info) {
    TVITEMA& item = Info.item;
    TmkTreeViewNode* node = GetNodeFromItem(item);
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
        GetImageIndex(node);
        item.iImage = node->GetImageIndex();
    }
    if ((item.mask & TVIF_SELECTEDIMAGE) != 0) {
        GetSelectedIndex(node);
        item.iSelectedImage = node->GetSelectedIndex();
    }
}

LRESULT TCustommkTreeView::NotifyItemExpanding(const NMTREEVIEW& Info) {
    if (FSuppressExpandNotify)
        return 0;
    TmkTreeViewNode* node = GetNodeFromItem(Info.itemNew);
    switch (Info.action & TVE_ACTIONMASK) {
    case TVE_EXPAND:
        return CanExpand(node) ? 0 : 1;
    case TVE_COLLAPSE:
        return CanCollapse(node) ? 0 : 1;
    default:
        return 0;
    }
}

void TCustommkTreeView::NotifyItemExpanded(const NMTREEVIEW& Info) {
    if (FSuppressExpandNotify)
        return;
    TmkTreeViewNode* node = GetNodeFromItem(Info.itemNew);
    switch (Info.action & TVE_ACTIONMASK) {
    case TVE_EXPAND:
        if (node != nullptr)
            node->ExpandedChanged(true);
        Expand(node);
        break;
    case TVE_COLLAPSE:
        if (node != nullptr)
            node->ExpandedChanged(false);
        Collapse(node);
        break;
    default:
        break;
    }
}

// Every native item that goes takes its node along: through the collection (which reports
// OnDeletion) normally, directly while the window itself is being destroyed.
void TCustommkTreeView::NotifyDeleteItem(const NMTREEVIEW& Info) {
    TmkTreeViewNode* node = GetNodeFromItem(Info.itemOld);
    if (node == nullptr)
        return;
    node->ItemDeleted();
    if (FRightClickNode == node)
        FRightClickNode = nullptr;
    // No reference of the control outlives the node; those held across calls into handlers are
    // watched through the collection (NodeWatch.h).
    ForgetBandNode(node);
    if (FCheckDownNode == node)
        FCheckDownNode = nullptr;
    if (FAnchorNode == node)
        FAnchorNode = nullptr;
    if (FDragNode == node)
        FDragNode = nullptr;
    // A pending change notification goes with the deletion, as it may name the node that goes,
    // except the one that reports where the deletion of the caret's node moved the caret: the
    // application would never hear of the new caret otherwise. (When the window goes, the new
    // caret's node goes too, and the report with it.)
    if (!FChangeNamesDeletionCaret || PendingChangeNode() == node)
        StopPendingChange();
    if (FWindowDestroying) {
        if (!node->IsDeleting())
            delete node;
    } else {
        FItems->Delete(node);
    }
    FItems->InvalidateItemCache();
}

// Only a descendant that adds TVS_INFOTIP gets asked; the text comes from OnHint.
void TCustommkTreeView::NotifyGetInfoTip(NMTVGETINFOTIP& Info) {
    if (!OnHint || Info.pszText == nullptr || Info.cchTextMax <= 0)
        return;
    String text;
    OnHint(this, reinterpret_cast<TmkTreeViewNode*>(Info.lParam), text);
    const std::size_t length = std::min(text.size(), static_cast<std::size_t>(Info.cchTextMax - 1));
    std::memcpy(Info.pszText, text.data(), length);
    Info.pszText[length] = '\0';
}

TmkTreeViewNode* TCustommkTreeView::NodeUnderCursor() {
    POINT cursor{};
    GetCursorPos(&cursor);
    ::ScreenToClient(GetHandle(), &cursor);
    return GetNodeAt(cursor.X, cursor.Y);
}

namespace {
// Stands for "a right click happened" where no node is meant; never a node's address.
TmkTreeViewNode* const RightClickMarker = reinterpret_cast<TmkTreeViewNode*>(std::intptr_t{1});
} // namespace

void TCustommkTreeView::NotifyRightClick() {
    if (!FOptions.Contains(moRightClickSelect)) {
        FRightClickNode = RightClickMarker;
        return;
    }
    POINT cursor{};
    GetCursorPos(&cursor);
    ::ScreenToClient(GetHandle(), &cursor);
    FRightClickNode = NodeUnderCursor();
    if (FRightClickNode != nullptr && !FRightClickNode->GetSelected())
        ClearSelection();
    // The node stands as the caret node only while the click is handled, so that no reference
    // to it outlives the click.
    SendMessage(GetHandle(), WM_RBUTTONUP, 0, MAKELPARAM(cursor.X, cursor.Y));
    FRightClickNode = nullptr;
}

namespace {
constexpr std::size_t ToolTipTextLimit = 80;
constexpr std::size_t ToolTipShortLength = 76;
} // namespace

// The control's own tool-tip window asks it for texts. Short texts are the native control's to
// supply; long ones are shortened here so that they fit the notification's buffer.
void TCustommkTreeView::WMNotify(TMessage& Message) {
    auto* header = reinterpret_cast<NMHDR*>(Message.LParam);
    if (header == nullptr || header->code != TTN_NEEDTEXTW) {
        TWinControl::Dispatch(Message);
        return;
    }
    auto* info = reinterpret_cast<NMTTDISPINFOW*>(Message.LParam);
    TmkTreeViewNode* node = NodeUnderCursor();
    if (node == nullptr || node->GetText().empty() || (info->uFlags & TTF_IDISHWND) == 0)
        return;
    String text = node->GetText();
    if (text.size() < ToolTipTextLimit) {
        TWinControl::Dispatch(Message);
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
