#pragma once
// The tree-view window class: one TTreeView object per "SysTreeView32" window. Its member
// functions are spread over units by concern: messages and items (TreeViewMessages.cpp),
// expansion and selection (TreeViewState.cpp), layout and scrolling (TreeViewLayout.cpp),
// painting and custom draw (TreeViewPaint.cpp), mouse (TreeViewMouse.cpp), keyboard and search
// (TreeViewKeyboard.cpp), label editing (TreeViewLabelEdit.cpp), tool tips
// (TreeViewToolTip.cpp) and the window procedure (TreeViewWindow.cpp).

#include "TreeViewItems.h"

#include <comctl/CommCtrl.h>
#include <comctl/TreeViewAccessible.h>
#include <gfx/Gdi.h>

#include <memory>
#include <string>
#include <vector>

// A private message the control posts to itself to bring its scroll bars up to date once a
// burst of changes is over.
constexpr UINT kMsgUpdateScrollBars = WM_USER + 0x0F00;

class TTreeView {
public:
    TTreeView(HWND hwnd, const CREATESTRUCT& create);
    ~TTreeView();
    TTreeView(const TTreeView&) = delete;
    TTreeView& operator=(const TTreeView&) = delete;

    static LRESULT WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    LRESULT Dispatch(UINT msg, WPARAM wParam, LPARAM lParam);

private:
    // The geometry of one row, in client coordinates.
    struct TRowGeometry {
        int Top = 0;
        int Height = 0;
        int Level = 0;      // the item's depth below the root, 0 for a top-level item
        int ButtonLeft = 0; // the column of the item's button and line joint
        int StateLeft = 0;
        int ImageLeft = 0;
        int TextLeft = 0;
        int TextRight = 0;
    };

    // ---- Items and their attributes (TreeViewMessages.cpp) ----
    LRESULT OnInsertItem(const TVINSERTSTRUCT* insert);
    LRESULT OnDeleteItem(HTREEITEM item, bool notify = true);
    LRESULT OnMoveItem(const TVINSERTSTRUCT* move);
    LRESULT OnSetStateOfAll(UINT state, UINT mask);
    // True when item is root or one of its descendants.
    bool InSubtree(HTREEITEM root, HTREEITEM item) const;
    LRESULT OnGetItem(TVITEMEX* request);
    LRESULT OnSetItem(const TVITEMEX* request);
    LRESULT OnGetNextItem(UINT relation, HTREEITEM item);
    LRESULT OnSortChildren(HTREEITEM parent, bool recurse, const TVSORTCB* sort);
    LRESULT OnGetItemRect(bool textOnly, RECT* rect);
    LRESULT OnSetImageList(WPARAM kind, HIMAGELIST list);
    LRESULT OnSetItemHeight(int height);
    LRESULT OnSetIndent(int indent);
    LRESULT OnSetInsertMark(bool after, HTREEITEM item);
    LRESULT OnGetISearchString(char* buffer);
    // Accepts TVI_ROOT and nullptr for the root where the window system does.
    HTREEITEM Resolve(HTREEITEM item) { return item == TVI_ROOT || !item ? FItems.Root() : item; }
    static bool IsRealItem(HTREEITEM item);
    HTREEITEM Live(HTREEITEM item) const;
    void DeleteSubtree(HTREEITEM item, bool notify);
    void ForgetItem(HTREEITEM item);
    void SetItemText(HTREEITEM item, const char* text);
    HTREEITEM InsertPosition(HTREEITEM parent, HTREEITEM after, const TVITEMEX& source);
    std::string ItemText(HTREEITEM item);
    int ItemImage(HTREEITEM item, bool selected);
    // The item's state-image index, 0 when it shows no state image.
    static UINT StateImageIndex(HTREEITEM item) {
        return (item->State & TVIS_STATEIMAGEMASK) >> 12;
    }
    bool HasChildren(HTREEITEM item);
    void FillItem(HTREEITEM item, TVITEMA& out, UINT mask);

    // ---- Notifications (TreeViewMessages.cpp) ----
    LRESULT Notify(UINT code, NMHDR* header);
    LRESULT NotifyTree(UINT code, UINT action, HTREEITEM oldItem, HTREEITEM newItem,
                       POINT drag = {});
    void AskDispInfo(HTREEITEM item, UINT mask, TVITEMA& answer, char* buffer, int size);

