#pragma once
// Messages, notifications, styles, flags and records of the common controls' tree view
// ("SysTreeView32"), and the registration of the common control classes. The numeric values are
// the window system's, so that code written for it and data that carry them keep their meaning.
// Only the ANSI forms exist; the wide forms' numbers are named so that they can be recognised.

#include <comctl/ToolTips.h>
#include <gfx/GdiTypes.h>
#include <gfx/ImageList.h>
#include <win/WinUser.h>

#include <cstring>

// ---- Registration --------------------------------------------------------------------------

// The classes InitCommonControlsEx registers.
struct INITCOMMONCONTROLSEX {
    // The size of the record.
    DWORD dwSize = sizeof(INITCOMMONCONTROLSEX);
    // Which classes to register (ICC_*).
    DWORD dwICC = 0;
};

constexpr DWORD ICC_LISTVIEW_CLASSES = 0x0001;
constexpr DWORD ICC_TREEVIEW_CLASSES = 0x0002;
constexpr DWORD ICC_BAR_CLASSES = 0x0004;
constexpr DWORD ICC_WIN95_CLASSES = 0x00FF;

// Registers the classes named by dwICC (the tree view, its label editor and tool tips). Calling
// it again does nothing and still succeeds.
BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* init);
// Registers every class of this layer.
void InitCommonControls();
// The older single-class entry point: the flag is one of the ICC_* values.
BOOL InitCommonControl(DWORD classFlag);

inline constexpr const char* WC_TREEVIEW = "SysTreeView32";
inline constexpr const char* WC_TREEVIEWA = WC_TREEVIEW;

// ---- Common notification codes -------------------------------------------------------------

constexpr UINT NM_FIRST = 0U;
constexpr UINT NM_OUTOFMEMORY = NM_FIRST - 1;
constexpr UINT NM_CLICK = NM_FIRST - 2;
constexpr UINT NM_DBLCLK = NM_FIRST - 3;
constexpr UINT NM_RETURN = NM_FIRST - 4;
constexpr UINT NM_RCLICK = NM_FIRST - 5;
constexpr UINT NM_RDBLCLK = NM_FIRST - 6;
constexpr UINT NM_SETFOCUS = NM_FIRST - 7;
constexpr UINT NM_KILLFOCUS = NM_FIRST - 8;
constexpr UINT NM_CUSTOMDRAW = NM_FIRST - 12;
constexpr UINT NM_HOVER = NM_FIRST - 13;

constexpr UINT CCM_FIRST = 0x2000;
constexpr UINT CCM_SETUNICODEFORMAT = CCM_FIRST + 5;
constexpr UINT CCM_GETUNICODEFORMAT = CCM_FIRST + 6;

// ---- Custom draw ---------------------------------------------------------------------------

constexpr DWORD CDDS_PREPAINT = 0x00000001;
constexpr DWORD CDDS_POSTPAINT = 0x00000002;
constexpr DWORD CDDS_PREERASE = 0x00000003;
constexpr DWORD CDDS_POSTERASE = 0x00000004;
constexpr DWORD CDDS_ITEM = 0x00010000;
constexpr DWORD CDDS_ITEMPREPAINT = CDDS_ITEM | CDDS_PREPAINT;
constexpr DWORD CDDS_ITEMPOSTPAINT = CDDS_ITEM | CDDS_POSTPAINT;
constexpr DWORD CDDS_ITEMPREERASE = CDDS_ITEM | CDDS_PREERASE;
constexpr DWORD CDDS_ITEMPOSTERASE = CDDS_ITEM | CDDS_POSTERASE;
constexpr DWORD CDDS_SUBITEM = 0x00020000;

constexpr LRESULT CDRF_DODEFAULT = 0x00000000;
constexpr LRESULT CDRF_NEWFONT = 0x00000002;
constexpr LRESULT CDRF_SKIPDEFAULT = 0x00000004;
constexpr LRESULT CDRF_NOTIFYPOSTPAINT = 0x00000010;
constexpr LRESULT CDRF_NOTIFYITEMDRAW = 0x00000020;
constexpr LRESULT CDRF_NOTIFYSUBITEMDRAW = 0x00000020;
constexpr LRESULT CDRF_NOTIFYPOSTERASE = 0x00000040;
constexpr LRESULT CDRF_NOTIFYITEMERASE = 0x00000080;

