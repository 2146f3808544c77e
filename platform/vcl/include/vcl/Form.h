#pragma once
// TCustomForm: a top-level window of the kernel that parents controls. A form starts hidden;
// Show makes its window and the windows of its visible controls, and Close asks OnCloseQuery and
// OnClose what to do.

#include <vcl/WinControl.h>

enum TCloseAction { caNone, caHide, caFree, caMinimize };
using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;
using TCloseQueryEvent = std::function<void(TObject* Sender, bool& CanClose)>;

class TCustomForm : public TWinControl {
public:
    explicit TCustomForm(TComponent* AOwner);
    ~TCustomForm() override;

    String GetCaption() { return GetText(); }
    void SetCaption(const String& Value) { SetText(Value); }
    bool GetKeyPreview() const { return FKeyPreview; }
    void SetKeyPreview(bool Value) { FKeyPreview = Value; }

    void Close();
    virtual bool CloseQuery();
    // Frees the form after the messages already queued, so it may be called from the form's own
    // handlers.
    void Release();

    void Dispatch(TMessage& Message) override;

    TNotifyEvent OnShow;
    TNotifyEvent OnHide;
    TCloseEvent OnClose;
    TCloseQueryEvent OnCloseQuery;

protected:
    void CreateParams(TCreateParams& Params) override;
    virtual void DoClose(TCloseAction& Action);
    virtual void DoShow();
    virtual void DoHide();

private:
    void CMShowingChanged(TMessage& Message);
    void WMClose(TMessage& Message);

    bool FKeyPreview = false;
};

// The form class that applications derive from.
class TForm : public TCustomForm {
public:
    using TCustomForm::TCustomForm;
};
