/*
 * Puts a procedure in front of a tool window's own, which sends mouse messages to the window's
 * tool tips as TTM_RELAYEVENT and then passes them on to the procedure it replaced. A map shared
 * by all windows keeps that earlier procedure and the tips to notify. Each hook call adds one
 * entry for a tip and each unhook removes one, so the calls must pair up.
 */
#include "ToolTipHook.h"

#include <comctl/ToolTips.h>

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace {

struct Hook {
    WNDPROC Previous = nullptr;
    std::vector<HWND> ToolTips; // one entry per tool that asked for the hook
};

std::unordered_map<HWND, Hook>& Hooks() {
    static std::unordered_map<HWND, Hook> hooks;
    return hooks;
}

bool IsRelayed(UINT msg) {
    return (msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST) || msg == WM_MOUSELEAVE;
}

LRESULT ToolWindowHookProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto found = Hooks().find(hwnd);
    if (found == Hooks().end()) {
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
    // Copies: a tool tip may add or remove hooks while it handles the relayed message.
    const WNDPROC previous = found->second.Previous;
    if (IsRelayed(msg)) {
        std::vector<HWND> toolTips = found->second.ToolTips;
        // Equal handles are neighbours because HookToolWindow inserts in order, so {A, A, B}
        // becomes {A, B} and a tip with two tools here gets the message once.
        toolTips.erase(std::unique(toolTips.begin(), toolTips.end()), toolTips.end());
        MSG relayed;
        relayed.hwnd = hwnd;
        relayed.message = msg;
        relayed.wParam = wParam;
        relayed.lParam = lParam;
        relayed.time = GetMessageTime();
        GetCursorPos(&relayed.pt);
        for (HWND toolTip : toolTips) {
            SendMessage(toolTip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&relayed));
        }
    }
    const LRESULT result = CallWindowProc(previous, hwnd, msg, wParam, lParam);
    // The last message a window receives. Erasing by handle matters, as the calls above may have
    // invalidated the iterator.
    if (msg == WM_NCDESTROY) {
        Hooks().erase(hwnd);
    }
    return result;
}

} // namespace

void HookToolWindow(HWND window, HWND toolTip) {
    if (!IsWindow(window)) {
        return;
    }
    // An entry left with no tips still counts as hooked; swapping again could save the hook as its
    // own Previous and recurse without end.
    auto [entry, created] = Hooks().try_emplace(window);
    if (created) {
        entry->second.Previous = reinterpret_cast<WNDPROC>(SetWindowLongPtr(
            window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ToolWindowHookProc)));
    }
    auto& toolTips = entry->second.ToolTips;
    toolTips.insert(std::upper_bound(toolTips.begin(), toolTips.end(), toolTip), toolTip);
}

void UnhookToolWindow(HWND window, HWND toolTip) {
    auto found = Hooks().find(window);
    if (found == Hooks().end()) {
        return;
    }
    auto& toolTips = found->second.ToolTips;
    if (auto one = std::find(toolTips.begin(), toolTips.end(), toolTip); one != toolTips.end()) {
        toolTips.erase(one);
    }
    // A subclass on top may still call this hook, which then needs the entry to find Previous.
    const bool ours =
        GetWindowLongPtr(window, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(&ToolWindowHookProc);
    if (toolTips.empty() && ours) {
        SetWindowLongPtr(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(found->second.Previous));
        Hooks().erase(found);
    }
}