constexpr UINT CDIS_SELECTED = 0x0001;
constexpr UINT CDIS_GRAYED = 0x0002;
constexpr UINT CDIS_DISABLED = 0x0004;
constexpr UINT CDIS_CHECKED = 0x0008;
constexpr UINT CDIS_FOCUS = 0x0010;
constexpr UINT CDIS_DEFAULT = 0x0020;
constexpr UINT CDIS_HOT = 0x0040;
constexpr UINT CDIS_MARKED = 0x0080;
constexpr UINT CDIS_INDETERMINATE = 0x0100;

// The record of a custom-draw notification (NM_CUSTOMDRAW).
struct NMCUSTOMDRAW {
    // The notification's header.
    NMHDR hdr;
    // The drawing stage (CDDS_*).
    DWORD dwDrawStage = 0;
    // The context to draw on.
    HDC hdc = nullptr;
    // The item's rectangle.
    RECT rc;
    // The item (for a tree view its handle).
    UINT_PTR dwItemSpec = 0;
    // The item's state (CDIS_*).
    UINT uItemState = 0;
    // The item's parameter.
    LPARAM lItemlParam = 0;
};

// The custom-draw record of a tree view.
struct NMTVCUSTOMDRAW {
    // The general part.
    NMCUSTOMDRAW nmcd;
    // The text colour, which the handler may change.
    COLORREF clrText = 0;
    // The text background colour, which the handler may change.
    COLORREF clrTextBk = 0;
    // The item's depth, from 0.
    int iLevel = 0;
};

// ---- Tree-view items -----------------------------------------------------------------------

// An item handle points at the control's own record of the item.
struct TREEITEM__;
// The handle of a tree-view item.
using HTREEITEM = TREEITEM__*;

// The invisible root: the parent of the top-level items.
inline HTREEITEM const TVI_ROOT = reinterpret_cast<HTREEITEM>(static_cast<std::intptr_t>(-0x10000));
// Insert as the first child.
inline HTREEITEM const TVI_FIRST =
    reinterpret_cast<HTREEITEM>(static_cast<std::intptr_t>(-0x0FFFF));
// Insert as the last child.
inline HTREEITEM const TVI_LAST = reinterpret_cast<HTREEITEM>(static_cast<std::intptr_t>(-0x0FFFE));
// Insert in alphabetical order.
inline HTREEITEM const TVI_SORT = reinterpret_cast<HTREEITEM>(static_cast<std::intptr_t>(-0x0FFFD));

// LPSTR_TEXTCALLBACK.
inline char* const LPSTR_TEXTCALLBACKA = LPSTR_TEXTCALLBACK;
// An image index that means "ask the parent with TVN_GETDISPINFO".
constexpr int I_IMAGECALLBACK = -1;
// No image.
constexpr int I_IMAGENONE = -2;
// A child count that means "ask the parent with TVN_GETDISPINFO".
constexpr int I_CHILDRENCALLBACK = -1;

constexpr UINT TVIF_TEXT = 0x0001;
constexpr UINT TVIF_IMAGE = 0x0002;
constexpr UINT TVIF_PARAM = 0x0004;
constexpr UINT TVIF_STATE = 0x0008;
constexpr UINT TVIF_HANDLE = 0x0010;
constexpr UINT TVIF_SELECTEDIMAGE = 0x0020;
constexpr UINT TVIF_CHILDREN = 0x0040;
constexpr UINT TVIF_INTEGRAL = 0x0080;
// In a TVN_GETDISPINFO answer: keep what was supplied and stop asking for it.
constexpr UINT TVIF_DI_SETITEM = 0x1000;
// This control's own addition to TVM_INSERTITEM's mask: the new item's parent is marked as
// having children too (cChildren 1), as a TVM_SETITEM of the parent right after the insertion
// would, without a second message.
constexpr UINT TVIF_MARKPARENT = 0x8000;

