/*
 * Keeps the state the whole program shares: the theme choice, the control under the mouse, where
 * errors are shown and the forms waiting to be deleted. A caught exception goes through
 * HandleException to OnException or, without a handler, through ShowException to an error display.
 * Forms are not deleted where their release is asked for: ReleaseForm lists them and posts a
 * message to a hidden window, whose WndProc deletes them later. Controls and forms that die
 * earlier must be reported through ControlDestroyed and FormDestroyed, or the pointers kept here
 * would dangle.
 */
#include <vcl/Application.h>

#include <vcl/Control.h>
#include <vcl/Form.h>
#include <vcl/UtilWindow.h>

#include <gfx/UxTheme.h>
#include <win/Kernel.h>

#include <algorithm>
#include <exception>
#include <iostream>

namespace {

class StdErrDisplay final : public IErrorDisplay {
public:
    void ShowError(const String& Title, const String& Message) override {
        std::cerr << (Title.empty() ? String("Error") : Title) << ": " << Message << '\n';
    }
};

StdErrDisplay DefaultErrorDisplay;

// Asks the application's window to free the forms whose release is pending.
constexpr UINT AM_RELEASEFORMS = CM_RELEASE;

// Built on the first call, so it exists before the pointer below is set from it.
TApplication& TheApplication() {
    static TApplication app;
    return app;
}

} // namespace

TApplication* Application = &TheApplication();

TApplication::TApplication() : TComponent(nullptr) {}

// The application lives until the program ends, when the kernel may already be gone; its window
// goes with the kernel, so it is not touched here.
TApplication::~TApplication() = default;

void TApplication::ProcessMessages() {
    if (kernel::ScreenBackend* backend = kernel::GetScreenBackend())
        backend->ProcessEvents();
    kernel::PumpMessages();
}

bool TApplication::HelpContext(Integer Context) {
    return HelpCommand(HELP_CONTEXT, Context);
}

void TApplication::SetVisualStyles(bool Value) {
    // Noted before the comparison, so that setting the value already in force still counts as a
    // choice and UseVisualStylesUnlessChosen leaves it alone.
    FVisualStylesChosen = true;
    if (Value == FVisualStyles)
        return;
    FVisualStyles = Value;
    kernel::SetAppThemed(Value);
    // The controls rebuild what they draw with the theme (the check images) and repaint, as on
    // a change of the system colours.
    kernel::BroadcastSysColorChange();
}

void TApplication::UseVisualStylesUnlessChosen() {
    if (!FVisualStylesChosen)
        SetVisualStyles(true);
}

bool TApplication::HelpCommand(Word Command, NativeInt Data) {
    bool callHelp = true;
    return OnHelp ? OnHelp(Command, Data, callHelp) : false;
}

IErrorDisplay* TApplication::GetErrorDisplay() const {
    return FErrorDisplay != nullptr ? FErrorDisplay : &DefaultErrorDisplay;
}

// Must run inside a catch block: it throws the current exception again to sort it by type, and
// returns at once when there is none. EAbort ends silently. Foreign exceptions are wrapped in an
// Exception so that OnException gets one type. What OnException itself throws leaves this method.
void TApplication::HandleException(TObject* Sender) {
    if (!std::current_exception())
        return;
    if (HWND capture = GetCapture())
        SendMessage(capture, WM_CANCELMODE, 0, 0);
    try {
        throw;
    } catch (EAbort&) {
    } catch (Exception& e) {
        if (OnException)
            OnException(Sender, e);
        else
            ShowException(e);
    } catch (std::exception& e) {
        Exception wrapped(e.what());
        if (OnException)
            OnException(Sender, wrapped);
        else
            ShowException(wrapped);
    } catch (...) {
        Exception wrapped("Unknown exception");
        if (OnException)
            OnException(Sender, wrapped);
        else
            ShowException(wrapped);
    }
}

void TApplication::ShowException(const Exception& E) {
    String message = E.Message();
    // Adds a full stop after characters above '.' in the code table: "Disk full" becomes "Disk
    // full.", while "Stop!" stays as it is. The cast makes bytes from 128 up count as above it
    // too.
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.')
        message += '.';
    GetErrorDisplay()->ShowError(FTitle, message);
}

void TApplication::NoteMouseControl(TControl* Control) {
    if (Control == FMouseControl)
        return;
    TControl* old = FMouseControl;
    // Stored before the old control is told, so a nested call from its handler compares with the
    // new control.
    FMouseControl = Control;
    if (old != nullptr)
        old->Perform(CM_MOUSELEAVE, 0, reinterpret_cast<LPARAM>(old));
    // The leave handler may have moved the mouse on to another control or destroyed this one,
    // which clears the field; then no enter message is due.
    if (Control != nullptr && FMouseControl == Control)
        Control->Perform(CM_MOUSEENTER, 0, reinterpret_cast<LPARAM>(Control));
}

void TApplication::ControlDestroyed(TControl* Control) {
    if (FMouseControl == Control)
        FMouseControl = nullptr;
}

void TApplication::ReleaseForm(TCustomForm* Form) {
    // A form asked for twice is listed once, or it would be deleted twice. The second message then
    // finds the list empty.
    if (std::find(FPendingReleases.begin(), FPendingReleases.end(), Form) == FPendingReleases.end())
        FPendingReleases.push_back(Form);
    if (FWindow == nullptr || !IsWindow(FWindow))
        FWindow = AllocateHWnd([this](TMessage& Message) { WndProc(Message); });
    PostMessage(FWindow, AM_RELEASEFORMS, 0, 0);
}

void TApplication::FormDestroyed(TCustomForm* Form) {
    std::erase(FPendingReleases, Form);
}

void TApplication::WndProc(TMessage& Message) {
    if (Message.Msg != AM_RELEASEFORMS) {
        Message.Result = DefWindowProc(FWindow, Message.Msg, Message.WParam, Message.LParam);
        return;
    }
    // A form's destruction may release others, so the list is taken one form at a time.
    while (!FPendingReleases.empty()) {
        TCustomForm* form = FPendingReleases.front();
        // Taken out before the delete, so that the list never holds a form being destroyed.
        FPendingReleases.erase(FPendingReleases.begin());
        delete form;
    }
}
