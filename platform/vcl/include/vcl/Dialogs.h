#pragma once
// The dialogs of the class library. Message boxes, the folder picker and opening a document with
// the desktop's program go through a dialog backend: a screen backend fills it in (the Qt backend
// with Qt's dialogs) and tests install scripted answers; with no backend installed a message goes
// to standard error and is answered with its first button, the folder picker is cancelled and
// nothing is opened. The standard dialogs (font, colour, open and save) keep what the caller set
// and what the user chose; showing them is the job of a dialog display that a screen backend
// installs (Qt's dialogs) and that tests replace with scripted answers. Without a display,
// Execute answers False, as a cancelled dialog would.

#include <base/Set.h>
#include <base/Types.h>
#include <gfx/Color.h>
#include <gfx/Font.h>
#include <vcl/Component.h>

#include <memory>
#include <vector>

// The result of a modal dialog: which button closed it.
using TModalResult = Integer;
// No result: the dialog is still open, or was closed without a button.
inline constexpr TModalResult mrNone = 0;
// The OK button.
inline constexpr TModalResult mrOk = 1;
// The Cancel button.
inline constexpr TModalResult mrCancel = 2;
// The Abort button.
inline constexpr TModalResult mrAbort = 3;
// The Retry button.
inline constexpr TModalResult mrRetry = 4;
// The Ignore button.
inline constexpr TModalResult mrIgnore = 5;
// The Yes button.
inline constexpr TModalResult mrYes = 6;
// The No button.
inline constexpr TModalResult mrNo = 7;
// The All button.
inline constexpr TModalResult mrAll = 8;
// The No to All button.
inline constexpr TModalResult mrNoToAll = 9;
// The Yes to All button.
inline constexpr TModalResult mrYesToAll = 10;

// The kind of a message box, which chooses its icon and title.
enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
// A button of a message box.
enum TMsgDlgBtn {
    mbYes,
    mbNo,
    mbOK,
    mbCancel,
    mbAbort,
    mbRetry,
    mbIgnore,
    mbAll,
    mbNoToAll,
    mbYesToAll,
    mbHelp
};
// The buttons of a message box.
using TMsgDlgButtons = TSet<TMsgDlgBtn, mbHelp>;

// The modal result a button gives.
TModalResult ModalResultOf(TMsgDlgBtn Button);

// Where message boxes, the folder picker and opening documents go.
class IDialogBackend {
public:
    virtual ~IDialogBackend() = default;
    // Shows a message box with a title, the kind's icon and the buttons; returns the modal result
    // of the button chosen.
    virtual TModalResult MessageBox(const String& Title, const String& Msg, TMsgDlgType DlgType,
                                    TMsgDlgButtons Buttons) = 0;
    // Lets the user pick a folder, starting at Folder (a Linux path, possibly empty). On
    // acceptance puts the chosen folder (a Linux path) into Folder and returns true. ShowPath asks
    // for the path of the folder under the cursor to be shown while choosing.
    virtual bool BrowseForFolder(const String& Title, String& Folder, bool ShowPath) = 0;
    // Opens a document, folder or web address with the desktop's program for it; false when none
    // could be started.
    virtual bool OpenDocument(const String& Target) = 0;
};

// The backend in use; null restores the default one. The caller keeps ownership.
void SetDialogBackend(IDialogBackend* Backend);
// The backend in use.
IDialogBackend* GetDialogBackend();

// Shows a message box titled with the kind's name ("Warning", "Error", "Information", "Confirm"),
// or the application's title for mtCustom.
TModalResult MessageDlg(const String& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons,
                        Integer HelpCtx = 0);

// ---- The standard dialogs ----

class TFontDialog;
class TColorDialog;
class TOpenDialog;

// Shows the dialogs. Each call returns whether the user accepted; on acceptance it has stored the
// choice in the dialog (its Font, Color or FileName).
class IDialogDisplay {
public:
    virtual ~IDialogDisplay() = default;
    // Shows the font dialog for Dialog.
    virtual bool ExecuteFont(TFontDialog& Dialog) = 0;
    // Shows the colour dialog for Dialog.
    virtual bool ExecuteColor(TColorDialog& Dialog) = 0;
    // Open and save dialogs; a save dialog is a TSaveDialog (Dialog.IsSaveDialog()).
    virtual bool ExecuteFile(TOpenDialog& Dialog) = 0;
};

// The display in use, or nullptr. The caller keeps ownership; nullptr removes it.
void SetDialogDisplay(IDialogDisplay* Display);
// The display in use; nil for none.
IDialogDisplay* GetDialogDisplay();

// The base of the standard dialogs.
class TCommonDialog : public TComponent {
public:
    using TComponent::TComponent;
    // Shows the dialog; true when the user accepted.
    virtual bool Execute() = 0;
};

// An option of the font dialog, kept for the display to honour.
enum TFontDialogOption {
    fdAnsiOnly,
    fdTrueTypeOnly,
    fdEffects,
    fdFixedPitchOnly,
    fdForceFontExist,
    fdNoFaceSel,
    fdNoOEMFonts,
    fdNoSimulations,
    fdNoSizeSel,
    fdNoStyleSel,
    fdNoVectorFonts,
    fdShowHelp,
    fdWysiwyg,
    fdLimitSize,
    fdScalableOnly,
    fdApplyButton
};
// A set of font dialog options.
using TFontDialogOptions = TSet<TFontDialogOption, fdApplyButton>;