constexpr UINT TVIS_FOCUSED = 0x0001;
constexpr UINT TVIS_SELECTED = 0x0002;
constexpr UINT TVIS_CUT = 0x0004;
constexpr UINT TVIS_DROPHILITED = 0x0008;
constexpr UINT TVIS_BOLD = 0x0010;
constexpr UINT TVIS_EXPANDED = 0x0020;
constexpr UINT TVIS_EXPANDEDONCE = 0x0040;
constexpr UINT TVIS_EXPANDPARTIAL = 0x0080;
constexpr UINT TVIS_OVERLAYMASK = 0x0F00;
constexpr UINT TVIS_STATEIMAGEMASK = 0xF000;
constexpr UINT TVIS_USERMASK = 0xF000;

constexpr UINT INDEXTOSTATEIMAGEMASK(UINT index) {
    return index << 12;
}

// An item's parts, as TVM_GETITEM and TVM_SETITEM pass them.
struct TVITEMA {
    // Which of the other fields count (TVIF_*).
    UINT mask = 0;
    // The item.
    HTREEITEM hItem = nullptr;
    // The state bits (TVIS_*).
    UINT state = 0;
    // Which state bits count.
    UINT stateMask = 0;
    // The label, or a buffer that receives it.
    char* pszText = nullptr;
    // The size of the buffer in bytes.
    int cchTextMax = 0;
    // The image index.
    int iImage = 0;
    // The image index while selected.
    int iSelectedImage = 0;
    // 1 when the item shows an expand button, 0 when not.
    int cChildren = 0;
    // The application's parameter of the item.
    LPARAM lParam = 0;
};
using TVITEM = TVITEMA;

// The extended record adds the item's height in rows. Its leading part is a TVITEM, so either
// can be passed where the control reads only what the mask names.
struct TVITEMEXA {
    // Which of the other fields count (TVIF_*).
    UINT mask = 0;
    // The item.
    HTREEITEM hItem = nullptr;
    // The state bits (TVIS_*).
    UINT state = 0;
    // Which state bits count.
    UINT stateMask = 0;
    // The label, or a buffer that receives it.
    char* pszText = nullptr;
    // The size of the buffer in bytes.
    int cchTextMax = 0;
    // The image index.
    int iImage = 0;
    // The image index while selected.
    int iSelectedImage = 0;
    // 1 when the item shows an expand button, 0 when not.
    int cChildren = 0;
    // The application's parameter of the item.
    LPARAM lParam = 0;
    // The item's height in rows.
    int iIntegral = 0;
};
// TVITEMEXA.
using TVITEMEX = TVITEMEXA;

// Where and what TVM_INSERTITEM inserts.
struct TVINSERTSTRUCTA {
    // The parent (TVI_ROOT or nil for the top level).
    HTREEITEM hParent = nullptr;
    // The item after which to insert, or TVI_FIRST, TVI_LAST, TVI_SORT.
    HTREEITEM hInsertAfter = nullptr;
    union {
        TVITEMEXA itemex;
        TVITEMA item;
    };
    TVINSERTSTRUCTA() : itemex() {}
};
using TVINSERTSTRUCT = TVINSERTSTRUCTA;

// ---- Tree-view styles ----------------------------------------------------------------------

constexpr DWORD TVS_HASBUTTONS = 0x0001;
constexpr DWORD TVS_HASLINES = 0x0002;
constexpr DWORD TVS_LINESATROOT = 0x0004;
constexpr DWORD TVS_EDITLABELS = 0x0008;
constexpr DWORD TVS_DISABLEDRAGDROP = 0x0010;
constexpr DWORD TVS_SHOWSELALWAYS = 0x0020;
constexpr DWORD TVS_RTLREADING = 0x0040;
constexpr DWORD TVS_NOTOOLTIPS = 0x0080;
constexpr DWORD TVS_CHECKBOXES = 0x0100;
constexpr DWORD TVS_TRACKSELECT = 0x0200;
constexpr DWORD TVS_SINGLEEXPAND = 0x0400;
constexpr DWORD TVS_INFOTIP = 0x0800;
constexpr DWORD TVS_FULLROWSELECT = 0x1000;
constexpr DWORD TVS_NOSCROLL = 0x2000;
constexpr DWORD TVS_NONEVENHEIGHT = 0x4000;
constexpr DWORD TVS_NOHSCROLL = 0x8000;

