#include <mkTreeView/TreeNodeList.h>

#include <utility>

namespace {

// The classic partition sort over [L, R]. The pivot is taken by value before each pass, so
// the swaps of the pass do not move it; the order equal entries end in is part of the
// observable behaviour (child order, absolute indexes) and must stay exactly this one.
void QuickSort(TmkTreeViewNode** List, Integer L, Integer R, TTVSortProc Compare, LPARAM Data) {
    Integer I;
    do {
        I = L;
        Integer J = R;
        TmkTreeViewNode* const pivot = List[(L + R) / 2];
        const auto key = reinterpret_cast<LPARAM>(pivot);
        do {
            // With a consistent comparison the scans stop at the pivot at the latest; the bounds
            // only keep a routine that never answers 0 for equal nodes inside the list.
            while (I < R && Compare(reinterpret_cast<LPARAM>(List[I]), key, Data) < 0)
                ++I;
            while (J > L && Compare(reinterpret_cast<LPARAM>(List[J]), key, Data) > 0)
                --J;
            if (I <= J) {
                std::swap(List[I], List[J]);
                ++I;
                --J;
            }
        } while (I <= J);
        if (L < J)
            QuickSort(List, L, J, Compare, Data);
        L = I;
    } while (I < R);
}

} // namespace

void TmkTreeNodeList::Sort(TTVSortProc Compare, Integer Data) {
    CloseGaps();
    if (FCount > 0 && Compare != nullptr) {
        QuickSort(FList.get() + FFirst, 0, FCount - 1, Compare, Data);
        Moved(FFirst, FFirst + FCount);
    }
}