// The font dialog.
class TFontDialog : public TCommonDialog {
public:
    // Makes the dialog, owned by AOwner, with fdEffects.
    explicit TFontDialog(TComponent* AOwner);
    ~TFontDialog() override;
    // The font shown at start and, after acceptance, the font chosen.
    TFont* GetFont() const { return FFont.get(); }
    void SetFont(TFont* Value) { FFont->Assign(Value); }
    // The dialog's options.
    TFontDialogOptions GetOptions() const { return FOptions; }
    // Sets the dialog's options.
    void SetOptions(TFontDialogOptions Value) { FOptions = Value; }
    // Shows the dialog through the display; false without one.
    bool Execute() override;

private:
    std::unique_ptr<TFont> FFont;
    TFontDialogOptions FOptions{fdEffects};
};

// An option of the colour dialog, kept for the display to honour.
enum TColorDialogOption { cdFullOpen, cdPreventFullOpen, cdShowHelp, cdSolidColor, cdAnyColor };
// A set of colour dialog options.
using TColorDialogOptions = TSet<TColorDialogOption, cdAnyColor>;

// The colour dialog.
class TColorDialog : public TCommonDialog {
public:
    using TCommonDialog::TCommonDialog;
    // The colour shown at start and, after acceptance, the colour chosen.
    TColor GetColor() const { return FColor; }
    // Sets the colour shown at start.
    void SetColor(TColor Value) { FColor = Value; }
    // The dialog's options.
    TColorDialogOptions GetOptions() const { return FOptions; }
    // Sets the dialog's options.
    void SetOptions(TColorDialogOptions Value) { FOptions = Value; }
    // Shows the dialog through the display; false without one.
    bool Execute() override;

private:
    TColor FColor = clBlack;
    TColorDialogOptions FOptions;
};

// An option of the open and save dialogs, kept for the display to honour.
enum TOpenOption {
    ofReadOnly,
    ofOverwritePrompt,
    ofHideReadOnly,
    ofNoChangeDir,
    ofShowHelp,
    ofNoValidate,
    ofAllowMultiSelect,
    ofExtensionDifferent,
    ofPathMustExist,
    ofFileMustExist,
    ofCreatePrompt,
    ofShareAware,
    ofNoReadOnlyReturn,
    ofNoTestFileCreate,
    ofNoNetworkButton,
    ofNoLongNames,
    ofOldStyleDialog,
    ofNoDereferenceLinks,
    ofEnableIncludeNotify,
    ofEnableSizing,
    ofDontAddToRecent,
    ofForceShowHidden
};
// A set of open and save dialog options.
using TOpenOptions = TSet<TOpenOption, ofForceShowHidden>;

// The open dialog. Filter is the class library's filter string: pairs of a description and a
// pattern list, all separated by "|" ("Tree files|*.mkt|All files|*.*"); patterns within one
// pair are separated by ";". FilterIndex counts the pairs from 1.
class TOpenDialog : public TCommonDialog {
public:
    using TCommonDialog::TCommonDialog;
    // The file name shown at start and, after acceptance, the one chosen.
    const String& GetFileName() const { return FFileName; }
    // Sets the file name shown at start.
    void SetFileName(const String& Value) { FFileName = Value; }
    // The filter string.
    const String& GetFilter() const { return FFilter; }
    // Sets the filter string.
    void SetFilter(const String& Value) { FFilter = Value; }
    // The pair of the filter chosen, from 1.
    Integer GetFilterIndex() const { return FFilterIndex; }
    // Sets the pair of the filter chosen at start, from 1.
    void SetFilterIndex(Integer Value) { FFilterIndex = Value; }
    // The folder the dialog starts in.
    const String& GetInitialDir() const { return FInitialDir; }
    // Sets the folder the dialog starts in.
    void SetInitialDir(const String& Value) { FInitialDir = Value; }
    // The extension added to a file name typed without one.
    const String& GetDefaultExt() const { return FDefaultExt; }
    // Sets the extension added to a file name typed without one.
    void SetDefaultExt(const String& Value) { FDefaultExt = Value; }
    // The dialog's title.
    const String& GetTitle() const { return FTitle; }
    // Sets the dialog's title.
    void SetTitle(const String& Value) { FTitle = Value; }
    // The dialog's options.
    TOpenOptions GetOptions() const { return FOptions; }
    // Sets the dialog's options.
    void SetOptions(TOpenOptions Value) { FOptions = Value; }
    // Whether this is a save dialog.
    virtual bool IsSaveDialog() const { return false; }
    // Shows the dialog through the display; false without one.
    bool Execute() override;

    // The filter as (description, patterns) pairs; a trailing description without patterns is
    // dropped.
    struct FilterPair {
        // The text shown for the filter.
        String Description;
        // Its patterns, separated by ";".
        String Patterns;
    };
    // The pairs of a filter string.
    static std::vector<FilterPair> ParseFilter(const String& Filter);

private:
    String FFileName;
    String FFilter;
    Integer FFilterIndex = 1;
    String FInitialDir;
    String FDefaultExt;
    String FTitle;
    TOpenOptions FOptions{ofHideReadOnly, ofEnableSizing};
};

// The save dialog: an open dialog for a file to write.
class TSaveDialog : public TOpenDialog {
public:
    using TOpenDialog::TOpenDialog;
    // True: this is a save dialog.
    bool IsSaveDialog() const override { return true; }
};