    // ---- Expansion and selection (TreeViewState.cpp) ----
    bool Expand(HTREEITEM item, UINT code, bool byUser);
    void ExpandAll(HTREEITEM item);
    bool SelectCaret(HTREEITEM item, UINT action, bool singleExpand, bool force = false);
    void SelectDropTarget(HTREEITEM item);
    bool SetFirstVisible(HTREEITEM item);
    bool EnsureVisible(HTREEITEM item);
    bool ExpandAncestors(HTREEITEM item);
    void ApplySingleExpand(HTREEITEM oldItem, HTREEITEM newItem);
    void SetItemState(HTREEITEM item, UINT state, UINT mask);

    // ---- Layout and scrolling (TreeViewLayout.cpp) ----
    bool RootLines() const {
        return (FStyle & TVS_LINESATROOT) && (FStyle & (TVS_HASLINES | TVS_HASBUTTONS));
    }
    void UpdateMetrics();
    void ValidateTop();
    int ClientWidth() const;
    int ClientHeight() const;
    int PageRows() const;
    std::int64_t MaxTopRow();
    // The row shown at the top of the client area.
    std::int64_t TopRow();
    // The client y of a row's top edge.
    int RowTop(std::int64_t row);
    TRowGeometry RowGeometry(HTREEITEM item, std::int64_t row);
    // The same with the row at the top of the client area already known.
    TRowGeometry RowGeometry(HTREEITEM item, std::int64_t row, std::int64_t topRow);
    int MeasureText(HTREEITEM item);
    bool ItemRect(HTREEITEM item, bool textOnly, RECT& rect);
    HTREEITEM HitTest(POINT pt, UINT& flags);
    void ScrollToRow(std::int64_t row);
    void ScrollHorz(int pos);
    void OnVScroll(int code, int thumb);
    void OnHScroll(int code, int thumb);
    void OnMouseWheel(int delta);
    void ScheduleScrollBars();
    void UpdateScrollBars();
    void InvalidateItem(HTREEITEM item);
    void InvalidateAll();

    // ---- Painting (TreeViewPaint.cpp) ----
    void OnPaint();
    void PaintRows(HDC dc, const RECT& clip, LRESULT stages);
    void PaintRow(HDC dc, HTREEITEM item, const TRowGeometry& g, LRESULT stages);
    void PaintLines(HDC dc, HTREEITEM item, const TRowGeometry& g);
    void PaintButton(HDC dc, HTREEITEM item, const TRowGeometry& g);
    void PaintInsertMark(HDC dc);
    // level: the item's level, as its row geometry counted it.
    LRESULT CustomDraw(DWORD stage, HDC dc, const RECT& rc, HTREEITEM item, NMTVCUSTOMDRAW* out,
                       int level = 0);
    UINT ItemDrawState(HTREEITEM item) const;
    bool DrawsSelected(HTREEITEM item) const;
    HIMAGELIST CreateDragImage(HTREEITEM item);
    static void DrawImage(HIMAGELIST list, int index, HDC dc, int x, int y, UINT overlay);
    static SIZE ImageSize(HIMAGELIST list);
    HFONT Font() const;
    COLORREF BkColor() const;

    // ---- Mouse (TreeViewMouse.cpp) ----
    void OnButtonDown(bool right, bool doubleClick, WPARAM keys, POINT pt);
    // False when the release ends no press the tree tracked (a release sent to it by its owner).
    bool OnButtonUp(bool right, POINT pt);
    void OnMouseMove(WPARAM keys, POINT pt);
    void OnTimer(UINT_PTR id);
    void OnFocus(bool gained);
    void CancelPress();
    void ToggleCheckBox(HTREEITEM item);
    void TrackPress();
    bool TrackMessage(const MSG& msg);

    // ---- Keyboard and search (TreeViewKeyboard.cpp) ----
    void OnKeyDown(UINT key);
    void OnChar(char ch);
    void MoveCaret(HTREEITEM item);
    HTREEITEM FindByPrefix(HTREEITEM start, const std::string& prefix);
    HTREEITEM PageTarget(bool down);
    bool SearchActive() const;

    // ---- Label editing (TreeViewLabelEdit.cpp) ----
    HWND EditLabel(HTREEITEM item);
    HWND CreateLabelEditor(const RECT& label, const std::string& text);
    bool EndEditLabel(bool cancel);
    // Widens the label editor to its text (and the font it was given), within the client area.
    void FitLabelEditor();
    static LRESULT EditProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

