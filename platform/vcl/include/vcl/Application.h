#pragma once
// The application object: the global `Application`. It runs pending messages, turns exceptions
// that escape a window procedure or a timer into an error display, and tracks which control the
// mouse is over.

#include <vcl/Component.h>
#include <vcl/Messages.h>

#include <functional>
#include <vector>

class TControl;
class TCustomForm;

// Where errors that nobody handled are shown. The default writes them to standard error; a
// screen backend installs a message box, and tests install a recorder.
class IErrorDisplay {
public:
    virtual ~IErrorDisplay() = default;
    // Shows an error that nobody handled.
    virtual void ShowError(const String& Title, const String& Message) = 0;
};

// Asked for an exception that nobody handled, instead of showing it.
using TExceptionEvent = std::function<void(TObject* Sender, Exception& E)>;
// Asked for every help request with the help command and its data (the context number for
// HELP_CONTEXT); returns whether it handled it. CallHelp, True on entry, says whether the
// application's own help system should show the help afterwards.
using THelpEvent = std::function<bool(Word Command, NativeInt Data, bool& CallHelp)>;

// Help commands.
constexpr Word HELP_CONTEXT = 1;

// The application object: runs pending messages, shows unhandled errors and tracks the mouse
// control.
class TApplication : public TComponent {
public:
    TApplication();
    ~TApplication() override;

    // The application's title.
    const String& GetTitle() const { return FTitle; }
    // Sets the application's title.
    void SetTitle(const String& Value) { FTitle = Value; }

    // Lets the backend deliver its pending events, then dispatches every queued message.
    void ProcessMessages();
    // Asks the program to end.
    void Terminate() { FTerminated = true; }
    // Whether Terminate was called.
    bool GetTerminated() const { return FTerminated; }

    // Called inside a catch block: cancels any mouse capture, then passes the exception to
    // OnException when assigned, or shows it. EAbort is silent. Does nothing outside a catch.
    void HandleException(TObject* Sender);
    // Shows an exception through the error display.
    void ShowException(const Exception& E);
    // The display in use; null restores the default one. The application does not own it.
    void SetErrorDisplay(IErrorDisplay* Display) { FErrorDisplay = Display; }
    // The error display in use.
    IErrorDisplay* GetErrorDisplay() const;

    // The control the mouse is over. Moving onto another control sends CM_MOUSELEAVE to the old
    // one and CM_MOUSEENTER to the new one.
    TControl* GetMouseControl() const { return FMouseControl; }
    // Records the control the mouse is now over, telling the old and new one.
    void NoteMouseControl(TControl* Control);
    // Forgets a control that is being freed.
    void ControlDestroyed(TControl* Control);

    // Frees a form once the messages queued before this call have been handled.
    void ReleaseForm(TCustomForm* Form);
    // Forgets a form that is being freed.
    void FormDestroyed(TCustomForm* Form);

    // Help on a help context: OnHelp first; then the help system, of which this platform has
    // none, so only OnHelp can show anything. Returns what OnHelp returned (False without it).
    bool HelpContext(Integer Context);
    // Help with a help command and its data: asks OnHelp; false without it.
    bool HelpCommand(Word Command, NativeInt Data);
    // The application's help file.
    const String& GetHelpFile() const { return FHelpFile; }
    // Sets the application's help file.
    void SetHelpFile(const String& Value) { FHelpFile = Value; }

    // Visual styles: the application's opt-in to the look of the desktop's style for the
    // platform's controls (check boxes, expand glyphs, selection, frames). Off until chosen; a
    // change repaints every window.
    void SetVisualStyles(bool Value);
    // Whether the application draws its controls with visual styles.
    bool GetVisualStyles() const { return FVisualStyles; }
    // Turns visual styles on for an application that has not chosen, as the hosting widgets of
    // the Qt backend do by default.
    void UseVisualStylesUnlessChosen();

    // Asked for every exception that nobody handled.
    TExceptionEvent OnException;
    // Asked for every help request.
    THelpEvent OnHelp;

private:
    void WndProc(TMessage& Message);

    String FTitle;
    String FHelpFile;
    bool FTerminated = false;
    bool FVisualStyles = false;
    bool FVisualStylesChosen = false;
    IErrorDisplay* FErrorDisplay = nullptr;
    TControl* FMouseControl = nullptr;
    std::vector<TCustomForm*> FPendingReleases;
    HWND FWindow = nullptr;
};

// The application object of the process.
extern TApplication* Application;
