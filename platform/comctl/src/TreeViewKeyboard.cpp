// Keyboard navigation and type-ahead search.

#include "TreeViewControl.h"

#include <base/CodePage.h>

#include <vector>

namespace {

// Characters typed within this time of each other extend the type-ahead string.
constexpr DWORD kSearchTimeout = 1000;

// The characters of a text in the ANSI code page, each as its bytes; `complete` turns false when
// the text ends inside a character (a character of several bytes arrives one byte at a time).
std::vector<std::string> CharactersOf(const std::string& text, bool& complete) {
    std::vector<std::string> characters;
    complete = true;
    ForEachAnsiChar(text, [&](std::string_view bytes, char32_t, bool valid) {
        characters.emplace_back(bytes);
        complete = valid;
    });
    return characters;
}

bool StartsWithIgnoringCase(const std::string& text, const std::string& upperPrefix) {
    return AnsiUpperCase(text).starts_with(upperPrefix);
}

bool KeyDown(int key) {
    return GetKeyState(key) < 0;
}

} // namespace

void TTreeView::MoveCaret(HTREEITEM item) {
    if (item)
        SelectCaret(item, TVC_BYKEYBOARD, false);
}

// Page Up goes to the first row on screen, or a page further up when the caret is there
// already; Page Down likewise with the last row that is fully on screen.
HTREEITEM TTreeView::PageTarget(bool down) {
    ValidateTop();
    if (!FTop)
        return nullptr;
    if (!FCaret || !FItems.IsShown(FCaret))
        return FTop;
    std::int64_t top = FItems.RowOf(FTop);
    std::int64_t caret = FItems.RowOf(FCaret);
    std::int64_t page = PageRows();
    std::int64_t last = FItems.RowCount() - 1;
    if (!down) {
        if (caret > top)
            return FTop;
        return FItems.ItemAtRow(std::max<std::int64_t>(0, caret - (page - 1)));
    }
    HTREEITEM bottom = FItems.ItemAtRow(std::min(top + page - 1, last));
    if (bottom && FItems.RowOf(bottom) + bottom->Integral > top + page && bottom != FTop)
        bottom = FItems.PrevShown(bottom);
    if (bottom && FItems.RowOf(bottom) > caret)
        return bottom;
    return FItems.ItemAtRow(std::min(caret + page - 1, last));
}

void TTreeView::OnKeyDown(UINT key) {
    NMTVKEYDOWN nm;
    nm.wVKey = static_cast<Word>(key);
    Notify(TVN_KEYDOWN, &nm.hdr);
    bool ctrl = KeyDown(VK_CONTROL);
    HTREEITEM caret = FCaret && Live(FCaret) ? FCaret : nullptr;
    HTREEITEM first = FItems.Root()->FirstChild;
    switch (key) {
    case VK_UP:
        if (ctrl)
            OnVScroll(SB_LINEUP, 0);
        else
            MoveCaret(caret ? FItems.PrevShown(caret) : first);
        break;
    case VK_DOWN:
        if (ctrl)
            OnVScroll(SB_LINEDOWN, 0);
        else
            MoveCaret(caret ? FItems.NextShown(caret) : first);
        break;
    case VK_HOME:
        if (ctrl)
            OnVScroll(SB_TOP, 0);
        else
            MoveCaret(first);
        break;
    case VK_END:
        if (ctrl)
            OnVScroll(SB_BOTTOM, 0);
        else
            MoveCaret(FItems.LastShown());
        break;
    case VK_PRIOR:
        if (ctrl)
            OnVScroll(SB_PAGEUP, 0);
        else
            MoveCaret(PageTarget(false));
        break;
    case VK_NEXT:
        if (ctrl)
            OnVScroll(SB_PAGEDOWN, 0);
        else
            MoveCaret(PageTarget(true));
        break;
    case VK_LEFT:
        if (ctrl)
            OnHScroll(SB_LINELEFT, 0);
        else if (caret && TTreeItemStore::IsExpanded(caret) && caret->FirstChild)
            Expand(caret, TVE_COLLAPSE, true);
        else if (caret && caret->Parent != FItems.Root())
            MoveCaret(caret->Parent);
        break;
    case VK_RIGHT:
        if (ctrl)
            OnHScroll(SB_LINERIGHT, 0);
        else if (caret && !TTreeItemStore::IsExpanded(caret))
            Expand(caret, TVE_EXPAND, true);
        else if (caret && caret->FirstChild)
            MoveCaret(caret->FirstChild);
        break;
    case VK_ADD:
        if (caret)
            Expand(caret, TVE_EXPAND, true);
        break;
    case VK_SUBTRACT:
        if (caret)
            Expand(caret, TVE_COLLAPSE, true);
        break;
    case VK_MULTIPLY:
        if (caret)
            ExpandAll(caret);
        break;
    case VK_BACK:
        if (caret && caret->Parent != FItems.Root())
            MoveCaret(caret->Parent);
        break;
    case VK_SPACE:
        if (caret && (FStyle & TVS_CHECKBOXES))
            ToggleCheckBox(caret);
        break;
    case VK_RETURN: {
        NMHDR hdr;
        Notify(NM_RETURN, &hdr);
        break;
    }
    default:
        break;
    }
}

bool TTreeView::SearchActive() const {
    return !FSearch.empty() && GetTickCount() - FSearchTime < kSearchTimeout;
}

// The first shown item from `start` on, wrapping at the end, whose text begins with the prefix
// (ignoring the case of the code page's characters).
HTREEITEM TTreeView::FindByPrefix(HTREEITEM start, const std::string& prefix) {
    const std::string upperPrefix = AnsiUpperCase(prefix);
    HTREEITEM item = start;
    do {
        if (StartsWithIgnoringCase(ItemText(item), upperPrefix))
            return item;
        item = FItems.NextShown(item);
        if (!item)
            item = FItems.Root()->FirstChild;
    } while (item && item != start);
    return nullptr;
}

// Type-ahead: characters typed in quick succession form a prefix that is looked for from the
// caret on; a repeated single letter steps through the items that begin with it. Letters are
// characters of the code page, which in UTF-8 arrive as several WM_CHAR bytes each.
void TTreeView::OnChar(char ch) {
    if (static_cast<unsigned char>(ch) < 0x20)
        return;
    if (!SearchActive())
        FSearch.clear();
    FSearch += ch;
    FSearchTime = GetTickCount();
    bool complete = true;
    const std::vector<std::string> characters = CharactersOf(FSearch, complete);
    HTREEITEM first = FItems.Root()->FirstChild;
    if (!first || !complete)
        return;
    bool repeated = true;
    for (const std::string& character : characters)
        repeated = repeated && character == characters.front();
    std::string prefix = repeated ? characters.front() : FSearch;
    HTREEITEM start = FCaret && Live(FCaret) && FItems.IsShown(FCaret) ? FCaret : first;
    if (FCaret && (repeated || characters.size() == 1)) {
        start = FItems.NextShown(start);
        if (!start)
            start = first;
    }
    HTREEITEM found = FindByPrefix(start, prefix);
    if (found)
        MoveCaret(found);
    else
        MessageBeep(MB_OK);
}
