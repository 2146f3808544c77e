#include <vcl/ControlCanvas.h>

#include <vcl/WinControl.h>

#include <algorithm>
#include <vector>

namespace {

// The canvases that hold a device context of a window.
std::vector<TControlCanvas*>& CanvasList() {
    static std::vector<TControlCanvas*> list;
    return list;
}

} // namespace

void FreeDeviceContexts(TControl* Control) {
    // Every message ends here, and most leave no canvas holding a context.
    if (CanvasList().empty())
        return;
    // Freeing takes the canvas out of the list, so the list is copied first.
    const std::vector<TControlCanvas*> canvases = CanvasList();
    for (TControlCanvas* canvas : canvases)
        if (Control == nullptr || canvas->GetControl() == Control)
            canvas->FreeHandle();
}

TControlCanvas::~TControlCanvas() {
    FreeHandle();
}

void TControlCanvas::SetControl(TControl* AControl) {
    if (FControl == AControl)
        return;
    FreeHandle();
    FControl = AControl;
}

void TControlCanvas::CreateHandle() {
    if (FControl == nullptr || FDeviceContext != nullptr)
        return;
    if (auto* win = dynamic_cast<TWinControl*>(FControl)) {
        FWindowHandle = win->GetHandle();
        FDeviceContext = GetDC(FWindowHandle);
    } else {
        TWinControl* parent = FControl->GetParent();
        if (parent == nullptr)
            return;
        FWindowHandle = parent->GetHandle();
        FDeviceContext = GetDC(FWindowHandle);
        if (FDeviceContext != nullptr) {
            const TRect bounds = FControl->GetBoundsRect();
            SetViewportOrgEx(FDeviceContext, bounds.Left, bounds.Top, nullptr);
            IntersectClipRect(FDeviceContext, 0, 0, bounds.Width(), bounds.Height());
        }
    }
    if (FDeviceContext == nullptr)
        return;
    SetHandle(FDeviceContext);
    CanvasList().push_back(this);
}

void TControlCanvas::FreeHandle() {
    if (FDeviceContext == nullptr)
        return;
    SetHandle(nullptr);
    ReleaseDC(FWindowHandle, FDeviceContext);
    FDeviceContext = nullptr;
    FWindowHandle = nullptr;
    std::erase(CanvasList(), this);
}
