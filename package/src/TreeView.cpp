#include <mkTreeView/TreeView.h>

#include <vcl/PropInfo.h>

#include <mutex>

namespace {

// Members of TTreeOptions, in ordinal order, as form files name them.
const std::vector<String> OptionNames{"moAutoExpand",     "moAutoEraseBackground", "moAutoScroll",
                                      "moCheckSupport",   "moHideSelection",       "moHotTrack",
                                      "moLevelSelection", "moMultiSelect",         "moNoScroll",
                                      "moReadOnly",       "moRightClickSelect",    "moRowSelect",
                                      "moShowButtons",    "moShowLines",           "moShowRoot",
                                      "moToolTips",       "moVerifyData"};

// Indent, item height and scroll time live in the window; a tree that has none yet has nothing
// of its own to store for them (and asking would make a window).
bool HasWindow(TCustommkTreeView* Tree) {
    return Tree->HandleAllocated();
}

} // namespace

void RegisterTreeViewClasses() {
    static std::once_flag once;
    std::call_once(once, [] {
        RegisterPlatformClasses();
        // The collection is described (it has no properties of its own; its nodes go into the
        // form file as the binary property "Data"), so that a form designer knows the declared
        // type of every Items property, and of any property of a class derived from it.
        RegisterPersistentClass<TmkTreeViewNodes>("TmkTreeViewNodes");
        using T = TCustommkTreeView;
        RegisterPersistentClass<T, TWinControl>("TCustommkTreeView")
            .Enum("BorderStyle", {"bsNone", "bsSingle"}, &T::GetBorderStyle, &T::SetBorderStyle,
                  bsSingle)
            .Int("ChangeDelay", &T::GetChangeDelay, &T::SetChangeDelay, 0)
            .Ident("DropSelectedColor", &T::GetDropSelectedColor, &T::SetDropSelectedColor,
                   clBtnFace)
            .Ident("SelectedColor", &T::GetSelectedColor, &T::SetSelectedColor, clHighlight)
            .Ident("UnfocusedSelectedColor", &T::GetUnfocusedSelectedColor,
                   &T::SetUnfocusedSelectedColor, clBtnFace)
            .Enum("DragMode", {"dmManual", "dmAutomatic"}, &T::GetDragMode, &T::SetDragMode,
                  dmManual)
            .Int("Indent", &T::GetIndent, &T::SetIndent, std::nullopt)
            .StoredIf(HasWindow)
            .Ident("MarkColor", &T::GetMarkColor, &T::SetMarkColor, clBtnFace)
            .Object("Items", &T::GetItems)
            .Int("ItemHeight", &T::GetItemHeight, &T::SetItemHeight, std::nullopt)
            .StoredIf(HasWindow)
            .Set("Options", OptionNames, &T::GetOptions, &T::SetOptions, T::DefaultOptions.Mask())
            .Int("ScrollDelayTime", &T::GetScrollDelayTime, &T::SetScrollDelayTime, 300)
            .StoredIf(HasWindow)
            .Enum("SortType", {"stNone", "stData", "stText", "stBoth"}, &T::GetSortType,
                  &T::SetSortType, stNone);
        RegisterClass(&RegisterPersistentClass<TmkTreeView, T>("TmkTreeView")
                           .Creates([](TComponent* Owner) { return new TmkTreeView(Owner); })
                           .Info());
    });
}

namespace {
const bool Registered = [] {
    RegisterTreeViewClasses();
    return true;
}();
} // namespace