    // ---- Tool tips (TreeViewToolTip.cpp) ----
    void CreateToolTip();
    void DestroyToolTip();
    void UpdateToolTip(HTREEITEM item);
    LRESULT OnToolTipNotify(NMHDR* header);

    // ---- Window (TreeViewWindow.cpp) ----
    void OnStyleChanged(DWORD oldStyle, DWORD newStyle);
    void OnSetFont(HFONT font, bool redraw);
    void OnSetRedraw(bool redraw);
    void OnDestroy();
    LRESULT OnSelectItem(UINT relation, HTREEITEM item);
    LRESULT OnHitTest(TVHITTESTINFO* info, bool withParam);
    LRESULT SetColor(COLORREF& field, COLORREF color);
    void RelayToToolTip(UINT msg, WPARAM wParam, LPARAM lParam);

    // ---- Screen readers (TreeViewAccessibility.cpp) ----
    LRESULT OnGetObject(LONG object);
    // Reports a change of an item (nullptr: of the tree) to screen readers. While redrawing is
    // off, only the first few changes are reported one by one; the rest are summed up in one
    // event for the tree when redrawing is turned on again.
    void AccEvent(DWORD event, HTREEITEM item);
    void AccStateChange(HTREEITEM item, UINT oldState, UINT newState);
    void AccCaretMoved(HTREEITEM oldCaret);
    void AccRedrawOn();
    bool AccWithinLimit(bool structure);

    HWND FHandle = nullptr;
    HWND FNotifyTarget = nullptr;
    UINT_PTR FId = 0;
    DWORD FStyle = 0;
    TTreeItemStore FItems;
    // Items deleted while a notification is running stay allocated until the outermost message
    // returns, so a handler may still hold (but not use) their handles.
    std::vector<HTREEITEM> FGraveyard;
    int FDepth = 0;

    HTREEITEM FCaret = nullptr;
    HTREEITEM FDropTarget = nullptr;
    HTREEITEM FTop = nullptr;
    HTREEITEM FHot = nullptr;
    HTREEITEM FInsertMark = nullptr;
    bool FInsertMarkAfter = false;
    bool FTopDirty = true;

    HIMAGELIST FImages = nullptr;
    HIMAGELIST FStateImages = nullptr;
    int FImageWidth = 0;
    int FImageHeight = 0;
    int FStateWidth = 0;
    int FStateHeight = 0;

    HFONT FFont = nullptr;
    HFONT FBoldFont = nullptr;
    int FIndent = 0;
    int FItemHeight = 0;
    int FDefaultItemHeight = 0;
    bool FCustomItemHeight = false;
    int FHorzPos = 0;
    int FMaxWidth = 0;
    std::uint16_t FWidthGeneration = 1;
    int FScrollTime = 0;
    COLORREF FTextColor = CLR_DEFAULT;
    COLORREF FBkColor = CLR_DEFAULT;
    COLORREF FLineColor = CLR_DEFAULT;
    COLORREF FInsertMarkColor = CLR_DEFAULT;
    bool FRedraw = true;
    bool FFocused = false;
    bool FUnicode = false;
    bool FScrollBarsPosted = false;
    bool FDestroying = false;
    bool FDestroyed = false;

    // A press of a mouse button that has not yet turned into a click or a drag.
    struct TPress {
        bool Active = false;
        bool Right = false;
        POINT Point;
        HTREEITEM Item = nullptr;
        UINT Flags = 0;
        bool WasCaret = false;
    } FPress;
    HTREEITEM FEditPending = nullptr;

    std::string FSearch;
    DWORD FSearchTime = 0;

    HWND FEdit = nullptr;
    HTREEITEM FEditItem = nullptr;
    WNDPROC FEditDefProc = nullptr;
    bool FEnding = false;

    HWND FToolTip = nullptr;
    HWND FOwnToolTip = nullptr;
    HTREEITEM FTipItem = nullptr;
    std::string FTipText;
    std::u16string FTipWide;

    std::unique_ptr<TTreeViewAccessible> FAccessible;
    // Changes reported while redrawing is off, and whether some went unreported.
    int FAccReported = 0;
    bool FAccStructureDropped = false;
    bool FAccStatesDropped = false;
};
