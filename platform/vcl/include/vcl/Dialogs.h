#pragma once
// The standard dialogs of the class library: font, colour, open and save. The dialogs keep what
// the caller set and what the user chose; showing them is the job of a dialog display that a
// screen backend installs (Qt's dialogs) and that tests replace with scripted answers. Without a
// display, Execute answers False, as a cancelled dialog would.

#include <base/Set.h>
#include <gfx/Color.h>
#include <gfx/Font.h>
#include <vcl/Component.h>

#include <memory>
#include <vector>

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
