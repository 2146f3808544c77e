// The window table: handles, their slots and generations, and the class registry.
//
// A handle is a number, never a pointer. Its low bits select a slot of the table and its high
// bits carry the slot's generation at the time the window was created; destroying a window bumps
// the generation, so the old handle no longer matches and every call made with it fails quietly.

#include "KernelState.h"

#include <algorithm>
#include <cctype>

namespace kernel::detail {

namespace {

// Handles stay within 31 bits, so that code which keeps a handle in a 32-bit field (as the
// window system allows) gets it back intact. The low 16 bits select the slot, offset so that no
// handle equals 0 or a special insert-after value (1, -1, -2); the next 15 bits hold the
// generation.
constexpr std::uintptr_t SlotBias = 16;
constexpr unsigned SlotBits = 16;
constexpr std::uintptr_t SlotMask = (std::uintptr_t{1} << SlotBits) - 1;
constexpr std::uint32_t MaxSlots = SlotMask + 1 - SlotBias;
constexpr std::uint32_t GenerationMask = 0x7FFF;

HWND MakeHandle(std::uint32_t slot, std::uint32_t generation) {
    const std::uintptr_t value = (std::uintptr_t{generation} << SlotBits) | (slot + SlotBias);
    return reinterpret_cast<HWND>(value);
}

} // namespace

KernelState& State() {
    static KernelState state;
    return state;
}

Window* Find(HWND hwnd) {
    const auto value = reinterpret_cast<std::uintptr_t>(hwnd);
    if ((value & SlotMask) < SlotBias) {
        return nullptr;
    }
    const std::uintptr_t slot = (value & SlotMask) - SlotBias;
    const std::uintptr_t generation = value >> SlotBits;
    auto& slots = State().slots;
    if (slot >= slots.size() || slots[slot].generation != generation || !slots[slot].window) {
        return nullptr;
    }
    return slots[slot].window.get();
}

HWND AllocateWindow(std::unique_ptr<Window> window) {
    auto& s = State();
    std::uint32_t slot = 0;
    // Free slots are reused oldest first, so a slot's generation moves on as slowly as possible.
    if (!s.freeSlots.empty()) {
        slot = s.freeSlots.front();
        s.freeSlots.pop_front();
    } else if (s.slots.size() >= MaxSlots) {
        return nullptr;
    } else {
        slot = static_cast<std::uint32_t>(s.slots.size());
        s.slots.emplace_back();
    }
    const HWND hwnd = MakeHandle(slot, s.slots[slot].generation);
    window->handle = hwnd;
    s.slots[slot].window = std::move(window);
    return hwnd;
}

void FreeWindow(HWND hwnd) {
    if (!Find(hwnd)) {
        return;
    }
    auto& s = State();
    const auto slot =
        static_cast<std::uint32_t>((reinterpret_cast<std::uintptr_t>(hwnd) & SlotMask) - SlotBias);
    s.slots[slot].window.reset();
    s.slots[slot].generation = (s.slots[slot].generation + 1) & GenerationMask;
    if (s.slots[slot].generation == 0) {
        s.slots[slot].generation = 1;
    }
    s.freeSlots.push_back(slot);
}

HWND TopLevelOf(HWND hwnd) {
    Window* w = Find(hwnd);
    while (w && w->parent) {
        hwnd = w->parent;
        w = Find(hwnd);
    }
    return w ? hwnd : nullptr;
}

bool IsShowing(HWND hwnd) {
    for (Window* w = Find(hwnd); w; w = Find(w->parent)) {
        if (!(w->style & WS_VISIBLE)) {
            return false;
        }
        if (!w->parent) {
            return true;
        }
    }
    return false;
}

} // namespace kernel::detail

using namespace kernel::detail;

namespace {

std::string Lower(const char* name) {
    std::string key = name ? name : "";
    std::transform(key.begin(), key.end(), key.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return key;
}

} // namespace

ATOM RegisterClass(const WNDCLASS* wc) {
    // Extra window bytes are for a few pointers; a class asking for more than a page of them is
    // a mistake, not a need.
    constexpr int MaxWindowExtra = 4096;
    if (!wc || !wc->lpszClassName || !*wc->lpszClassName || !wc->lpfnWndProc ||
        wc->cbWndExtra < 0 || wc->cbWndExtra > MaxWindowExtra) {
        return 0;
    }
    auto& classes = State().classes;
    const std::string key = Lower(wc->lpszClassName);
    if (classes.count(key)) {
        return 0;
    }
    auto entry = std::make_shared<ClassEntry>();
    entry->name = wc->lpszClassName;
    entry->menuName = wc->lpszMenuName ? wc->lpszMenuName : "";
    entry->wc = *wc;
    entry->wc.lpszClassName = entry->name.c_str();
    entry->wc.lpszMenuName = wc->lpszMenuName ? entry->menuName.c_str() : nullptr;
    classes.emplace(key, std::move(entry));
    // Class atoms come from the range the window system uses for them, one per registration.
    static ATOM nextAtom = 0xC000;
    return nextAtom == 0xFFFF ? nextAtom : nextAtom++;
}

BOOL UnregisterClass(const char* className, HINSTANCE instance) {
    return State().classes.erase(Lower(className)) ? TRUE : FALSE;
}

BOOL GetClassInfo(HINSTANCE instance, const char* className, WNDCLASS* wc) {
    auto& classes = State().classes;
    const auto it = classes.find(Lower(className));
    if (it == classes.end()) {
        return FALSE;
    }
    if (wc) {
        *wc = it->second->wc;
    }
    return TRUE;
}

int GetClassName(HWND hwnd, char* buffer, int size) {
    Window* w = Find(hwnd);
    if (!w || !buffer || size <= 0) {
        return 0;
    }
    const int n = std::min<int>(size - 1, static_cast<int>(w->cls->name.size()));
    std::copy_n(w->cls->name.data(), n, buffer);
    buffer[n] = '\0';
    return n;
}
