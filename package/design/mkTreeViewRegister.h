#pragma once
// The design-time glue between the component and a form designer: the registration procedure,
// the property editor of every published TmkTreeViewNodes property (an ellipsis that opens the
// items editor), and the component editor of TmkTreeView (five verbs on the component's context
// menu; a double click runs the first).
//
// The component editor bears the class name TmkTreeViewEditor, as does the items editor form
// (mkTreeViewEditor.h). The two are distinct classes; this one lives in the namespace named after
// its unit, mkTreeViewRegister, and is registered under the class name "TmkTreeViewEditor". It
// reaches the form only through PopupEditor.

#include <designide/DesignEditors.h>

#include <mkTreeView/mkTreeView.h>

namespace mkTreeViewRegister {

// The palette page of the component.
inline constexpr const char* PalettePage = "Velmora";

// Registers the component on the palette, the Items property editor and the component editor.
// A form designer calls it once after loading the design-time package, through the exported
// C function Register below.
void Register();

class TmkTreeViewNodesProperty : public TClassProperty {
public:
    using TClassProperty::TClassProperty;
    // Runs the items editor on the edited collection and tells the designer when it was left
    // with OK.
    void Edit() override;
    // An ellipsis button, and nothing else: not typed into, not unfolded, not offered for a
    // selection of several components.
    TPropertyAttributes GetAttributes() override;
};

class TmkTreeViewEditor : public TDefaultEditor {
public:
    using TDefaultEditor::TDefaultEditor;
    // The designer's double click: "Edit nodes...".
    void Edit() override;
    // Runs verb Index; an index outside the verbs does nothing.
    void ExecuteVerb(int Index) override;
    // The verb's caption; an index outside the verbs raises ERangeError.
    String GetVerb(int Index) override;
    int GetVerbCount() override;

private:
    TCustommkTreeView* GetTree() const;
    void LoadFromFile();
    void SaveToFile();
};

} // namespace mkTreeViewRegister

// The entry point a form designer looks up in the loaded package (dlsym "Register") and calls
// inside a designide::TPackageScope.
extern "C" void Register();
