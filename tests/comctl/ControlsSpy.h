#pragma once
// A parent window that records what the controls tell it, in order, for the edit and tool-tip
// tests. WM_COMMAND keeps the notification code and sender; WM_NOTIFY keeps the code and id.
// The tests set Reply to answer a notification (a TTN_GETDISPINFO text, a TTN_SHOW placement).

#include <comctl/ToolTips.h>
#include <win/Kernel.h>
#include <win/WinUser.h>

#include <functional>
#include <vector>

struct SpyRecord {
    UINT Message = 0;
    UINT Code = 0; // the WM_COMMAND notification code or the WM_NOTIFY code
    UINT_PTR Id = 0;
    HWND From = nullptr;
    friend bool operator==(const SpyRecord&, const SpyRecord&) = default;
};

class SpyParent {
public:
    SpyParent(int x, int y, int width, int height) {
        WNDCLASS wc;
        wc.lpfnWndProc = &SpyParent::Proc;
        wc.lpszClassName = ClassName;
        RegisterClass(&wc);
        Instance() = this;
        FHwnd = CreateWindowEx(0, ClassName, "spy", WS_OVERLAPPED | WS_VISIBLE, x, y, width, height,
                               nullptr, nullptr, nullptr, nullptr);
    }
    ~SpyParent() { Instance() = nullptr; }

    HWND Handle() const { return FHwnd; }

    std::vector<SpyRecord> Records;
    // Answers WM_NOTIFY; the default answer is 0.
    std::function<LRESULT(NMHDR*)> Reply;
    // Runs after a WM_COMMAND is recorded.
    std::function<void(WPARAM, LPARAM)> Command;
    // The answer to WM_NOTIFYFORMAT.
    LRESULT NotifyFormat = 0;

private:
    static constexpr const char* ClassName = "ControlsSpyParent";

    static SpyParent*& Instance() {
        static SpyParent* instance = nullptr;
        return instance;
    }

    static LRESULT Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
        SpyParent* self = Instance();
        if (!self) {
            return DefWindowProc(hwnd, msg, wParam, lParam);
        }
        switch (msg) {
        case WM_COMMAND:
            self->Records.push_back(
                {msg, HIWORD(wParam), LOWORD(wParam), reinterpret_cast<HWND>(lParam)});
            if (self->Command) {
                self->Command(wParam, lParam);
            }
            return 0;
        case WM_NOTIFY: {
            auto* header = reinterpret_cast<NMHDR*>(lParam);
            self->Records.push_back({msg, header->code, header->idFrom, header->hwndFrom});
            return self->Reply ? self->Reply(header) : 0;
        }
        case WM_NOTIFYFORMAT:
            return self->NotifyFormat;
        default:
            return DefWindowProc(hwnd, msg, wParam, lParam);
        }
    }

    HWND FHwnd = nullptr;
};
