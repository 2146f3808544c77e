#pragma once
// The designer's side of registration: what the loaded packages registered, and the editors for a
// selection. Registrations are kept per package, so that forgetting a package (UnregisterPackage)
// takes its palette entries and editors away again; the class descriptions and resources it
// registered itself stay, as its code does.

#include <designide/DesignEditors.h>
#include <designide/DesignIntf.h>

#include <memory>
#include <vector>

// One component class on the palette.
struct TPaletteEntry {
    // The palette page.
    String Page;
    // The component class.
    const TClassInfo* ComponentClass;
    // The package that registered it.
    String Package;
};

// One property editor registration.
struct TPropertyEditorRegistration {
    // The property type the editor is for.
    PTypeInfo PropertyType;
    const TClassInfo* ComponentClass; // null: any class
    String PropertyName;              // empty: any name
    // The editor class.
    TPropertyEditorClass EditorClass;
    // The package that registered it.
    String Package;
};

// One component editor registration.
struct TComponentEditorRegistration {
    // The component class the editor is for, with its descendants.
    const TClassInfo* ComponentClass;
    // The editor class.
    TComponentEditorClass EditorClass;
    // The package that registered it.
    String Package;
};

namespace designide {

// Every registration made until the scope ends is recorded as the package's. The designer opens
// one around the call of a package's Register.
class TPackageScope {
public:
    // Records the registrations from now on as Package's.
    explicit TPackageScope(const String& Package);
    ~TPackageScope();
    TPackageScope(const TPackageScope&) = delete;
    TPackageScope& operator=(const TPackageScope&) = delete;

private:
    String FPrevious;
};

// Forgets everything Package registered.
void UnregisterPackage(const String& Package);

// The registrations in the order they were made.
const std::vector<TPaletteEntry>& PaletteEntries();
// The property editor registrations in the order they were made.
const std::vector<TPropertyEditorRegistration>& PropertyEditorRegistrations();
// The component editor registrations in the order they were made.
const std::vector<TComponentEditorRegistration>& ComponentEditorRegistrations();

// The property editor registered for the property of every component in Components (all of which
// have it), or null when none applies; the designer then uses its own editor for the kind.
std::unique_ptr<TPropertyEditor> FindPropertyEditor(IDesigner* Designer,
                                                    std::vector<TPersistent*> Components,
                                                    const TPropInfo* PropInfo);
// The component editor registered for the component's class or its nearest base class, or a
// TDefaultEditor.
std::unique_ptr<TComponentEditor> GetComponentEditor(TComponent* Component, IDesigner* Designer);

} // namespace designide
