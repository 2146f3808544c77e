// The tree-view control against QTreeWidget on the same work: a million items (100,000 parents
// with 9 children each) inserted, all expanded, scrolled to the middle, a page hit-tested and
// painted, and everything deleted. Prints one row per operation with both times and their ratio.

#include "BenchCommon.h"

#include <comctl/CommCtrl.h>
#include <comctl/TreeView.h>
#include <win/Kernel.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTreeWidget>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace bench;

// Both runs size their control to this, so they work on the same page. The hit-test step across is
// kWidth / kHitColumns = 100 pixels, giving x = 0, 100, ... 700; a width that 8 does not divide
// would add a column.
constexpr int kWidth = 800;
constexpr int kHeight = 600;
// Points per row that the hit-test pass asks about.
constexpr int kHitColumns = 8;

// One printed row, times in milliseconds. Both runs reach it by its position in the vector main
// fills, so an index must mean the same operation in main, RunOurs and RunQt.
struct TResult {
    const char* Operation;
    double Ours = 0;
    double Qt = 0;
};

// The parent answers text requests from the item's data, as the component does.
LRESULT BenchParentProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NOTIFY) {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        if (header->code == TVN_GETDISPINFO) {
            auto* info = reinterpret_cast<NMTVDISPINFO*>(header);
            // The size check matters because a negative cchTextMax would become a huge count in
            // the cast. snprintf cuts the text to fit and terminates it; an lParam of 42 gives
            // "Item 42".
            if ((info->item.mask & TVIF_TEXT) && info->item.cchTextMax > 0)
                std::snprintf(info->item.pszText, static_cast<std::size_t>(info->item.cchTextMax),
                              "Item %ld", static_cast<long>(info->item.lParam));
        }
        // For notifications that ask permission, such as TVN_ITEMEXPANDING, 0 means go ahead.
        return 0;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

// The steps depend on their order: expanding needs the inserted parents, the scroll needs the
// expanded rows, and hit-testing and painting use the page scrolled to. Messages are pumped inside
// the timed parts, so work left in the queue counts too.
void RunOurs(std::vector<TResult>& results) {
    InitCommonControls();
    WNDCLASS wc;
    wc.lpfnWndProc = &BenchParentProc;
    wc.lpszClassName = "TreeBenchParent";
    RegisterClass(&wc);
    HWND parent = CreateWindowEx(0, "TreeBenchParent", "bench", WS_OVERLAPPED | WS_VISIBLE, 0, 0,
                                 kWidth, kHeight, nullptr, nullptr, nullptr, nullptr);
    HWND tree = CreateWindowEx(
        0, WC_TREEVIEW, "", WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT,
        0, 0, kWidth, kHeight, parent, nullptr, nullptr, nullptr);
    std::vector<HTREEITEM> parents(kParents);
    results[0].Ours = TimeMs([&] {
        TVINSERTSTRUCT ins;
        ins.hInsertAfter = TVI_LAST;
        ins.item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
        // No text is stored with the item; the control asks BenchParentProc for it when needed,
        // which is why lParam must identify the item.
        ins.item.pszText = LPSTR_TEXTCALLBACK;
        ins.item.iImage = ins.item.iSelectedImage = I_IMAGECALLBACK;
        long id = 0;
        for (int p = 0; p < kParents; ++p) {
            ins.hParent = TVI_ROOT;
            // Ids run in tree order: with 9 children, parent p gets 10p and its children 10p + 1
            // to 10p + 9. RunQt numbers its items the same way.
            ins.item.lParam = id++;
            parents[p] = TreeView_InsertItem(tree, &ins);
            ins.hParent = parents[p];
            for (int c = 0; c < kChildren; ++c) {
                ins.item.lParam = id++;
                TreeView_InsertItem(tree, &ins);
            }
        }
        kernel::PumpMessages();
    });
    results[1].Ours = TimeMs([&] {
        for (HTREEITEM p : parents)
            TreeView_Expand(tree, p, TVE_EXPAND);
        kernel::PumpMessages();
    });
    results[2].Ours = TimeMs([&] {
        // Brings the parent to the top row without selecting it. With 100,000 expanded parents of
        // 9 children, this is parent 50,000, with 500,000 rows above it.
        TreeView_Select(tree, parents[kParents / 2], TVGN_FIRSTVISIBLE);
        kernel::PumpMessages();
    });
    int itemHeight = static_cast<int>(SendMessage(tree, TVM_GETITEMHEIGHT, 0, 0));
    int hits = 0;
    results[3].Ours = MedianMs([&] {
        // Starting half a row down keeps the points away from row borders: a height of 16 gives y
        // = 8, 24, 40 and so on.
        for (int y = itemHeight / 2; y < kHeight; y += itemHeight)
            for (int x = 0; x < kWidth; x += kWidth / kHitColumns) {
                TVHITTESTINFO info;
                info.pt = {x, y};
                hits += TreeView_HitTest(tree, &info) != nullptr;
            }
    });
    results[4].Ours = MedianMs([&] {
        // UpdateWindow paints only what is marked invalid, so the whole window is marked anew each
        // time. It paints before returning, which keeps the work inside the timing without a pump.
        InvalidateRect(tree, nullptr, TRUE);
        UpdateWindow(tree);
    });
    results[5].Ours = TimeMs([&] {
        TreeView_DeleteAllItems(tree);
        kernel::PumpMessages();
    });
    // hits adds up over all repeats, so only zero is telling: it means no point ever met an item.
    if (SendMessage(tree, TVM_GETCOUNT, 0, 0) != 0 || hits == 0)
        std::fprintf(stderr, "unexpected state after our run\n");
    DestroyWindow(parent);
}

// Mirrors RunOurs step by step, but each item's text is built and stored on insertion, so that
// cost lands in the insert row.
void RunQt(std::vector<TResult>& results) {
    QTreeWidget tree;
    tree.setHeaderHidden(true);
    tree.resize(kWidth, kHeight);
    tree.show();
    // Handles the events from showing the widget now, so they do not count towards the insert
    // time.
    QApplication::processEvents();
    std::vector<QTreeWidgetItem*> parents(kParents);
    results[0].Qt = TimeMs([&] {
        long id = 0;
        for (int p = 0; p < kParents; ++p) {
            auto* item = new QTreeWidgetItem(&tree);
            item->setText(0, QStringLiteral("Item %1").arg(id++));
            parents[p] = item;
            for (int c = 0; c < kChildren; ++c)
                (new QTreeWidgetItem(item))->setText(0, QStringLiteral("Item %1").arg(id++));
        }
        QApplication::processEvents();
    });
    results[1].Qt = TimeMs([&] {
        tree.expandAll();
        QApplication::processEvents();
    });
    results[2].Qt = TimeMs([&] {
        tree.scrollToItem(parents[kParents / 2], QAbstractItemView::PositionAtTop);
        QApplication::processEvents();
    });
    // Taken after the scroll, while the middle parent is in view. The rectangle of an item that is
    // not visible has height 0, and std::max then keeps the loop below moving by 1 pixel.
    int itemHeight = tree.visualItemRect(parents[kParents / 2]).height();
    int hits = 0;
    results[3].Qt = MedianMs([&] {
        for (int y = itemHeight / 2; y < kHeight; y += std::max(1, itemHeight))
            for (int x = 0; x < kWidth; x += kWidth / kHitColumns)
                hits += tree.itemAt(x, y) != nullptr;
    });
    QImage image(kWidth, kHeight, QImage::Format_ARGB32);
    results[4].Qt = MedianMs([&] {
        QPainter painter(&image);
        tree.viewport()->render(&painter);
    });
    // clear() deletes the items, so the pointers in parents must not be used after this.
    results[5].Qt = TimeMs([&] {
        tree.clear();
        QApplication::processEvents();
    });
    if (hits == 0)
        std::fprintf(stderr, "unexpected state after the Qt run\n");
}

} // namespace

int main(int argc, char** argv) {
    // Has to come before QApplication is constructed, which picks the platform plugin. A value
    // already in the environment wins.
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    std::vector<TResult> results = {
        {"insert 1,000,000 items"}, {"expand all"},
        {"scroll to the middle"},   {"hit-test a page (median)"},
        {"paint a page (median)"},  {"delete everything"},
    };
    RunOurs(results);
    RunQt(results);
    std::printf("%-24s %12s %16s %8s\n", "operation", "ours ms", "QTreeWidget ms", "ratio");
    // A Qt time of 0 prints a ratio of 0 instead of dividing by it; 50 ms against 200 ms prints
    // 0.250.
    for (const TResult& r : results)
        std::printf("%-24s %12.3f %16.3f %8.3f\n", r.Operation, r.Ours, r.Qt,
                    r.Qt > 0 ? r.Ours / r.Qt : 0.0);
    std::printf("(ratio = ours / QTreeWidget; below 1 means ours is faster)\n");
    return 0;
}
