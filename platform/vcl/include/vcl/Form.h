#pragma once
// TCustomForm: a top-level window of the kernel that parents controls. A form starts hidden;
// Show makes its window and the windows of its visible controls, and Close asks OnCloseQuery and
// OnClose what to do.

#include <vcl/WinControl.h>

// What closing does with the form: nothing, hide it, free it, or minimise it.
enum TCloseAction { caNone, caHide, caFree, caMinimize };
// Asked as the form closes; Action may be changed.
using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;
// Asked before the form closes; clearing CanClose keeps it open.
using TCloseQueryEvent = std::function<void(TObject* Sender, bool& CanClose)>;

class TCustomForm : public TWinControl {
public:
    // Makes a hidden form, owned by AOwner.
    explicit TCustomForm(TComponent* AOwner);
    ~TCustomForm() override;

    // The form's title.
    String GetCaption() { return GetText(); }
    // Sets the form's title.
    void SetCaption(const String& Value) { SetText(Value); }
    // Whether the form sees key messages before its focused control.
    bool GetKeyPreview() const { return FKeyPreview; }
    // Sets whether the form sees key messages before its focused control.
    void SetKeyPreview(bool Value) { FKeyPreview = Value; }

    // Closes the form when CloseQuery allows it, doing what OnClose decides (hiding by default).
    void Close();
    // Whether the form may close: OnCloseQuery.
    virtual bool CloseQuery();
    // Frees the form after the messages already queued, so it may be called from the form's own
    // handlers.
    void Release();

    // Hands each message the form handles to its handler.
    void Dispatch(TMessage& Message) override;

    // Called when the form is shown.
    TNotifyEvent OnShow;
    // Called when the form is hidden.
    TNotifyEvent OnHide;
    // Asked as the form closes what to do with it.
    TCloseEvent OnClose;
    // Asked whether the form may close.
    TCloseQueryEvent OnCloseQuery;

protected:
    // Makes a form without a parent a top-level window with a frame and a title bar.
    void CreateParams(TCreateParams& Params) override;
    // Asks OnClose what closing does.
    virtual void DoClose(TCloseAction& Action);
    // Calls OnShow.
    virtual void DoShow();
    // Calls OnHide.
    virtual void DoHide();

private:
    void CMShowingChanged(TMessage& Message);
    void WMClose(TMessage& Message);

    bool FKeyPreview = false;
};

// The form class that applications derive from.
class TForm : public TCustomForm {
public:
    // The constructors of TCustomForm.
    using TCustomForm::TCustomForm;
};
