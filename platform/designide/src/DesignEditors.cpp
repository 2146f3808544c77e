/*
 * Turns property values into the inspector's text and back, and gives property and component
 * editors their default behaviour. Reading runs from GetValue through ValueText, which hands
 * ordinal kinds to OrdToText. Writing runs from SetValue through TextToOrd or a branch for the
 * kind, then to every selected component, and ends with one call of Modified. Text that does not
 * fit the property raises EPropertyError before any component is written.
 */
#include <designide/DesignEditors.h>

#include <vcl/Component.h>
#include <vcl/PropInfo.h>

#include <base/DateTimeText.h>
#include <base/Format.h>
#include <base/SysUtils.h>

namespace {

const char InvalidPropertyValue[] = "Invalid property value";

// The inverse of TextToOrd for values that have a name. A value without one is shown as a number,
// so unexpected data still displays.
String OrdToText(const TPropInfo& prop, Int64 value) {
    switch (prop.Kind) {
    // Both bounds are tested before the cast to an unsigned index: with three names, 2 gives the
    // third name, while 3 and -1 appear as digits.
    case TPropKind::Enumeration:
        return value >= 0 && value < static_cast<Int64>(prop.Names.size())
                   ? prop.Names[static_cast<std::size_t>(value)]
                   : IntToStr(value);
    case TPropKind::Boolean:
        return value != 0 ? "True" : "False";
    case TPropKind::Set: {
        String text = "[";
        // Bit i stands for Names[i], so with names a, b, c the value 5 (bits 0 and 2) becomes
        // "[a,c]". The limit of 64 keeps the shift inside the width of the value.
        for (std::size_t i = 0; i < prop.Names.size() && i < 64; ++i)
            if ((static_cast<std::uint64_t>(value) >> i) & 1u) {
                // A length above 1 means a member already follows the opening bracket, so a comma
                // is due.
                if (text.size() > 1)
                    text += ',';
                text += prop.Names[i];
            }
        return text + "]";
    }
    case TPropKind::Ident: {
        String ident;
        if (prop.ToIdent && prop.ToIdent(value, ident))
            return ident;
        return IntToStr(value);
    }
    default:
        return IntToStr(value);
    }
}

// The position in Names is the enumeration's value, or the bit number for a set member. Case is
// ignored, and an unknown name raises instead of returning a marker.
Int64 NameIndex(const TPropInfo& prop, const String& name) {
    for (std::size_t i = 0; i < prop.Names.size(); ++i)
        if (SameText(prop.Names[i], name))
            return static_cast<Int64>(i);
    throw EPropertyError(InvalidPropertyValue);
}

Int64 TextToOrd(const TPropInfo& prop, const String& text) {
    const String value = Trim(text);
    Int64 number = 0;
    switch (prop.Kind) {
    case TPropKind::Enumeration:
        return NameIndex(prop, value);
    case TPropKind::Boolean:
        if (SameText(value, "True"))
            return 1;
        if (SameText(value, "False"))
            return 0;
        throw EPropertyError(InvalidPropertyValue);
    // The brackets are required even for the empty set. "[a, c]" with names a, b, c sets bits 0
    // and 2 and returns 5.
    case TPropKind::Set: {
        if (value.size() < 2 || value.front() != '[' || value.back() != ']')
            throw EPropertyError(InvalidPropertyValue);
        std::uint64_t mask = 0;
        const String inner = value.substr(1, value.size() - 2);
        std::size_t begin = 0;
        // Using <= gives "[]" one pass with an empty member, which is skipped and leaves the mask
        // 0. After the last member, end is inner.size(), so begin moves one past it and the loop
        // stops.
        while (begin <= inner.size()) {
            std::size_t end = inner.find(',', begin);
            if (end == String::npos)
                end = inner.size();
            const String member = Trim(inner.substr(begin, end - begin));
            if (!member.empty())
                mask |= std::uint64_t{1} << NameIndex(prop, member);
            begin = end + 1;
        }
        return static_cast<Int64>(mask);
    }
    // A constant's name is tried first; text that is not one falls through and is read as a plain
    // number, matching the two forms OrdToText produces.
    case TPropKind::Ident:
        if (prop.FromIdent && prop.FromIdent(value, number))
            return number;
        [[fallthrough]];
    default:
        if (!TryStrToInt64(value, number))
            throw EPropertyError(InvalidPropertyValue);
        return number;
    }
}

// The value of the property of one component as the inspector shows it.
String ValueText(const TPropInfo& prop, TPersistent* instance) {
    // Ordinal kinds must leave here, because the switch below has no case for them and would
    // return an empty text.
    if (prop.IsOrdinal())
        return OrdToText(prop, prop.GetOrd(instance));
    switch (prop.Kind) {
    case TPropKind::String:
        return prop.GetStr(instance);
    case TPropKind::Float:
        return FloatToStr(prop.GetFloat(instance));
    case TPropKind::Class: {
        // No object gives an empty text. An object whose class has no description shows the
        // property's name in the parentheses instead of a class name.
        TPersistent* object = prop.GetObject(instance);
        const TClassInfo* info = object != nullptr ? FindClassInfo(object) : nullptr;
        return object == nullptr ? String() : "(" + (info ? info->Name() : prop.Name) + ")";
    }
    case TPropKind::Component: {
        // The cast yields null both for an unset reference and for an object that is not a
        // component, so either shows as empty.
        auto* component = dynamic_cast<TComponent*>(prop.GetObject(instance));
        return component != nullptr ? component->GetName() : String();
    }
    case TPropKind::Event:
        return prop.GetMethod(instance);
    default:
        return String();
    }
}

} // namespace

