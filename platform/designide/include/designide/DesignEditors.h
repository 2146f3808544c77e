#pragma once
// The base classes of property editors and component editors.
//
// A property editor stands for one published property of the components selected in the
// designer: it gives the Object Inspector the property's value as text, its attributes (an
// ellipsis button, a list of values, sub-properties, read only, ...) and may open a dialog in
// Edit. A component editor gives a component's context menu its verbs and runs them.

#include <designide/DesignIntf.h>

#include <base/Set.h>

#include <vector>

// What the inspector offers for a property.
enum TPropertyAttribute {
    paValueList,             // the value is picked from GetValues
    paSubProperties,         // the property unfolds into the properties of its object
    paDialog,                // Edit opens a dialog: the inspector shows an ellipsis button
    paMultiSelect,           // offered when several components are selected
    paAutoUpdate,            // SetValue on every change, not only when the user confirms
    paSortList,              // GetValues sorted
    paReadOnly,              // the value cannot be typed
    paRevertable,            // can be set back to the inherited value
    paFullWidthName,         // the name takes the inspector's whole width
    paVolatileSubProperties, // the sub-properties change with the value
    paVCL,                   // handled by the class library itself
    paNotNestable,           // not shown as a sub-property of another property
};
// The set of what the inspector offers for a property.
using TPropertyAttributes = TSet<TPropertyAttribute, paNotNestable>;

// A property value the editor refuses.
MK_DECLARE_EXCEPTION(EPropertyError, Exception);

// The editor of one published property of the selected components.
class TPropertyEditor : public TObject {
public:
    // Components are the selected components that have the property (at least one).
    TPropertyEditor(IDesigner* ADesigner, std::vector<TPersistent*> AComponents,
                    const TPropInfo* APropInfo);

    // What the inspector offers for the property: revertable, a value list for enumerations and
    // booleans, and so on by kind.
    virtual TPropertyAttributes GetAttributes();
    // Runs the editor's dialog (paDialog); the base editor has none.
    virtual void Edit();
    // The value as the inspector shows it: a number, an enumeration's or a constant's name, a set
    // as "[a,b]", a text; empty when the selected components do not agree.
    virtual String GetValue();
    // Sets the value on every selected component and tells the designer. Text that is not a value
    // of the property raises EPropertyError "Invalid property value".
    virtual void SetValue(const String& Value);
    // The values offered in a list (paValueList): an enumeration's or a boolean's names.
    virtual std::vector<String> GetValues();

    // The property's name.
    String GetName() const;
    // The number of selected components the editor stands for.
    int GetPropCount() const { return static_cast<int>(FComponents.size()); }
    // The selected component at Index.
    TPersistent* GetComponent(int Index) const;
    // The property's description.
    const TPropInfo* GetPropInfo() const { return FPropInfo; }
    // The designer of the form.
    IDesigner* GetDesigner() const { return FDesigner; }
    // The ordinal value of the property of the first selected component; for a property that
    // holds an object, the object's address, as the specified IDE gives it.
    Int64 GetOrdValue() const;
    void SetOrdValue(Int64 Value);
    // The text value of the property of the first selected component.
    String GetStrValue() const;
    // Sets the text value on every selected component and tells the designer.
    void SetStrValue(const String& Value);
    // Tells the designer that the form changed.
    void Modified();

private:
    IDesigner* FDesigner;
    std::vector<TPersistent*> FComponents;
    const TPropInfo* FPropInfo;
};

// The editor of a property that holds an object: it shows the object's class name and unfolds
// into the object's own properties.
class TClassProperty : public TPropertyEditor {
public:
    using TPropertyEditor::TPropertyEditor;
    // Multiple selection, sub-properties, read only.
    TPropertyAttributes GetAttributes() override;
    String GetValue() override;
};

// The editor of a component's context-menu verbs and double click.
class TComponentEditor : public TObject {
public:
    // An editor of AComponent on the form of ADesigner.
    TComponentEditor(TComponent* AComponent, IDesigner* ADesigner)
        : FComponent(AComponent), FDesigner(ADesigner) {}

    // The designer's double click.
    virtual void Edit();
    // Runs the verb at Index; the base editor has none.
    virtual void ExecuteVerb(int Index);
    // The caption of the verb at Index.
    virtual String GetVerb(int Index);
    // The number of verbs.
    virtual int GetVerbCount();

    // The component being edited.
    TComponent* GetComponent() const { return FComponent; }
    // The designer of the form.
    IDesigner* GetDesigner() const { return FDesigner; }

private:
    TComponent* FComponent;
    IDesigner* FDesigner;
};

// The editor a component gets when its package registers none: no verbs, and a double click
// that runs the first verb where a descendant adds some.
class TDefaultEditor : public TComponentEditor {
public:
    // The constructors of TComponentEditor.
    using TComponentEditor::TComponentEditor;
    void Edit() override;
};
