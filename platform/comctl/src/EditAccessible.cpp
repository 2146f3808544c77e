// The edit window as a screen reader reads it: an editable text named by its text, read-only
// when the user may not change it.

#include "EditControl.h"

namespace {

class TEditAccessible final : public TWindowAccessible {
public:
    explicit TEditAccessible(HWND window) : TWindowAccessible(window, TAccRole::Edit) {}

    TAccStates State(TAccChildId child) const override {
        TAccStates s = TWindowAccessible::State(child);
        if (GetWindowLongPtr(Window(), GWL_STYLE) & ES_READONLY)
            s |= STATE_SYSTEM_READONLY;
        return s;
    }
};

} // namespace

LRESULT EditControl::OnGetObject(LONG object) {
    if (object != OBJID_CLIENT)
        return DefWindowProc(FHwnd, WM_GETOBJECT, 0, object);
    if (!FAccessible)
        FAccessible = std::make_unique<TEditAccessible>(FHwnd);
    return reinterpret_cast<LRESULT>(FAccessible.get());
}
