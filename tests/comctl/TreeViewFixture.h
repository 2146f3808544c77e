/*
 * Runs one tree view under a recording parent, so a test can inject input and then compare what
 * the tree told the parent with what the tree now holds. SetUp resets the kernel and makes both
 * windows; the static Current links the window procedure to the running test, where each
 * notification is copied to Spy before Answer is asked for a result. A test that wants other
 * styles calls CreateTree first and BuildSample after it, because recreating the tree kills the
 * old item handles.
 */
#pragma once
// A parent window whose procedure records every WM_NOTIFY of a tree-view child in order, with
// the contents the tests look at, and may answer through a hook. Tests drive the tree only with
// messages and the kernel's input injection.

#include <comctl/CommCtrl.h>
#include <comctl/TreeView.h>
#include <gfx/Gdi.h>
#include <gfx/SysColors.h>
#include <win/Kernel.h>

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>
#include <vector>

// A flat copy, because the notification structure is only valid while WM_NOTIFY is being handled.
// Fields that do not apply to Code keep their defaults.
struct TNotice {
    UINT Code = 0;
    // The action of a tree notification, but the item mask for label-edit and display-info ones.
    UINT Action = 0;
    HTREEITEM OldItem = nullptr;
    HTREEITEM NewItem = nullptr;
    LPARAM NewParam = 0;
    // Tells a null text pointer from an empty string; a cancelled label edit shows up as false.
    bool HasText = false;
    std::string Text;
    DWORD Stage = 0;
    HTREEITEM DrawItem = nullptr;
    int Level = 0;
};

class TTreeViewTest : public ::testing::Test {
protected:
    static constexpr int kTreeId = 7;
    static constexpr int kTreeWidth = 200;
    static constexpr int kTreeHeight = 160;

    void SetUp() override;
    void TearDown() override;

    HWND CreateTree(DWORD style);
    HTREEITEM Insert(HTREEITEM parent, const char* text, HTREEITEM after = TVI_LAST,
                     LPARAM param = 0);
    // Root "A" with children "A1", "A2" ("A1" has child "A1a"), root "B" with "B1", root "C".
    void BuildSample();

    LRESULT Send(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0) {
        return SendMessage(Tree, msg, wParam, lParam);
    }
    HTREEITEM Next(HTREEITEM item, UINT relation) {
        return reinterpret_cast<HTREEITEM>(
            Send(TVM_GETNEXTITEM, relation, reinterpret_cast<LPARAM>(item)));
    }
    HTREEITEM Caret() { return Next(nullptr, TVGN_CARET); }
    bool Select(HTREEITEM item, UINT relation = TVGN_CARET) {
        return Send(TVM_SELECTITEM, relation, reinterpret_cast<LPARAM>(item)) != 0;
    }
    bool Expand(HTREEITEM item, UINT code) {
        return Send(TVM_EXPAND, code, reinterpret_cast<LPARAM>(item)) != 0;
    }
    UINT State(HTREEITEM item);
    std::string Text(HTREEITEM item);
    RECT ItemRect(HTREEITEM item, bool textOnly);
    POINT LabelPoint(HTREEITEM item);
    HTREEITEM HitTest(POINT pt, UINT* flags);
    // Children of a parent (nullptr: the root items) by text, in order.
    std::string ChildTexts(HTREEITEM parent);

    void Click(POINT pt, kernel::MouseButton button = kernel::MouseButton::Left);
    void Key(UINT key, kernel::Modifiers mods = {});
    void Type(const std::string& text);
    void Paint();
    COLORREF Pixel(int x, int y);

    // Notifications of the given codes only, in order.
    std::vector<TNotice> Notices(std::initializer_list<UINT> codes) const;
    std::vector<UINT> Codes(std::initializer_list<UINT> codes) const;

    HWND Parent = nullptr;
    HWND Tree = nullptr;
    // CreateTree and BuildSample empty it, so a test starts counting after its setup.
    std::vector<TNotice> Spy;
    // Answers a notification; unset means 0.
    std::function<LRESULT(NMHDR*)> Answer;

public:
    // The sample tree of BuildSample.
    HTREEITEM A = nullptr, A1 = nullptr, A1a = nullptr, A2 = nullptr, B = nullptr, B1 = nullptr,
              C = nullptr;

private:
    static LRESULT ParentProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    // A window procedure is a plain function without an object, so it finds the test here; while
    // this is null, messages get default handling.
    static inline TTreeViewTest* Current = nullptr;
};

inline constexpr const char* kTreeTestParentClass = "TreeViewTestParent";