// ---- Tree-view messages --------------------------------------------------------------------

constexpr UINT TV_FIRST = 0x1100;
constexpr UINT TVM_INSERTITEMA = TV_FIRST + 0;
constexpr UINT TVM_DELETEITEM = TV_FIRST + 1;
constexpr UINT TVM_EXPAND = TV_FIRST + 2;
constexpr UINT TVM_GETITEMRECT = TV_FIRST + 4;
constexpr UINT TVM_GETCOUNT = TV_FIRST + 5;
constexpr UINT TVM_GETINDENT = TV_FIRST + 6;
constexpr UINT TVM_SETINDENT = TV_FIRST + 7;
constexpr UINT TVM_GETIMAGELIST = TV_FIRST + 8;
constexpr UINT TVM_SETIMAGELIST = TV_FIRST + 9;
constexpr UINT TVM_GETNEXTITEM = TV_FIRST + 10;
constexpr UINT TVM_SELECTITEM = TV_FIRST + 11;
constexpr UINT TVM_GETITEMA = TV_FIRST + 12;
constexpr UINT TVM_SETITEMA = TV_FIRST + 13;
constexpr UINT TVM_EDITLABELA = TV_FIRST + 14;
constexpr UINT TVM_GETEDITCONTROL = TV_FIRST + 15;
constexpr UINT TVM_GETVISIBLECOUNT = TV_FIRST + 16;
constexpr UINT TVM_HITTEST = TV_FIRST + 17;
constexpr UINT TVM_CREATEDRAGIMAGE = TV_FIRST + 18;
constexpr UINT TVM_SORTCHILDREN = TV_FIRST + 19;
constexpr UINT TVM_ENSUREVISIBLE = TV_FIRST + 20;
constexpr UINT TVM_SORTCHILDRENCB = TV_FIRST + 21;
constexpr UINT TVM_ENDEDITLABELNOW = TV_FIRST + 22;
constexpr UINT TVM_GETISEARCHSTRINGA = TV_FIRST + 23;
constexpr UINT TVM_SETTOOLTIPS = TV_FIRST + 24;
constexpr UINT TVM_GETTOOLTIPS = TV_FIRST + 25;
constexpr UINT TVM_SETINSERTMARK = TV_FIRST + 26;
constexpr UINT TVM_SETITEMHEIGHT = TV_FIRST + 27;
constexpr UINT TVM_GETITEMHEIGHT = TV_FIRST + 28;
constexpr UINT TVM_SETBKCOLOR = TV_FIRST + 29;
constexpr UINT TVM_SETTEXTCOLOR = TV_FIRST + 30;
constexpr UINT TVM_GETBKCOLOR = TV_FIRST + 31;
constexpr UINT TVM_GETTEXTCOLOR = TV_FIRST + 32;
constexpr UINT TVM_SETSCROLLTIME = TV_FIRST + 33;
constexpr UINT TVM_GETSCROLLTIME = TV_FIRST + 34;
constexpr UINT TVM_SETINSERTMARKCOLOR = TV_FIRST + 37;
constexpr UINT TVM_GETINSERTMARKCOLOR = TV_FIRST + 38;
constexpr UINT TVM_GETITEMSTATE = TV_FIRST + 39;
constexpr UINT TVM_SETLINECOLOR = TV_FIRST + 40;
constexpr UINT TVM_GETLINECOLOR = TV_FIRST + 41;
constexpr UINT TVM_INSERTITEMW = TV_FIRST + 50;
constexpr UINT TVM_GETITEMW = TV_FIRST + 62;
constexpr UINT TVM_SETITEMW = TV_FIRST + 63;
constexpr UINT TVM_GETISEARCHSTRINGW = TV_FIRST + 64;
constexpr UINT TVM_EDITLABELW = TV_FIRST + 65;
constexpr UINT TVM_SETUNICODEFORMAT = CCM_SETUNICODEFORMAT;
constexpr UINT TVM_GETUNICODEFORMAT = CCM_GETUNICODEFORMAT;
// This control's own message: moves an item with its subtree to another place in one step, where
// deleting and inserting every item again would cost messages and notifications per item.
// lParam: a TVINSERTSTRUCT whose itemex.hItem is the item to move; hParent and hInsertAfter as for
// TVM_INSERTITEM (TVI_SORT is not accepted). The items keep their handles, texts, images,
// parameters, heights and child counts, and come out as newly inserted items would: collapsed,
// with every state bit cleared but the state image, the overlay and the caret's highlight. No
// notification is sent. FALSE, with nothing moved, for an item that is not live, a parent inside
// the moved subtree, or an insertion point that is the item or not a child of the parent.
constexpr UINT TVM_MOVEITEM = TV_FIRST + 0x7F;
// This control's own message: sets the highlight bits in lParam (TVIS_SELECTED, TVIS_CUT) to
// those in wParam on every item at once, as a TVM_SETITEM of each item's state would, in one
// pass and without a notification. FALSE, with nothing changed, for any other bit in the mask.
constexpr UINT TVM_SETSTATEOFALL = TV_FIRST + 0x7E;
// This control's own use of TVM_DELETEITEM's wParam: with TVDI_NONOTIFY the items go without a
// TVN_DELETEITEM each, for a caller that has no more use for their parameters. Other
// notifications (the caret's move, the end of a label edit) are sent as usual. With TVI_ROOT the
// items go as if each top-level item were deleted in turn: the horizontal extent and scroll
// position stay.
constexpr WPARAM TVDI_NONOTIFY = 1;

