/*
 * Turns a bound method into a plain WNDPROC. Each slot has an InstanceProc compiled for its own
 * index, so the function address alone tells which method to call. MakeObjectInstance fills the
 * first free slot, and FreeObjectInstance empties it for reuse.
 */
#include <vcl/ObjectInstance.h>

#include <base/Exceptions.h>

#include <array>
#include <utility>

namespace {

std::array<TWndMethod, MaxObjectInstances>& Slots() {
    static std::array<TWndMethod, MaxObjectInstances> slots;
    return slots;
}

template <int Index> LRESULT InstanceProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // The method may free its own instance, so it runs from a copy.
    const TWndMethod method = Slots()[Index];
    // A window may still send messages through a procedure whose slot was emptied; they get the
    // default handling.
    if (!method)
        return DefWindowProc(hwnd, msg, wParam, lParam);
    TMessage message{msg, wParam, lParam, 0};
    method(message);
    return message.Result;
}

template <int... Index>
constexpr std::array<WNDPROC, sizeof...(Index)> MakeProcs(std::integer_sequence<int, Index...>) {
    return {&InstanceProc<Index>...};
}

constexpr std::array<WNDPROC, MaxObjectInstances> Procs =
    MakeProcs(std::make_integer_sequence<int, MaxObjectInstances>{});

} // namespace

WNDPROC MakeObjectInstance(TWndMethod Method) {
    if (!Method)
        throw EInvalidOperation("A window procedure instance needs a method");
    auto& slots = Slots();
    for (int i = 0; i < MaxObjectInstances; ++i) {
        if (!slots[i]) {
            slots[i] = std::move(Method);
            return Procs[i];
        }
    }
    throw EOutOfResources("Too many window procedure instances");
}

void FreeObjectInstance(WNDPROC ObjectInstance) {
    for (int i = 0; i < MaxObjectInstances; ++i) {
        // Procs and slots share their index, so the address in Procs[3] empties slot 3; an unknown
        // address changes nothing.
        if (Procs[i] == ObjectInstance) {
            Slots()[i] = nullptr;
            return;
        }
    }
}
