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

using TModalResult = Integer;
inline constexpr TModalResult mrNone = 0;
inline constexpr TModalResult mrOk = 1;
inline constexpr TModalResult mrCancel = 2;
inline constexpr TModalResult mrAbort = 3;
inline constexpr TModalResult mrRetry = 4;
inline constexpr TModalResult mrIgnore = 5;
inline constexpr TModalResult mrYes = 6;
inline constexpr TModalResult mrNo = 7;
inline constexpr TModalResult mrAll = 8;
inline constexpr TModalResult mrNoToAll = 9;
inline constexpr TModalResult mrYesToAll = 10;

enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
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
using TMsgDlgButtons = TSet<TMsgDlgBtn, mbHelp>;

// The modal result a button gives.
TModalResult ModalResultOf(TMsgDlgBtn Button);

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
    virtual bool ExecuteFont(TFontDialog& Dialog) = 0;
    virtual bool ExecuteColor(TColorDialog& Dialog) = 0;
    // Open and save dialogs; a save dialog is a TSaveDialog (Dialog.IsSaveDialog()).
    virtual bool ExecuteFile(TOpenDialog& Dialog) = 0;
};

// The display in use, or nullptr. The caller keeps ownership; nullptr removes it.
void SetDialogDisplay(IDialogDisplay* Display);
IDialogDisplay* GetDialogDisplay();

class TCommonDialog : public TComponent {
public:
    using TComponent::TComponent;
    virtual bool Execute() = 0;
};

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
using TFontDialogOptions = TSet<TFontDialogOption, fdApplyButton>;

class TFontDialog : public TCommonDialog {
public:
    explicit TFontDialog(TComponent* AOwner);
    ~TFontDialog() override;
    // The font shown at start and, after acceptance, the font chosen.
    TFont* GetFont() const { return FFont.get(); }
    void SetFont(TFont* Value) { FFont->Assign(Value); }
    TFontDialogOptions GetOptions() const { return FOptions; }
    void SetOptions(TFontDialogOptions Value) { FOptions = Value; }
    bool Execute() override;

private:
    std::unique_ptr<TFont> FFont;
    TFontDialogOptions FOptions{fdEffects};
};

enum TColorDialogOption { cdFullOpen, cdPreventFullOpen, cdShowHelp, cdSolidColor, cdAnyColor };
using TColorDialogOptions = TSet<TColorDialogOption, cdAnyColor>;

class TColorDialog : public TCommonDialog {
public:
    using TCommonDialog::TCommonDialog;
    TColor GetColor() const { return FColor; }
    void SetColor(TColor Value) { FColor = Value; }
    TColorDialogOptions GetOptions() const { return FOptions; }
    void SetOptions(TColorDialogOptions Value) { FOptions = Value; }
    bool Execute() override;

private:
    TColor FColor = clBlack;
    TColorDialogOptions FOptions;
};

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
using TOpenOptions = TSet<TOpenOption, ofForceShowHidden>;

// The open dialog. Filter is the class library's filter string: pairs of a description and a
// pattern list, all separated by "|" ("Tree files|*.mkt|All files|*.*"); patterns within one
// pair are separated by ";". FilterIndex counts the pairs from 1.
class TOpenDialog : public TCommonDialog {
public:
    using TCommonDialog::TCommonDialog;
    const String& GetFileName() const { return FFileName; }
    void SetFileName(const String& Value) { FFileName = Value; }
    const String& GetFilter() const { return FFilter; }
    void SetFilter(const String& Value) { FFilter = Value; }
    Integer GetFilterIndex() const { return FFilterIndex; }
    void SetFilterIndex(Integer Value) { FFilterIndex = Value; }
    const String& GetInitialDir() const { return FInitialDir; }
    void SetInitialDir(const String& Value) { FInitialDir = Value; }
    const String& GetDefaultExt() const { return FDefaultExt; }
    void SetDefaultExt(const String& Value) { FDefaultExt = Value; }
    const String& GetTitle() const { return FTitle; }
    void SetTitle(const String& Value) { FTitle = Value; }
    TOpenOptions GetOptions() const { return FOptions; }
    void SetOptions(TOpenOptions Value) { FOptions = Value; }
    virtual bool IsSaveDialog() const { return false; }
    bool Execute() override;

    // The filter as (description, patterns) pairs; a trailing description without patterns is
    // dropped.
    struct FilterPair {
        String Description;
        String Patterns;
    };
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

class TSaveDialog : public TOpenDialog {
public:
    using TOpenDialog::TOpenDialog;
    bool IsSaveDialog() const override { return true; }
};