constexpr UINT TVM_INSERTITEM = TVM_INSERTITEMA;
constexpr UINT TVM_GETITEM = TVM_GETITEMA;
constexpr UINT TVM_SETITEM = TVM_SETITEMA;
constexpr UINT TVM_EDITLABEL = TVM_EDITLABELA;
constexpr UINT TVM_GETISEARCHSTRING = TVM_GETISEARCHSTRINGA;

// TVM_EXPAND actions.
constexpr UINT TVE_COLLAPSE = 0x0001;
// Expand.
constexpr UINT TVE_EXPAND = 0x0002;
// Expand or collapse, whichever it is not.
constexpr UINT TVE_TOGGLE = 0x0003;
// With TVE_EXPAND, mark the item partly expanded.
constexpr UINT TVE_EXPANDPARTIAL = 0x4000;
// With TVE_COLLAPSE, delete the children as well.
constexpr UINT TVE_COLLAPSERESET = 0x8000;
// The bits of the action.
constexpr UINT TVE_ACTIONMASK = 0x0003;

// TVM_GETNEXTITEM and TVM_SELECTITEM relations.
constexpr UINT TVGN_ROOT = 0x0000;
// The next sibling.
constexpr UINT TVGN_NEXT = 0x0001;
// The previous sibling.
constexpr UINT TVGN_PREVIOUS = 0x0002;
// The parent.
constexpr UINT TVGN_PARENT = 0x0003;
// The first child.
constexpr UINT TVGN_CHILD = 0x0004;
// The first item shown at the top.
constexpr UINT TVGN_FIRSTVISIBLE = 0x0005;
// The next item shown.
constexpr UINT TVGN_NEXTVISIBLE = 0x0006;
// The previous item shown.
constexpr UINT TVGN_PREVIOUSVISIBLE = 0x0007;
// The drop target.
constexpr UINT TVGN_DROPHILITE = 0x0008;
// The caret item.
constexpr UINT TVGN_CARET = 0x0009;
// The last item that can be shown.
constexpr UINT TVGN_LASTVISIBLE = 0x000A;
// Or-ed into TVM_SELECTITEM's relation: select without the single-expand behaviour.
constexpr UINT TVSI_NOSINGLEEXPAND = 0x8000;

