#include <vcl/CustomControl.h>

TCustomControl::TCustomControl(TComponent* AOwner)
    : TWinControl(AOwner), FCanvas(std::make_unique<TControlCanvas>()) {
    FCanvas->SetControl(this);
}

TCustomControl::~TCustomControl() {
    // The canvas goes before the window, so it must not keep a context of it.
    FCanvas->FreeHandle();
}

void TCustomControl::Dispatch(TMessage& Message) {
    if (Message.Msg == WM_PAINT) {
        WMPaint(Message);
        return;
    }
    TWinControl::Dispatch(Message);
}

void TCustomControl::WMPaint(TMessage& Message) {
    FControlState.Include(csCustomPaint);
    PAINTSTRUCT ps;
    // A caller that paints into a context of its own passes it in WParam.
    const bool ownContext = Message.WParam == 0;
    HDC dc = ownContext ? BeginPaint(FHandle, &ps) : reinterpret_cast<HDC>(Message.WParam);
    FCanvas->FreeHandle();
    FCanvas->SetHandle(dc);
    try {
        Paint();
    } catch (...) {
        FCanvas->SetHandle(nullptr);
        if (ownContext)
            EndPaint(FHandle, &ps);
        FControlState.Exclude(csCustomPaint);
        throw;
    }
    FCanvas->SetHandle(nullptr);
    if (ownContext)
        EndPaint(FHandle, &ps);
    FControlState.Exclude(csCustomPaint);
}
