/*
 * Keeps the palette entries, property editors and component editors that packages register, and
 * picks the best match for a selection. The Register functions append to shared lists, stamping
 * each entry with the package name that TPackageScope has set. UnregisterPackage later removes
 * entries by that stamp. The Find and Get lookups scan the lists in registration order and let a
 * later entry win a tie, so that order has to be preserved.
 */
#include <designide/DesignRegistry.h>

#include <vcl/Component.h>
#include <vcl/PropInfo.h>

#include <base/SysUtils.h>

#include <algorithm>

namespace {

struct TRegistrations {
    std::vector<TPaletteEntry> Palette;
    std::vector<TPropertyEditorRegistration> PropertyEditors;
    std::vector<TComponentEditorRegistration> ComponentEditors;
    // Copied into each new entry. It starts empty, so registrations made outside a scope belong to
    // no named package.
    String CurrentPackage;
};

// The local static is built on first use, so a registration made during another file's static
// initialisation still finds the lists ready.
TRegistrations& Registrations() {
    static TRegistrations registrations;
    return registrations;
}

// How far up the class tree Derived must walk to reach Base; -1 when it does not descend from it.
int ClassDistance(const TClassInfo* Derived, const TClassInfo* Base) {
    int distance = 0;
    // The same class gives 0, its parent 1, its grandparent 2. A null Derived skips the loop and
    // gives -1.
    for (const TClassInfo* info = Derived; info != nullptr; info = info->Parent(), ++distance)
        if (info == Base)
            return distance;
    return -1;
}

// Whether a property declared with type PropertyType is of the registered type or derives from
// it. Classes are compared through the filer's descriptions, which know their base classes.
bool TypeMatches(const TPropInfo& prop, PTypeInfo registered) {
    if (!prop.ObjectType)
        return false;
    // An exact match needs no class description; only the test for derived types below depends on
    // both types having one.
    if (*prop.ObjectType == registered)
        return true;
    const TClassInfo* base = FindClassInfo(registered);
    const TClassInfo* declared = FindClassInfo(*prop.ObjectType);
    return base != nullptr && declared != nullptr && declared->InheritsFrom(base);
}

} // namespace

void RegisterComponents(const String& Page,
                        const std::vector<const TClassInfo*>& ComponentClasses) {
    auto& r = Registrations();
    // Null classes are skipped and the rest keep their order. Repeated classes are not filtered
    // out, so registering one twice gives two entries.
    for (const TClassInfo* info : ComponentClasses)
        if (info != nullptr)
            r.Palette.push_back({Page, info, r.CurrentPackage});
}

void RegisterPropertyEditor(PTypeInfo PropertyType, const TClassInfo* ComponentClass,
                            const String& PropertyName, const TPropertyEditorClass& EditorClass) {
    auto& r = Registrations();
    r.PropertyEditors.push_back(
        {PropertyType, ComponentClass, PropertyName, EditorClass, r.CurrentPackage});
}

void RegisterComponentEditor(const TClassInfo* ComponentClass,
                             const TComponentEditorClass& EditorClass) {
    auto& r = Registrations();
    r.ComponentEditors.push_back({ComponentClass, EditorClass, r.CurrentPackage});
}

namespace designide {

// The previous name is saved before the body overwrites it and put back by the destructor, so
// scopes can nest and an exception inside Register still restores it. Scopes must end in the
// reverse order of their creation.
TPackageScope::TPackageScope(const String& Package) : FPrevious(Registrations().CurrentPackage) {
    Registrations().CurrentPackage = Package;
}

TPackageScope::~TPackageScope() {
    Registrations().CurrentPackage = FPrevious;
}

// The remaining entries keep their relative order, so ties among them resolve as before. An
// earlier registration that this package had overridden takes effect again.
void UnregisterPackage(const String& Package) {
    auto& r = Registrations();
    const auto of = [&Package](const auto& entry) { return entry.Package == Package; };
    std::erase_if(r.Palette, of);
    std::erase_if(r.PropertyEditors, of);
    std::erase_if(r.ComponentEditors, of);
}

// Refers to the live list, not a copy: registering or unregistering can invalidate iterators and
// element references taken from it.
const std::vector<TPaletteEntry>& PaletteEntries() {
    return Registrations().Palette;
}

const std::vector<TPropertyEditorRegistration>& PropertyEditorRegistrations() {
    return Registrations().PropertyEditors;
}

const std::vector<TComponentEditorRegistration>& ComponentEditorRegistrations() {
    return Registrations().ComponentEditors;
}

std::unique_ptr<TPropertyEditor> FindPropertyEditor(IDesigner* Designer,
                                                    std::vector<TPersistent*> Components,
                                                    const TPropInfo* PropInfo) {
    // An empty selection has to stop here, because all_of is true for an empty range and would let
    // any class limit pass.
    if (PropInfo == nullptr || Components.empty())
        return nullptr;
    // The most specific registration wins: one limited to a property name over one that is not,
    // one limited to a component class over one that is not, and among equals the latest.
    const TPropertyEditorRegistration* best = nullptr;
    int bestScore = -1;
    for (const auto& entry : Registrations().PropertyEditors) {
        if (!TypeMatches(*PropInfo, entry.PropertyType))
            continue;
        if (!entry.PropertyName.empty() && !SameText(entry.PropertyName, PropInfo->Name))
            continue;
        // One component outside the class rules the entry out for the whole selection, as does one
        // without a class description.
        if (entry.ComponentClass != nullptr &&
            !std::all_of(Components.begin(), Components.end(), [&entry](TPersistent* c) {
                const TClassInfo* info = FindClassInfo(c);
                return info != nullptr && info->InheritsFrom(entry.ComponentClass);
            }))
            continue;
        // A name counts 2 and a class 1, so name and class give 3, name alone 2, class alone 1 and
        // neither 0. A name limit therefore outranks a class limit.
        const int score =
            (entry.PropertyName.empty() ? 0 : 2) + (entry.ComponentClass == nullptr ? 0 : 1);
        // Using >= lets the later of two equal scores replace the earlier one; the start value of
        // -1 lets an entry scoring 0 be chosen.
        if (score >= bestScore) {
            best = &entry;
            bestScore = score;
        }
    }
    if (best == nullptr)
        return nullptr;
    // The components are moved only now, since each pass of the loop had to examine them.
    return best->EditorClass.Create(Designer, std::move(Components), PropInfo);
}

std::unique_ptr<TComponentEditor> GetComponentEditor(TComponent* Component, IDesigner* Designer) {
    const TClassInfo* info = FindClassInfo(Component);
    const TComponentEditorRegistration* best = nullptr;
    int bestDistance = -1;
    for (const auto& entry : Registrations().ComponentEditors) {
        const int distance = ClassDistance(info, entry.ComponentClass);
        // The smallest distance wins whatever the order: an editor for the parent (1) beats one
        // for the grandparent (2). With equal distances, <= favours the later registration.
        if (distance >= 0 && (best == nullptr || distance <= bestDistance)) {
            best = &entry;
            bestDistance = distance;
        }
    }
    // Also reached when the component's class has no description, because every distance is then
    // -1.
    if (best == nullptr)
        return std::make_unique<TDefaultEditor>(Component, Designer);
    return best->EditorClass.Create(Component, Designer);
}

} // namespace designide
