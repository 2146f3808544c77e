#pragma once
// The object each window belongs to, for the code above the kernel that keeps an object beside
// each of its windows (a control of the class library, a common control's state). The window's
// own user data stays free for whoever subclasses the window.
//
// TObject is a raw or a shared pointer: a table of raw pointers leaves the object's lifetime to
// its owner, a table of shared pointers owns the object until the window is erased. An empty
// pointer stands for "no object".

#include <win/WinTypes.h>

#include <unordered_map>
#include <utility>

// A table of the object bound to each window.
template <typename TObject> class TWindowObjects {
public:
    // The window's object, or an empty pointer when none is bound. Messages come in runs for one
    // window, so the window found last is kept beside the map and answered first.
    TObject Find(HWND hwnd) {
        if (hwnd == FLastWindow)
            return FLastObject;
        const auto it = FMap.find(hwnd);
        if (it == FMap.end())
            return TObject();
        FLastWindow = hwnd;
        FLastObject = it->second;
        return FLastObject;
    }
    // Binds the window to the object, replacing what it was bound to.
    void Bind(HWND hwnd, TObject object) {
        FMap[hwnd] = object;
        FLastWindow = hwnd;
        FLastObject = std::move(object);
    }
    // Unbinds the window; a table of shared pointers lets go of its object.
    void Erase(HWND hwnd) {
        FMap.erase(hwnd);
        if (hwnd == FLastWindow) {
            FLastWindow = nullptr;
            FLastObject = TObject();
        }
    }

private:
    std::unordered_map<HWND, TObject> FMap;
    HWND FLastWindow = nullptr;
    TObject FLastObject = TObject();
};