// TVM_SETIMAGELIST / TVM_GETIMAGELIST kinds.
constexpr WPARAM TVSIL_NORMAL = 0;
// The state images.
constexpr WPARAM TVSIL_STATE = 2;

// Hit-test results.
constexpr UINT TVHT_NOWHERE = 0x0001;
// On the image.
constexpr UINT TVHT_ONITEMICON = 0x0002;
// On the label.
constexpr UINT TVHT_ONITEMLABEL = 0x0004;
// On the indentation left of the item.
constexpr UINT TVHT_ONITEMINDENT = 0x0008;
// On the expand button.
constexpr UINT TVHT_ONITEMBUTTON = 0x0010;
// Right of the label.
constexpr UINT TVHT_ONITEMRIGHT = 0x0020;
// On the state image.
constexpr UINT TVHT_ONITEMSTATEICON = 0x0040;
// On the image, label or state image.
constexpr UINT TVHT_ONITEM = TVHT_ONITEMICON | TVHT_ONITEMLABEL | TVHT_ONITEMSTATEICON;
// Above the client area.
constexpr UINT TVHT_ABOVE = 0x0100;
// Below the client area.
constexpr UINT TVHT_BELOW = 0x0200;
// Right of the client area.
constexpr UINT TVHT_TORIGHT = 0x0400;
// Left of the client area.
constexpr UINT TVHT_TOLEFT = 0x0800;

// The question and answer of TVM_HITTEST.
struct TVHITTESTINFO {
    // The client point.
    POINT pt;
    // Out: where the point lies (TVHT_*).
    UINT flags = 0;
    // Out: the item at the point; nil for none.
    HTREEITEM hItem = nullptr;
};

// This control's own use of TVM_HITTEST's wParam: with TVHITTEST_WITHPARAM, lParam points at a
// TVHITTESTPARAMINFO, whose lParam receives the parameter of the item hit (0 when none is), so
// that a caller after the item's parameter needs no TVM_GETITEM once it knows the item.
constexpr WPARAM TVHITTEST_WITHPARAM = 1;
// The question and answer of TVM_HITTEST with TVHITTEST_WITHPARAM.
struct TVHITTESTPARAMINFO : TVHITTESTINFO {
    // Out: the parameter of the item hit; 0 when none is.
    LPARAM lParam = 0;
};

// The comparison routine of TVM_SORTCHILDRENCB: the two items' lParams and the caller's data;
// negative when the first goes before the second.
using PFNTVCOMPARE = int (*)(LPARAM, LPARAM, LPARAM);

// The request of TVM_SORTCHILDRENCB.
struct TVSORTCB {
    // The item whose children are sorted.
    HTREEITEM hParent = nullptr;
    // The comparison routine.
    PFNTVCOMPARE lpfnCompare = nullptr;
    // The data passed to it.
    LPARAM lParam = 0;
};

// ---- Tree-view notifications ---------------------------------------------------------------

constexpr UINT TVN_FIRST = 0U - 400U;
constexpr UINT TVN_SELCHANGINGA = TVN_FIRST - 1;
constexpr UINT TVN_SELCHANGEDA = TVN_FIRST - 2;
constexpr UINT TVN_GETDISPINFOA = TVN_FIRST - 3;
constexpr UINT TVN_SETDISPINFOA = TVN_FIRST - 4;
constexpr UINT TVN_ITEMEXPANDINGA = TVN_FIRST - 5;
constexpr UINT TVN_ITEMEXPANDEDA = TVN_FIRST - 6;
constexpr UINT TVN_BEGINDRAGA = TVN_FIRST - 7;
constexpr UINT TVN_BEGINRDRAGA = TVN_FIRST - 8;
constexpr UINT TVN_DELETEITEMA = TVN_FIRST - 9;
constexpr UINT TVN_BEGINLABELEDITA = TVN_FIRST - 10;
constexpr UINT TVN_ENDLABELEDITA = TVN_FIRST - 11;
constexpr UINT TVN_KEYDOWN = TVN_FIRST - 12;
constexpr UINT TVN_GETINFOTIPA = TVN_FIRST - 13;
constexpr UINT TVN_GETINFOTIPW = TVN_FIRST - 14;
constexpr UINT TVN_SINGLEEXPAND = TVN_FIRST - 15;

