#include "mkTreeViewRegister.h"

#include "mkTreeAbout.h"
#include "mkTreeViewEditor.h"

#include <base/ScopeExit.h>
#include <base/SysUtils.h>
#include <designide/DesignIntf.h>
#include <gfx/BitmapResources.h>
#include <vcl/Application.h>
#include <vcl/Dialogs.h>
#include <vcl/PropInfo.h>

#include <QApplication>

#include <array>
#include <cstddef>
#include <memory>

// The palette bitmap, embedded from package/resources/TMKTREEVIEW.bmp.
extern const unsigned char PaletteBitmap[];
extern const std::size_t PaletteBitmapSize;

namespace mkTreeViewRegister {

namespace {

enum TVerb { vbEditNodes, vbLoadFromFile, vbSaveToFile, vbClearNodes, vbAbout, VerbCount };

const std::array<const char*, VerbCount> VerbCaptions{"Edit nodes...", "Load from file...",
                                                      "Save to file...", "Clear nodes", "About..."};

const char LoadFilter[] = "mkTreeView files (*.mkt)|*.mkt|All Files (*.*)|*.*";
const char LoadDefaultExt[] = "mkt";
const char SaveFilter[] =
    "mkTreeView files (*.mkt)|*.mkt|Text files (*.txt)|*.txt|All Files (*.*)|*.*";
const char SaveDefaultExt[] = "txt";

// The folders the last load and save dialogs ended in. They start empty with each loading of the
// package and are never stored anywhere.
String LoadFolder;
String SaveFolder;

// The palette finds the component's picture under its class name in upper case. It is there
// from the moment the package is loaded.
const bool PaletteBitmapRegistered = [] {
    RegisterBitmapResource("TMKTREEVIEW", PaletteBitmap, PaletteBitmapSize);
    return true;
}();

TmkTreeViewNodes* NodesAt(Int64 Address) {
    auto* object = reinterpret_cast<TPersistent*>(static_cast<std::intptr_t>(Address));
    return dynamic_cast<TmkTreeViewNodes*>(object);
}

void TellDesigner(IDesigner* Designer) {
    if (Designer != nullptr)
        Designer->Modified();
}

} // namespace

void Register() {
    // The loader keeps a package mapped once it was loaded (Qt's unique symbols in it), so a
    // package loaded again finds the folders of its previous loading. Register runs once per
    // loading, and empties them.
    LoadFolder.clear();
    SaveFolder.clear();
    RegisterComponents(PalettePage, {FindClassInfo(TypeInfo<TmkTreeView>())});
    RegisterPropertyEditor(
        TypeInfo<TmkTreeViewNodes>(), nullptr, "",
        PropertyEditorClass<TmkTreeViewNodesProperty>("TmkTreeViewNodesProperty"));
    RegisterComponentEditor(FindClassInfo(TypeInfo<TmkTreeView>()),
                            ComponentEditorClass<TmkTreeViewEditor>("TmkTreeViewEditor"));
}

// ---- TmkTreeViewNodesProperty ----

void TmkTreeViewNodesProperty::Edit() {
    TmkTreeViewNodes* nodes = NodesAt(GetOrdValue());
    if (nodes != nullptr && PopupEditor(nodes))
        Modified();
}

TPropertyAttributes TmkTreeViewNodesProperty::GetAttributes() {
    return TPropertyAttributes{paDialog, paReadOnly};
}

// ---- TmkTreeViewEditor ----

void TmkTreeViewEditor::Edit() {
    ExecuteVerb(vbEditNodes);
}

void TmkTreeViewEditor::ExecuteVerb(int Index) {
    switch (Index) {
    case vbEditNodes:
        if (PopupEditor(GetTree()->GetItems()))
            TellDesigner(GetDesigner());
        break;
    case vbLoadFromFile:
        LoadFromFile();
        break;
    case vbSaveToFile:
        SaveToFile();
        break;
    case vbClearNodes:
        GetTree()->GetItems()->Clear();
        TellDesigner(GetDesigner());
        break;
    case vbAbout: {
        TmkTreeFrmAbout about(QApplication::activeWindow());
        about.exec();
        break;
    }
    default:
        break;
    }
}

String TmkTreeViewEditor::GetVerb(int Index) {
    if (Index < 0 || Index >= VerbCount)
        throw ERangeError("Range check error");
    return VerbCaptions[static_cast<std::size_t>(Index)];
}

int TmkTreeViewEditor::GetVerbCount() {
    return VerbCount;
}

TCustommkTreeView* TmkTreeViewEditor::GetTree() const {
    auto* tree = dynamic_cast<TCustommkTreeView*>(GetComponent());
    if (tree == nullptr)
        throw EInvalidOperation("The component editor of TmkTreeView edits a tree view");
    return tree;
}

void TmkTreeViewEditor::LoadFromFile() {
    TCustommkTreeView* tree = GetTree();
    auto dialog = std::make_unique<TOpenDialog>(Application);
    // The folder is remembered however the dialog ends, a failed load included.
    TScopeExit remember([&] { LoadFolder = ExtractFilePath(dialog->GetFileName()); });
    dialog->SetFilter(LoadFilter);
    dialog->SetDefaultExt(LoadDefaultExt);
    dialog->SetInitialDir(LoadFolder);
    dialog->SetOptions(TOpenOptions{ofHideReadOnly, ofPathMustExist, ofFileMustExist});
    if (dialog->Execute()) {
        // A load that fails part way (bad data after the nodes were cleared) raises before the
        // designer is told, so the form is not marked as changed by it.
        tree->LoadFromFile(dialog->GetFileName());
        TellDesigner(GetDesigner());
    }
}

void TmkTreeViewEditor::SaveToFile() {
    TCustommkTreeView* tree = GetTree();
    auto dialog = std::make_unique<TSaveDialog>(Application);
    TScopeExit remember([&] { SaveFolder = ExtractFilePath(dialog->GetFileName()); });
    dialog->SetFilter(SaveFilter);
    dialog->SetDefaultExt(SaveDefaultExt);
    dialog->SetInitialDir(SaveFolder);
    dialog->SetOptions(TOpenOptions{ofOverwritePrompt, ofPathMustExist});
    // Whatever filter or name was chosen, the file is a binary tree file, which "Load from
    // file..." and the items editor read back; the component does not change, so the designer
    // is not told.
    if (dialog->Execute())
        tree->SaveToFile(dialog->GetFileName(), true);
}

} // namespace mkTreeViewRegister

extern "C" void Register() {
    mkTreeViewRegister::Register();
}
