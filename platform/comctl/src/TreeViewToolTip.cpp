// Tool tips: a label cut off by the edge of the window shows its whole text in a tip; with the
// info-tip style the parent supplies a tip for every item (TVN_GETINFOTIP).

#include "TreeViewControl.h"

#include <base/CodePage.h>

#include <algorithm>
#include <cstring>

namespace {

// The buffer offered to TVN_GETINFOTIP handlers.
constexpr int kMaxInfoTip = 1024;

} // namespace

void TTreeView::CreateToolTip() {
    if (FToolTip || (FStyle & TVS_NOTOOLTIPS))
        return;
    RegisterToolTipsClass();
    FToolTip = CreateWindowEx(0, TOOLTIPS_CLASS, nullptr, WS_POPUP | TTS_NOPREFIX, 0, 0, 0, 0,
                              FHandle, nullptr, nullptr, nullptr);
    if (!FToolTip)
        return;
    FOwnToolTip = FToolTip;
    TOOLINFOA ti;
    ti.uFlags = TTF_IDISHWND | TTF_TRANSPARENT;
    ti.hwnd = FHandle;
    ti.uId = reinterpret_cast<UINT_PTR>(FHandle);
    ti.lpszText = LPSTR_TEXTCALLBACK;
    SendMessage(FToolTip, TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&ti));
}

// Only the tool tip the tree made is destroyed; one a program handed over stays its own.
void TTreeView::DestroyToolTip() {
    if (FOwnToolTip && IsWindow(FOwnToolTip))
        DestroyWindow(FOwnToolTip);
    FOwnToolTip = nullptr;
    FToolTip = nullptr;
    FTipItem = nullptr;
    FTipText.clear();
}

// Called as the mouse moves over the labels. The tip's text is fixed when the mouse reaches a
// new item, so the tool-tip window only has to ask for it.
void TTreeView::UpdateToolTip(HTREEITEM item) {
    if (!FToolTip || item == FTipItem)
        return;
    FTipItem = item;
    FTipText.clear();
    if (item) {
        if (FStyle & TVS_INFOTIP) {
            std::string buffer(kMaxInfoTip, '\0');
            NMTVGETINFOTIP nm;
            nm.pszText = buffer.data();
            nm.cchTextMax = kMaxInfoTip;
            nm.hItem = item;
            nm.lParam = item->Param;
            Notify(TVN_GETINFOTIP, &nm.hdr);
            if (nm.pszText)
                FTipText = std::string(nm.pszText, strnlen(nm.pszText, kMaxInfoTip - 1));
        }
        RECT label;
        if (FTipText.empty() && Live(item) && ItemRect(item, true, label) &&
            (label.Right > ClientWidth() || label.Left < 0))
            FTipText = ItemText(item);
    }
    SendMessage(FToolTip, TTM_POP, 0, 0);
}

// The tool-tip window asks its owner, the tree, for the text; a program that subclasses the tree
// may answer first.
LRESULT TTreeView::OnToolTipNotify(NMHDR* header) {
    if (header->code == TTN_NEEDTEXTW) {
        auto* info = reinterpret_cast<NMTTDISPINFOW*>(header);
        // The text lives in the tree until the tip moves on, so it may be longer than the
        // record's own buffer.
        FTipWide = AnsiToUtf16(FTipText);
        info->lpszText = FTipWide.c_str();
        return 0;
    }
    if (header->code == TTN_NEEDTEXTA) {
        auto* info = reinterpret_cast<NMTTDISPINFOA*>(header);
        std::size_t n = std::min<std::size_t>(FTipText.size(), TT_DISPINFO_TEXT_MAX - 1);
        std::memcpy(info->szText, FTipText.data(), n);
        info->szText[n] = '\0';
        info->lpszText = info->szText;
        return 0;
    }
    return 0;
}