inline LRESULT TTreeViewTest::ParentProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg != WM_NOTIFY || !Current)
        return DefWindowProc(hwnd, msg, wParam, lParam);
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    TNotice notice;
    notice.Code = header->code;
    switch (header->code) {
    case TVN_SELCHANGING:
    case TVN_SELCHANGED:
    case TVN_ITEMEXPANDING:
    case TVN_ITEMEXPANDED:
    case TVN_DELETEITEM:
    case TVN_BEGINDRAG:
    case TVN_BEGINRDRAG:
    case TVN_SINGLEEXPAND: {
        auto* nm = reinterpret_cast<NMTREEVIEW*>(header);
        notice.Action = nm->action;
        notice.OldItem = nm->itemOld.hItem;
        notice.NewItem = nm->itemNew.hItem;
        notice.NewParam = nm->itemNew.lParam;
        break;
    }
    case TVN_BEGINLABELEDIT:
    case TVN_ENDLABELEDIT:
    case TVN_GETDISPINFO: {
        auto* nm = reinterpret_cast<NMTVDISPINFO*>(header);
        notice.NewItem = nm->item.hItem;
        notice.Action = nm->item.mask;
        notice.HasText = nm->item.pszText != nullptr;
        // For TVN_GETDISPINFO the pointer is a buffer the parent is asked to fill, so its contents
        // are not read.
        if (notice.HasText && header->code != TVN_GETDISPINFO)
            notice.Text = nm->item.pszText;
        break;
    }
    case NM_CUSTOMDRAW: {
        auto* nm = reinterpret_cast<NMTVCUSTOMDRAW*>(header);
        notice.Stage = nm->nmcd.dwDrawStage;
        notice.DrawItem = reinterpret_cast<HTREEITEM>(nm->nmcd.dwItemSpec);
        notice.Level = nm->iLevel;
        break;
    }
    default:
        break;
    }
    // Recorded before the hook runs, so notifications that the hook itself causes come later in
    // Spy.
    Current->Spy.push_back(notice);
    return Current->Answer ? Current->Answer(header) : 0;
}

inline void TTreeViewTest::SetUp() {
    kernel::Reset();
    InitCommonControls();
    WNDCLASS wc;
    wc.lpfnWndProc = &ParentProc;
    wc.lpszClassName = kTreeTestParentClass;
    RegisterClass(&wc);
    Current = this;
    Parent = CreateWindowEx(0, kTreeTestParentClass, "parent", WS_OVERLAPPED | WS_VISIBLE, 0, 0,
                            320, 240, nullptr, nullptr, nullptr, nullptr);
    kernel::InputFocus(Parent, true);
    Tree = CreateTree(TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT);
}

inline void TTreeViewTest::TearDown() {
    // Dropped first: a hook may capture locals of the test body, which has returned by now, and
    // the reset may still cause notifications.
    Answer = nullptr;
    kernel::Reset();
    Current = nullptr;
}

inline HWND TTreeViewTest::CreateTree(DWORD style) {
    if (Tree)
        DestroyWindow(Tree);
    // Cleared after the old tree is destroyed, so its parting notifications do not count for the
    // new one.
    Spy.clear();
    Tree = CreateWindowEx(0, WC_TREEVIEW, "", WS_CHILD | WS_VISIBLE | style, 0, 0, kTreeWidth,
                          kTreeHeight, Parent, reinterpret_cast<HMENU>(kTreeId), nullptr, nullptr);
    return Tree;
}

inline HTREEITEM TTreeViewTest::Insert(HTREEITEM parent, const char* text, HTREEITEM after,
                                       LPARAM param) {
    TVINSERTSTRUCT ins;
    ins.hParent = parent;
    ins.hInsertAfter = after;
    ins.item.mask = TVIF_TEXT | TVIF_PARAM;
    ins.item.pszText = const_cast<char*>(text);
    ins.item.lParam = param;
    return TreeView_InsertItem(Tree, &ins);
}

// The parameters spell the path: A is 1, its child A2 is 12 and A1a is 111, so a notification's
// NewParam identifies the item. Nothing is expanded here.
inline void TTreeViewTest::BuildSample() {
    A = Insert(TVI_ROOT, "A", TVI_LAST, 1);
    A1 = Insert(A, "A1", TVI_LAST, 11);
    A1a = Insert(A1, "A1a", TVI_LAST, 111);
    A2 = Insert(A, "A2", TVI_LAST, 12);
    B = Insert(TVI_ROOT, "B", TVI_LAST, 2);
    B1 = Insert(B, "B1", TVI_LAST, 21);
    C = Insert(TVI_ROOT, "C", TVI_LAST, 3);
    Spy.clear();
}

