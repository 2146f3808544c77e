#include <vcl/UtilWindow.h>

#include <base/Exceptions.h>

#include <unordered_map>

namespace {

constexpr const char* UtilWindowClass = "TPUtilWindow";

std::unordered_map<HWND, TWndMethod>& Methods() {
    static std::unordered_map<HWND, TWndMethod> map;
    return map;
}

LRESULT UtilWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto& map = Methods();
    const auto it = map.find(hwnd);
    if (it == map.end())
        return DefWindowProc(hwnd, msg, wParam, lParam);
    // The method may deallocate its own window, so it runs from a copy.
    const TWndMethod method = it->second;
    TMessage message{msg, wParam, lParam, 0};
    method(message);
    return message.Result;
}

} // namespace

HWND AllocateHWnd(TWndMethod Method) {
    // The class is registered again whenever it is missing, since the kernel may have been
    // reset since the last window was made.
    WNDCLASS existing;
    if (!GetClassInfo(nullptr, UtilWindowClass, &existing)) {
        WNDCLASS wc;
        wc.lpfnWndProc = &UtilWndProc;
        wc.lpszClassName = UtilWindowClass;
        if (RegisterClass(&wc) == 0)
            throw EOSError("Cannot register the utility window class");
    }
    HWND hwnd = CreateWindowEx(WS_EX_TOOLWINDOW, UtilWindowClass, "", WS_POPUP, 0, 0, 0, 0, nullptr,
                               nullptr, nullptr, nullptr);
    if (hwnd == nullptr)
        throw EOSError("Cannot create a utility window");
    Methods()[hwnd] = std::move(Method);
    return hwnd;
}

void DeallocateHWnd(HWND Wnd) {
    if (Wnd == nullptr)
        return;
    Methods().erase(Wnd);
    DestroyWindow(Wnd);
}
