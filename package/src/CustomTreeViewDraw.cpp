// Custom drawing: per-node fonts and colours, the selection colours of the control and the
// four drawing events, answered to the native control's NM_CUSTOMDRAW at each stage.

#include <mkTreeView/CustomTreeView.h>

#include "CustomTreeViewDoor.h"

#include <comctl/TreeView.h>
#include <gfx/Font.h>
#include <gfx/SysColors.h>

namespace {

// Each flag is tested on its own, so a selected row with the focus yields both nsSelected and
// nsFocused; bits outside the table are dropped.
TNodeStates StatesOf(UINT ItemState) {
    const struct {
        UINT Flag;
        TNodeState State;
    } map[] = {
        {CDIS_SELECTED, nsSelected},
        {CDIS_GRAYED, nsGrayed},
        {CDIS_DISABLED, nsDisabled},
        {CDIS_FOCUS, nsFocused},
        {CDIS_HOT, nsHot},
        {CDIS_MARKED, nsMarked},
        {CDIS_INDETERMINATE, nsIndeterminate},
    };
    TNodeStates result;
    for (const auto& m : map)
        if ((ItemState & m.Flag) != 0)
            result.Include(m.State);
    return result;
}

const TRect& RectOf(const RECT& R) {
    return R;
}

} // namespace

LRESULT TCustommkTreeViewDoor::NotifyCustomDraw(TCustommkTreeView& Self, NMTVCUSTOMDRAW& Draw) {
    switch (Draw.nmcd.dwDrawStage) {
    case CDDS_PREPAINT:
        // A bulk selection change paints once when it ends, not row by row on the way.
        if (Self.FItems->GetSelectionUpdating())
            return CDRF_SKIPDEFAULT;
        if (Self.OnBeforeCustomDraw)
            Self.OnBeforeCustomDraw(&Self);
        return CDRF_NOTIFYITEMDRAW | CDRF_NOTIFYPOSTPAINT | CDRF_NOTIFYPOSTERASE |
               CDRF_NOTIFYITEMERASE;
    case CDDS_ITEMPREPAINT: {
        auto* node = reinterpret_cast<TmkTreeViewNode*>(Draw.nmcd.lItemlParam);
        if (node == nullptr)
            return CDRF_DODEFAULT;
        TNodeStates states = StatesOf(Draw.nmcd.uItemState);
        const TCheckState check = node->GetCheckState();
        if (check == mksChecked || check == mksCheckedGrayed)
            states.Include(nsChecked);
        bool defaultDraw = false;
        if (Self.OnBeforeCustomDrawItem)
            Self.OnBeforeCustomDrawItem(&Self, node, RectOf(Draw.nmcd.rc), states, defaultDraw);
        if (defaultDraw)
            return CDRF_SKIPDEFAULT;

        const bool selected = node->GetSelected();
        TColor background;
        if (selected && Self.Dragging())
            background =
                node == Self.GetDropTarget() ? Self.FDropSelectedColor : Self.FSelectedColor;
        else if (selected && !Self.Focused())
            background = Self.FUnfocusedSelectedColor;
        else if (selected && node->GetParentColor() && Draw.clrTextBk == ColorToRGB(clWindow))
            background = Self.GetColor();
        else if (selected)
            background = Self.FSelectedColor;
        else if (node->GetDropTarget())
            background = Self.FSelectedColor;
        else if (node->GetParentColor())
            background = Self.GetColor();
        else
            background = node->GetColor();
        Draw.clrTextBk = ColorToRGB(background);

        LRESULT result = CDRF_NOTIFYPOSTPAINT;
        if (!node->GetParentFont()) {
            TFont* font = node->GetFont();
            HGDIOBJ replaced = SelectObject(Draw.nmcd.hdc, font->GetHandle());
            // Only the control's own font is worth keeping: another node's font may go first.
            if (Self.FSavedFont == nullptr)
                Self.FSavedFont = static_cast<HFONT>(replaced);
            if (!selected)
                Draw.clrText = ColorToRGB(font->GetColor());
            result |= CDRF_NEWFONT;
        } else if (Self.FSavedFont != nullptr) {
            SelectObject(Draw.nmcd.hdc, Self.FSavedFont);
            Self.FSavedFont = nullptr;
            result |= CDRF_NEWFONT;
        }
        return result;
    }
    case CDDS_ITEMPOSTPAINT:
        if (Self.OnCustomDrawItem)
            Self.OnCustomDrawItem(&Self, reinterpret_cast<TmkTreeViewNode*>(Draw.nmcd.lItemlParam),
                                  RectOf(Draw.nmcd.rc), StatesOf(Draw.nmcd.uItemState));
        return CDRF_DODEFAULT;
    case CDDS_POSTPAINT:
        if (Self.OnCustomDraw)
            Self.OnCustomDraw(&Self);
        if (Self.FSavedFont != nullptr) {
            SelectObject(Draw.nmcd.hdc, Self.FSavedFont);
            Self.FSavedFont = nullptr;
        }
        return CDRF_DODEFAULT;
    case CDDS_ITEMPREERASE:
        return CDRF_NOTIFYPOSTERASE;
    default:
        return CDRF_DODEFAULT;
    }
}