constexpr UINT TVN_SELCHANGING = TVN_SELCHANGINGA;
constexpr UINT TVN_SELCHANGED = TVN_SELCHANGEDA;
constexpr UINT TVN_GETDISPINFO = TVN_GETDISPINFOA;
constexpr UINT TVN_SETDISPINFO = TVN_SETDISPINFOA;
constexpr UINT TVN_ITEMEXPANDING = TVN_ITEMEXPANDINGA;
constexpr UINT TVN_ITEMEXPANDED = TVN_ITEMEXPANDEDA;
constexpr UINT TVN_BEGINDRAG = TVN_BEGINDRAGA;
constexpr UINT TVN_BEGINRDRAG = TVN_BEGINRDRAGA;
constexpr UINT TVN_DELETEITEM = TVN_DELETEITEMA;
constexpr UINT TVN_BEGINLABELEDIT = TVN_BEGINLABELEDITA;
constexpr UINT TVN_ENDLABELEDIT = TVN_ENDLABELEDITA;
constexpr UINT TVN_GETINFOTIP = TVN_GETINFOTIPA;

// The action of TVN_SELCHANGING / TVN_SELCHANGED.
constexpr UINT TVC_UNKNOWN = 0x0000;
// By a mouse click.
constexpr UINT TVC_BYMOUSE = 0x0001;
// By the keyboard.
constexpr UINT TVC_BYKEYBOARD = 0x0002;

// Answers to TVN_SINGLEEXPAND.
constexpr LRESULT TVNRET_DEFAULT = 0;
// Do not collapse the item that was expanded before.
constexpr LRESULT TVNRET_SKIPOLD = 1;
// Do not expand the new item.
constexpr LRESULT TVNRET_SKIPNEW = 2;

// The record of most tree-view notifications.
struct NMTREEVIEWA {
    // The notification's header.
    NMHDR hdr;
    // What caused it (TVC_*, or the TVE_* action).
    UINT action = 0;
    // The item before the change.
    TVITEMA itemOld;
    // The item after the change.
    TVITEMA itemNew;
    // The client point where a drag began.
    POINT ptDrag;
};
using NMTREEVIEW = NMTREEVIEWA;

// The record of TVN_GETDISPINFO, TVN_SETDISPINFO and the label-edit notifications.
struct NMTVDISPINFOA {
    // The notification's header.
    NMHDR hdr;
    // The item.
    TVITEMA item;
};
using NMTVDISPINFO = NMTVDISPINFOA;

// The record of TVN_KEYDOWN.
struct NMTVKEYDOWN {
    // The notification's header.
    NMHDR hdr;
    // The virtual-key code.
    Word wVKey = 0;
    // Zero.
    UINT flags = 0;
};

// The record of TVN_GETINFOTIP.
struct NMTVGETINFOTIPA {
    // The notification's header.
    NMHDR hdr;
    // The buffer that receives the tip's text.
    char* pszText = nullptr;
    // The size of the buffer.
    int cchTextMax = 0;
    // The item.
    HTREEITEM hItem = nullptr;
    // The item's parameter.
    LPARAM lParam = 0;
};
using NMTVGETINFOTIP = NMTVGETINFOTIPA;

// TVM_GETITEMRECT takes the item handle in the first bytes of the rectangle it fills, as the
// window system's callers expect. This writes it there.
inline void TreeView_SetItemRectHandle(RECT& rect, HTREEITEM item) {
    static_assert(sizeof(RECT) >= sizeof(HTREEITEM));
    std::memcpy(static_cast<void*>(&rect), &item, sizeof(item));
}