// The members are tested, not the parameter, which has been moved from by then. Once this passes,
// the other methods can use FComponents.front() and FPropInfo without checking. The pointers are
// not owned, so the components and the description must outlive the editor.
TPropertyEditor::TPropertyEditor(IDesigner* ADesigner, std::vector<TPersistent*> AComponents,
                                 const TPropInfo* APropInfo)
    : FDesigner(ADesigner), FComponents(std::move(AComponents)), FPropInfo(APropInfo) {
    if (FComponents.empty() || FPropInfo == nullptr)
        throw EPropertyError("A property editor needs a property and a component");
}

// Component references and events leave out paMultiSelect, so they are not offered when several
// components are selected.
TPropertyAttributes TPropertyEditor::GetAttributes() {
    TPropertyAttributes attributes{paRevertable};
    if (FPropInfo->Kind == TPropKind::Enumeration || FPropInfo->Kind == TPropKind::Boolean)
        attributes.Include(paValueList), attributes.Include(paSortList);
    if (FPropInfo->Kind != TPropKind::Component && FPropInfo->Kind != TPropKind::Event)
        attributes.Include(paMultiSelect);
    return attributes;
}

void TPropertyEditor::Edit() {}

// Compares the displayed texts, not the raw values: 10 and 12 give an empty result, 10 and 10 give
// "10". An empty result can therefore also mean that all the values are empty.
String TPropertyEditor::GetValue() {
    const String first = ValueText(*FPropInfo, FComponents.front());
    for (std::size_t i = 1; i < FComponents.size(); ++i)
        if (ValueText(*FPropInfo, FComponents[i]) != first)
            return String();
    return first;
}

void TPropertyEditor::SetValue(const String& Value) {
    // SetOrdValue and SetStrValue call Modified themselves; the branches below that write directly
    // must do so on their own.
    if (FPropInfo->IsOrdinal()) {
        SetOrdValue(TextToOrd(*FPropInfo, Value));
        return;
    }
    switch (FPropInfo->Kind) {
    case TPropKind::String:
        // The text is passed on untrimmed, so leading and trailing spaces remain part of the
        // value.
        SetStrValue(Value);
        return;
    case TPropKind::Float: {
        double number = 0;
        // Parsed once before the loop, so bad input cannot leave only some of the components
        // changed.
        if (!TryStrToFloat(Value, number))
            throw EPropertyError(InvalidPropertyValue);
        for (TPersistent* component : FComponents)
            FPropInfo->SetFloat(component, number);
        Modified();
        return;
    }
    // Blank text leaves target null and clears the reference. Any other text is looked up by name
    // from the designer's root, so without a designer or a root it is rejected.
    case TPropKind::Component: {
        TComponent* root = FDesigner != nullptr ? FDesigner->GetRoot() : nullptr;
        TComponent* target = nullptr;
        if (!Trim(Value).empty()) {
            target = root != nullptr ? root->FindComponent(Trim(Value)) : nullptr;
            // The component must be of the property's class, or the property would silently
            // take nothing.
            const TClassInfo* wanted =
                FPropInfo->ObjectType ? FindClassInfo(*FPropInfo->ObjectType) : nullptr;
            const TClassInfo* found = target != nullptr ? FindClassInfo(target) : nullptr;
            // The class is checked only when the property's type has a description. In that case a
            // found component with no description of its own is refused too.
            if (target == nullptr ||
                (wanted != nullptr && (found == nullptr || !found->InheritsFrom(wanted))))
                throw EPropertyError(InvalidPropertyValue);
        }
        for (TPersistent* component : FComponents)
            FPropInfo->SetComponent(component, target);
        Modified();
        return;
    }
    default:
        throw EPropertyError(InvalidPropertyValue);
    }
}