inline UINT TTreeViewTest::State(HTREEITEM item) {
    TVITEMEX tv;
    tv.mask = TVIF_STATE;
    tv.hItem = item;
    tv.stateMask = 0xFFFF;
    Send(TVM_GETITEM, 0, reinterpret_cast<LPARAM>(&tv));
    return tv.state;
}

inline std::string TTreeViewTest::Text(HTREEITEM item) {
    char buffer[128] = {};
    TVITEMEX tv;
    tv.mask = TVIF_TEXT;
    tv.hItem = item;
    tv.pszText = buffer;
    tv.cchTextMax = sizeof(buffer);
    if (!Send(TVM_GETITEM, 0, reinterpret_cast<LPARAM>(&tv)))
        return "<none>";
    return buffer;
}

// Gives an empty rectangle when the tree has none for the item, as for one under a collapsed
// parent.
inline RECT TTreeViewTest::ItemRect(HTREEITEM item, bool textOnly) {
    RECT rc;
    if (!TreeView_GetItemRect(Tree, item, &rc, textOnly))
        return {};
    return rc;
}

// The middle of the label: 20 to 50 across and 16 to 32 down gives (35, 24). The item must be
// shown, since an empty rectangle would give (0, 0).
inline POINT TTreeViewTest::LabelPoint(HTREEITEM item) {
    RECT rc = ItemRect(item, true);
    return {(rc.Left + rc.Right) / 2, (rc.Top + rc.Bottom) / 2};
}

inline HTREEITEM TTreeViewTest::HitTest(POINT pt, UINT* flags) {
    TVHITTESTINFO info;
    info.pt = pt;
    HTREEITEM item = TreeView_HitTest(Tree, &info);
    if (flags)
        *flags = info.flags;
    return item;
}

// Joins with commas and no trailing one: the sample's A gives "A1,A2", and an item without
// children gives an empty string.
inline std::string TTreeViewTest::ChildTexts(HTREEITEM parent) {
    std::string out;
    for (HTREEITEM c = Next(parent, TVGN_CHILD); c; c = Next(c, TVGN_NEXT))
        out += (out.empty() ? "" : ",") + Text(c);
    return out;
}

// A click in the tree's client area. The tree sits at the parent's client origin, so the
// points are the same; time moves on afterwards so that clicks never pair into double clicks.
inline void TTreeViewTest::Click(POINT pt, kernel::MouseButton button) {
    kernel::InputMouseButton(Parent, pt, button, true, {});
    kernel::InputMouseButton(Parent, pt, button, false, {});
    kernel::AdvanceClock(GetDoubleClickTime() + 1);
}

inline void TTreeViewTest::Key(UINT key, kernel::Modifiers mods) {
    kernel::InputKey(key, true, mods);
    kernel::InputKey(key, false, mods);
}

// Letters and digits have virtual key codes equal to their upper-case ASCII codes, so 'b' goes out
// as key 'B' with the text "b". The cast to unsigned char is needed because toupper is undefined
// for negative values.
inline void TTreeViewTest::Type(const std::string& text) {
    for (char ch : text) {
        UINT key = static_cast<UINT>(std::toupper(static_cast<unsigned char>(ch)));
        kernel::InputKey(key, true, {}, std::string(1, ch));
        kernel::InputKey(key, false, {});
    }
}

inline void TTreeViewTest::Paint() {
    kernel::PumpMessages();
    UpdateWindow(Tree);
}

// Reads the tree's backing store, which shows only what has been painted, so call Paint first. The
// old bitmap is selected back before the DC is deleted.
inline COLORREF TTreeViewTest::Pixel(int x, int y) {
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, kernel::GetBackingStore(Tree));
    COLORREF color = GetPixel(dc, x, y);
    SelectObject(dc, old);
    DeleteDC(dc);
    return color;
}

// The result follows the order of Spy, not of codes; a code listed twice would give its notices
// twice.
inline std::vector<TNotice> TTreeViewTest::Notices(std::initializer_list<UINT> codes) const {
    std::vector<TNotice> out;
    for (const TNotice& n : Spy)
        for (UINT code : codes)
            if (n.Code == code)
                out.push_back(n);
    return out;
}

inline std::vector<UINT> TTreeViewTest::Codes(std::initializer_list<UINT> codes) const {
    std::vector<UINT> out;
    for (const TNotice& n : Notices(codes))
        out.push_back(n.Code);
    return out;
}
