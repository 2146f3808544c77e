#pragma once
// The designer's side of registration: what the loaded packages registered, and the editors for a
// selection. Registrations are kept per package, so that forgetting a package (UnregisterPackage)
// takes its palette entries and editors away again; the class descriptions and resources it
// registered itself stay, as its code does.

#include <designide/DesignEditors.h>
#include <designide/DesignIntf.h>

#include <memory>
#include <vector>

struct TPaletteEntry {
    String Page;
    const TClassInfo* ComponentClass;
    String Package;
};

struct TPropertyEditorRegistration {
    PTypeInfo PropertyType;
    const TClassInfo* ComponentClass; // null: any class
    String PropertyName;              // empty: any name
    TPropertyEditorClass EditorClass;
    String Package;
};

struct TComponentEditorRegistration {
    const TClassInfo* ComponentClass;
    TComponentEditorClass EditorClass;
    String Package;
};

namespace designide {

// Every registration made until the scope ends is recorded as the package's. The designer opens
// one around the call of a package's Register.
class TPackageScope {
public:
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
const std::vector<TPropertyEditorRegistration>& PropertyEditorRegistrations();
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
