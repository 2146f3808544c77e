#pragma once
// A fixture for kernel tests: a reset kernel, a spy window class whose procedure records every
// message in order and lets a test answer chosen messages, and helpers to make windows.

#include <win/Kernel.h>
#include <win/WinUser.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

struct Recorded {
    HWND hwnd = nullptr;
    UINT msg = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};

class KernelTest : public ::testing::Test {
public:
    // Classes: "Spy" wants double clicks, "PlainSpy" does not. Both erase with a white brush.
    static constexpr const char* SpyClass = "Spy";
    static constexpr const char* PlainSpyClass = "PlainSpy";

    // Answers a message instead of DefWindowProc when it returns a value.
    std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)> onMessage;
    std::vector<Recorded> log;

    static LRESULT SpyProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
        KernelTest* self = current;
        if (!self) {
            return DefWindowProc(hwnd, msg, wParam, lParam);
        }
        self->log.push_back({hwnd, msg, wParam, lParam});
        if (self->onMessage) {
            if (auto answer = self->onMessage(hwnd, msg, wParam, lParam)) {
                return *answer;
            }
        }
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }

    HWND MakeTop(RECT r, DWORD style = WS_VISIBLE, const char* cls = SpyClass) {
        return CreateWindowEx(0, cls, "top", style, r.Left, r.Top, r.Width(), r.Height(), nullptr,
                              nullptr, nullptr, nullptr);
    }

    HWND MakeChild(HWND parent, RECT r, int id = 0, DWORD style = WS_VISIBLE,
                   const char* cls = SpyClass, DWORD exStyle = 0) {
        return CreateWindowEx(exStyle, cls, "child", WS_CHILD | style, r.Left, r.Top, r.Width(),
                              r.Height(), parent, reinterpret_cast<HMENU>(std::intptr_t{id}),
                              nullptr, nullptr);
    }

    // The (window, message) pairs recorded for the given messages, in order.
    std::vector<std::pair<HWND, UINT>> Sequence(std::initializer_list<UINT> messages) const {
        std::vector<std::pair<HWND, UINT>> out;
        for (const Recorded& r : log) {
            if (std::find(messages.begin(), messages.end(), r.msg) != messages.end()) {
                out.emplace_back(r.hwnd, r.msg);
            }
        }
        return out;
    }

    std::vector<Recorded> Only(UINT msg) const {
        std::vector<Recorded> out;
        std::copy_if(log.begin(), log.end(), std::back_inserter(out),
                     [msg](const Recorded& r) { return r.msg == msg; });
        return out;
    }

protected:
    void SetUp() override {
        kernel::Reset();
        current = this;
        for (auto [name, style] : {std::pair{SpyClass, CS_DBLCLKS}, std::pair{PlainSpyClass, 0u}}) {
            WNDCLASS wc;
            wc.style = style;
            wc.lpfnWndProc = &KernelTest::SpyProc;
            wc.lpszClassName = name;
            wc.hbrBackground = reinterpret_cast<HBRUSH>(std::intptr_t{WhiteBackground});
            RegisterClass(&wc); // registered once; classes outlive kernel::Reset
        }
    }

    void TearDown() override {
        onMessage = nullptr;
        kernel::Reset();
        current = nullptr;
    }

    // COLOR_WINDOW + 1: the class background of the spies.
    static constexpr int WhiteBackground = 5 + 1;
    static inline KernelTest* current = nullptr;
};
