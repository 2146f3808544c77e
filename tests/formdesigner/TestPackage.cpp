// A small design-time package for the form designer's tests, built as a shared object that
// exports Register the way component packages do. Like a real package it links the shared
// platform library, and so shares the window kernel, the class registry and the design-time
// interface with the designer that loads it.
//
// Its component, TTestPanel, has a class property Lines (a TTestLines) with a dialog property
// editor, and a component editor with two verbs. The editors ask their questions through
// message boxes, which the tests answer by script.

#include <designide/DesignEditors.h>
#include <designide/DesignIntf.h>

#include <vcl/Dialogs.h>
#include <vcl/PropInfo.h>
#include <vcl/WinControl.h>

namespace {

constexpr Integer PanelWidth = 120;
constexpr Integer PanelHeight = 80;

class TTestLines : public TPersistent {
public:
    const String& GetText() const { return FText; }
    void SetText(const String& Value) { FText = Value; }
    void Add(const String& Line) { FText += (FText.empty() ? "" : ",") + Line; }

private:
    String FText;
};

class TTestPanel : public TWinControl {
public:
    explicit TTestPanel(TComponent* AOwner) : TWinControl(AOwner) {
        SetBounds(0, 0, PanelWidth, PanelHeight);
    }
    TTestLines* GetLines() { return &FLines; }

private:
    TTestLines FLines;
};

// Adds a line when the user answers Yes.
class TTestLinesProperty : public TClassProperty {
public:
    using TClassProperty::TClassProperty;
    TPropertyAttributes GetAttributes() override {
        return TPropertyAttributes{paDialog, paReadOnly, paSubProperties};
    }
    void Edit() override {
        auto* lines = static_cast<TTestLines*>(GetPropInfo()->GetObject(GetComponent(0)));
        if (MessageDlg("Add a line?", mtConfirmation, TMsgDlgButtons{mbYes, mbNo}) == mrYes) {
            lines->Add("line");
            Modified();
        }
    }
};

class TTestPanelEditor : public TDefaultEditor {
public:
    using TDefaultEditor::TDefaultEditor;
    int GetVerbCount() override { return 2; }
    String GetVerb(int Index) override { return Index == 0 ? "Add line" : "Clear lines"; }
    void ExecuteVerb(int Index) override {
        TTestLines* lines = static_cast<TTestPanel*>(GetComponent())->GetLines();
        if (Index == 0)
            lines->Add("verb");
        else
            lines->SetText(String());
        GetDesigner()->Modified();
    }
};

} // namespace

extern "C" __attribute__((visibility("default"))) void Register() {
    RegisterPersistentClass<TTestLines>("TTestLines")
        .Str("Text", &TTestLines::GetText, &TTestLines::SetText);
    const TClassInfo& panel = RegisterPersistentClass<TTestPanel, TWinControl>("TTestPanel")
                                  .Creates([](TComponent* Owner) { return new TTestPanel(Owner); })
                                  .Object("Lines", &TTestPanel::GetLines)
                                  .Info();
    RegisterClass(&panel);
    RegisterComponents("Tests", {&panel});
    RegisterPropertyEditor(TypeInfo<TTestLines>(), &panel, "Lines",
                           PropertyEditorClass<TTestLinesProperty>("TTestLinesProperty"));
    RegisterComponentEditor(&panel, ComponentEditorClass<TTestPanelEditor>("TTestPanelEditor"));
}
