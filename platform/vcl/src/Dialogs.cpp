/*
 * Shows message boxes, folder and document requests through one replaceable backend, and the font,
 * color and file dialogs through a separate display pointer. The two differ when nothing is
 * installed: GetDialogBackend falls back to console output, while a dialog that needs the display
 * simply returns false from Execute. Folder and document paths are converted between DOS and Unix
 * form on the way, so the backend sees Unix paths and the caller keeps DOS ones.
 */
#include <vcl/Dialogs.h>
#include <vcl/FolderDialog.h>
#include <vcl/ShellExecute.h>

#include <vcl/Application.h>

#include <base/Machine.h>

#include <cstdio>

namespace {

// Without a screen a message is written where a person running the program will see it.
class TConsoleDialogs : public IDialogBackend {
public:
    TModalResult MessageBox(const String& Title, const String& Msg, TMsgDlgType,
                            TMsgDlgButtons Buttons) override {
        std::fprintf(stderr, "%s: %s\n", Title.c_str(), Msg.c_str());
        // Nobody can answer here, so the first button the set yields counts as pressed; an empty
        // set falls through to mrOk.
        for (TMsgDlgBtn button : Buttons)
            return ModalResultOf(button);
        return mrOk;
    }
    bool BrowseForFolder(const String&, String&, bool) override { return false; }
    bool OpenDocument(const String&) override { return false; }
};

TConsoleDialogs ConsoleDialogs;
IDialogBackend* Backend = nullptr;

} // namespace

TModalResult ModalResultOf(TMsgDlgBtn Button) {
    switch (Button) {
    case mbYes:
        return mrYes;
    case mbNo:
        return mrNo;
    case mbOK:
        return mrOk;
    case mbCancel:
        return mrCancel;
    case mbAbort:
        return mrAbort;
    case mbRetry:
        return mrRetry;
    case mbIgnore:
        return mrIgnore;
    case mbAll:
        return mrAll;
    case mbNoToAll:
        return mrNoToAll;
    case mbYesToAll:
        return mrYesToAll;
    case mbHelp:
        return mrNone;
    }
    return mrNone;
}

// The pointer is stored without taking ownership, so the backend must outlive its use. Passing
// null brings the console fallback back.
void SetDialogBackend(IDialogBackend* NewBackend) {
    Backend = NewBackend;
}

IDialogBackend* GetDialogBackend() {
    return Backend != nullptr ? Backend : &ConsoleDialogs;
}

TModalResult MessageDlg(const String& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, Integer) {
    static const char* const Captions[] = {"Warning", "Error", "Information", "Confirm"};
    // DlgType indexes Captions directly, so the table must keep the order of the enum, and
    // mtCustom has to be caught first because it has no entry.
    const String title = DlgType == mtCustom
                             ? (Application != nullptr ? Application->GetTitle() : String())
                             : String(Captions[DlgType]);
    return GetDialogBackend()->MessageBox(title, Msg, DlgType, Buttons);
}

TPBFolderDialog::TPBFolderDialog(TComponent* AOwner) : TComponent(AOwner) {}

bool TPBFolderDialog::Execute() {
    String folder = FFolder.empty() ? String() : DosPathToUnix(FFolder);
    // A cancelled dialog returns before FFolder is assigned, so the earlier choice survives.
    if (!GetDialogBackend()->BrowseForFolder(FLabelCaption, folder, FFlags.Contains(ShowPath)))
        return false;
    FFolder = UnixPathToDos(folder);
    return true;
}

// Only an empty operation or exactly "open" is served, and the unnamed arguments are ignored.
// Success is one above ShellExecuteSucceeded, so a "greater than" test on the result passes.
NativeInt ShellExecute(HWND, const String& Operation, const String& File, const String&,
                       const String&, Integer) {
    if (!Operation.empty() && Operation != "open")
        return SE_ERR_NOASSOC;
    const String target = IsDosPath(File) ? DosPathToUnix(File) : File;
    if (target.empty())
        return SE_ERR_FNF;
    return GetDialogBackend()->OpenDocument(target) ? ShellExecuteSucceeded + 1 : SE_ERR_NOASSOC;
}

// ---- The standard dialogs ----

namespace {
IDialogDisplay* DialogDisplay = nullptr;
}

void SetDialogDisplay(IDialogDisplay* Display) {
    DialogDisplay = Display;
}
IDialogDisplay* GetDialogDisplay() {
    return DialogDisplay;
}

TFontDialog::TFontDialog(TComponent* AOwner)
    : TCommonDialog(AOwner), FFont(std::make_unique<TFont>()) {}

TFontDialog::~TFontDialog() = default;

bool TFontDialog::Execute() {
    return DialogDisplay != nullptr && DialogDisplay->ExecuteFont(*this);
}

bool TColorDialog::Execute() {
    return DialogDisplay != nullptr && DialogDisplay->ExecuteColor(*this);
}

bool TOpenDialog::Execute() {
    return DialogDisplay != nullptr && DialogDisplay->ExecuteFile(*this);
}

// Splits at each bar and pairs the parts as name and pattern: "Text|*.txt|All|*.*" gives four
// parts and two pairs. A last part without a partner is dropped, so an empty filter gives no
// pairs.
std::vector<TOpenDialog::FilterPair> TOpenDialog::ParseFilter(const String& Filter) {
    std::vector<String> parts;
    String::size_type start = 0;
    // The bound includes the size itself so that a trailing bar still yields an empty last part:
    // "A|" becomes the pair "A" and "".
    while (start <= Filter.size()) {
        const auto bar = Filter.find('|', start);
        const auto end = bar == String::npos ? Filter.size() : bar;
        parts.push_back(Filter.substr(start, end - start));
        if (bar == String::npos)
            break;
        start = bar + 1;
    }
    std::vector<FilterPair> pairs;
    for (size_t i = 0; i + 1 < parts.size(); i += 2)
        pairs.push_back({parts[i], parts[i + 1]});
    return pairs;
}
