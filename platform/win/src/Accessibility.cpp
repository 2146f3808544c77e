#include <win/Accessibility.h>

#include <win/WinUser.h>

#include <list>

struct TWinEventHook {
    WINEVENTPROC Proc;
};

namespace {

// A list, so that a hook set or removed while an event is being told leaves the others in place.
std::list<TWinEventHook>& Hooks() {
    static std::list<TWinEventHook> hooks;
    return hooks;
}

void Tell(const TWinEvent& event) {
    auto& hooks = Hooks();
    for (auto it = hooks.begin(); it != hooks.end();) {
        // The proc is copied: a hook may unhook itself while it runs.
        const WINEVENTPROC proc = it->Proc;
        ++it;
        proc(event);
    }
}

} // namespace

HWINEVENTHOOK SetWinEventHook(WINEVENTPROC proc) {
    if (!proc)
        return nullptr;
    return &Hooks().emplace_back(TWinEventHook{std::move(proc)});
}

BOOL UnhookWinEvent(HWINEVENTHOOK hook) {
    auto& hooks = Hooks();
    for (auto it = hooks.begin(); it != hooks.end(); ++it) {
        if (&*it == hook) {
            hooks.erase(it);
            return TRUE;
        }
    }
    return FALSE;
}

bool IsWinEventHookInstalled() {
    return !Hooks().empty();
}

void NotifyWinEvent(DWORD event, HWND hwnd, LONG idObject, TAccChildId idChild) {
    if (Hooks().empty())
        return;
    Tell(TWinEvent{event, hwnd, idObject, idChild, 0});
}

void NotifyStateChange(HWND hwnd, TAccChildId child, TAccStates changed) {
    if (Hooks().empty() || changed == 0)
        return;
    Tell(TWinEvent{EVENT_OBJECT_STATECHANGE, hwnd, OBJID_CLIENT, child, changed});
}

TAccessibleObject* AccessibleObjectOf(HWND hwnd) {
    if (!IsWindow(hwnd))
        return nullptr;
    return reinterpret_cast<TAccessibleObject*>(SendMessage(hwnd, WM_GETOBJECT, 0, OBJID_CLIENT));
}
