/*
 * Gives a form its window style, its show and hide notifications and its closing sequence.
 * Messages enter through Dispatch, which handles two of them here and leaves the rest to
 * TWinControl. A close request passes through CloseQuery and then DoClose, and the action that
 * comes back decides whether the form stays, hides or is released through Application.
 */
#include <vcl/Form.h>

#include <vcl/Application.h>

namespace {

// The size of a new form; programs set their own.
constexpr Integer DefaultFormWidth = 320;
constexpr Integer DefaultFormHeight = 240;

} // namespace

TCustomForm::TCustomForm(TComponent* AOwner) : TWinControl(AOwner) {
    FControlStyle = {csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption,
                     csDoubleClicks};
    FVisible = false;
    FWidth = DefaultFormWidth;
    FHeight = DefaultFormHeight;
    SetColor(clBtnFace);
}

TCustomForm::~TCustomForm() {
    Application->FormDestroyed(this);
}

void TCustomForm::CreateParams(TCreateParams& Params) {
    TWinControl::CreateParams(Params);
    // A form that is neither placed on a control nor hosted in a parent window is a top-level
    // window.
    if (GetParent() == nullptr && GetParentWindow() == nullptr) {
        // WS_CHILD has to go, because Windows creates no child window without a parent.
        Params.Style = (Params.Style & ~WS_CHILD) | WS_OVERLAPPEDWINDOW;
        Params.WndParent = nullptr;
    }
}

void TCustomForm::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case CM_SHOWINGCHANGED:
        CMShowingChanged(Message);
        return;
    case WM_CLOSE:
        WMClose(Message);
        return;
    default:
        TWinControl::Dispatch(Message);
    }
}

// OnShow runs before the inherited handling of the change, OnHide after it.
void TCustomForm::CMShowingChanged(TMessage& Message) {
    if (GetShowing()) {
        DoShow();
        TWinControl::Dispatch(Message);
    } else {
        TWinControl::Dispatch(Message);
        DoHide();
    }
}

// The message is not passed on: the default handling of WM_CLOSE would destroy the window.
void TCustomForm::WMClose(TMessage&) {
    Close();
}

bool TCustomForm::CloseQuery() {
    bool canClose = true;
    if (OnCloseQuery)
        OnCloseQuery(this, canClose);
    return canClose;
}

void TCustomForm::Close() {
    if (!CloseQuery())
        return;
    // Without an OnClose handler the form is only hidden and can be shown again.
    TCloseAction action = caHide;
    DoClose(action);
    switch (action) {
    case caNone:
    case caMinimize:
        break;
    case caHide:
        Hide();
        break;
    case caFree:
        Release();
        break;
    }
}

void TCustomForm::Release() {
    Application->ReleaseForm(this);
}

void TCustomForm::DoClose(TCloseAction& Action) {
    if (OnClose)
        OnClose(this, Action);
}

void TCustomForm::DoShow() {
    if (OnShow)
        OnShow(this);
}

void TCustomForm::DoHide() {
    if (OnHide)
        OnHide(this);
}
