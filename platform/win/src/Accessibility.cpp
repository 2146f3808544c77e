/*
 * Keeps one list of event hooks for the whole process and calls them directly, in the order they
 * were set, before the notifying call returns. Both notifiers build an event and hand it to Tell,
 * doing nothing while no hook is set. Accessible objects are not stored here; the window is asked
 * for its own by message.
 */
#include <win/Accessibility.h>

#include <win/WinUser.h>

#include <list>
#include <vector>

struct TWinEventHook {
    WINEVENTPROC Proc;
};

namespace {

// A list, so that the handle of a hook stays valid while others come and go.
std::list<TWinEventHook>& Hooks() {
    static std::list<TWinEventHook> hooks;
    return hooks;
}

// The hooks are copied before any runs: a hook may set or remove hooks, itself included.
void Tell(const TWinEvent& event) {
    auto& hooks = Hooks();
    if (hooks.size() == 1) {
        // Copied first, since the hook may unhook itself and so destroy its list node while
        // running.
        const WINEVENTPROC proc = hooks.front().Proc;
        proc(event);
        return;
    }
    std::vector<WINEVENTPROC> procs;
    procs.reserve(hooks.size());
    for (const TWinEventHook& hook : hooks)
        procs.push_back(hook.Proc);
    // A hook removed during this loop still gets this event; one added waits for the next.
    for (const WINEVENTPROC& proc : procs)
        proc(event);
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
        // The handle is the node's address, so null matches nothing and gives FALSE.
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
    // DefWindowProc answers 0 here, which becomes a null pointer.
    return reinterpret_cast<TAccessibleObject*>(SendMessage(hwnd, WM_GETOBJECT, 0, OBJID_CLIENT));
}