std::vector<String> TPropertyEditor::GetValues() {
    if (FPropInfo->Kind == TPropKind::Enumeration)
        return FPropInfo->Names;
    if (FPropInfo->Kind == TPropKind::Boolean)
        return {"False", "True"};
    return {};
}

String TPropertyEditor::GetName() const {
    return FPropInfo->Name;
}

TPersistent* TPropertyEditor::GetComponent(int Index) const {
    if (Index < 0 || Index >= GetPropCount())
        throw EListError(Format("List index out of bounds (%d)", Index));
    return FComponents[static_cast<std::size_t>(Index)];
}

// Reads the first component only, even when the others differ. Properties that are not ordinal but
// have an object getter return the pointer converted to an integer.
Int64 TPropertyEditor::GetOrdValue() const {
    if (FPropInfo->IsOrdinal())
        return FPropInfo->GetOrd(FComponents.front());
    if (FPropInfo->GetObject)
        return static_cast<Int64>(
            reinterpret_cast<std::intptr_t>(FPropInfo->GetObject(FComponents.front())));
    throw EPropertyError(InvalidPropertyValue);
}

// The kind is checked but not the range of Value; the number goes to each component's setter as
// given.
void TPropertyEditor::SetOrdValue(Int64 Value) {
    if (!FPropInfo->IsOrdinal())
        throw EPropertyError(InvalidPropertyValue);
    for (TPersistent* component : FComponents)
        FPropInfo->SetOrd(component, Value);
    Modified();
}

String TPropertyEditor::GetStrValue() const {
    if (FPropInfo->Kind != TPropKind::String)
        throw EPropertyError(InvalidPropertyValue);
    return FPropInfo->GetStr(FComponents.front());
}

void TPropertyEditor::SetStrValue(const String& Value) {
    if (FPropInfo->Kind != TPropKind::String)
        throw EPropertyError(InvalidPropertyValue);
    for (TPersistent* component : FComponents)
        FPropInfo->SetStr(component, Value);
    Modified();
}

// An editor may be built without a designer; changes then reach the components and nobody is
// notified.
void TPropertyEditor::Modified() {
    if (FDesigner != nullptr)
        FDesigner->Modified();
}

// Replaces the base attributes instead of adding to them, so paRevertable is not included.
TPropertyAttributes TClassProperty::GetAttributes() {
    return TPropertyAttributes{paMultiSelect, paSubProperties, paReadOnly};
}

// Looks at the first component only, without the comparison the base class makes. Unlike
// ValueText, a null object shows the property's name in parentheses, not an empty text.
String TClassProperty::GetValue() {
    TPersistent* object = GetPropInfo()->GetObject(GetComponent(0));
    const TClassInfo* info = object != nullptr ? FindClassInfo(object) : nullptr;
    return "(" + (info != nullptr ? info->Name() : GetName()) + ")";
}

// Both calls are virtual, so a descendant that overrides GetVerbCount and ExecuteVerb gets its
// first verb run here without overriding Edit.
void TComponentEditor::Edit() {
    if (GetVerbCount() > 0)
        ExecuteVerb(0);
}

void TComponentEditor::ExecuteVerb(int) {}

String TComponentEditor::GetVerb(int) {
    return String();
}

int TComponentEditor::GetVerbCount() {
    return 0;
}

void TDefaultEditor::Edit() {
    // There is no code editor to open an event handler in; the first verb, where a descendant
    // adds verbs, is what a double click does.
    TComponentEditor::Edit();
}
