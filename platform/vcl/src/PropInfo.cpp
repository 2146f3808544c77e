/*
 * Holds the run-time descriptions of classes and their properties, so that code can find a class
 * by name, list its properties and create instances without knowing the C++ type. Each C++ type
 * gets one description linked to its parent's, and most lookups climb that chain from the derived
 * class upwards. Being described and being findable by name are separate steps: only RegisterClass
 * enters a class in the name map. The tables are shared by the whole process and carry no lock, so
 * registration has to be finished before other threads look classes up.
 */
#include <vcl/PropInfo.h>

#include <base/Format.h>
#include <base/SysUtils.h>
#include <gfx/Color.h>
#include <gfx/Font.h>
#include <vcl/Component.h>
#include <vcl/Control.h>
#include <vcl/Form.h>
#include <vcl/Menus.h>
#include <vcl/Messages.h>
#include <vcl/WinControl.h>

#include <map>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace {

constexpr char SClassNotFound[] = "Class %s not found";

// Descriptions live for the whole program; the maps hold them by C++ type and the class registry
// by upper-cased class name.
struct TRegistry {
    // Owns the descriptions. Each sits in its own allocation, so the plain pointers kept in
    // byName, in tests and in child descriptions stay valid when the map grows.
    std::unordered_map<std::type_index, std::unique_ptr<TClassInfo>> byType;
    // Borrowed pointers. A class absent here may still be described in byType.
    std::map<String, const TClassInfo*> byName;
    // Type tests of described classes, so that an instance of an undescribed subclass finds the
    // most derived described class it belongs to.
    std::vector<std::pair<const TClassInfo*, std::function<bool(const TPersistent*)>>> tests;
};

// Built on first use, so a registration made while another unit's static objects are being
// initialised already finds the tables in place.
TRegistry& Registry() {
    static TRegistry registry;
    return registry;
}

// Counts the classes in the chain, info included: null gives 0, a class without a parent 1, its
// child 2.
int Depth(const TClassInfo* info) {
    int depth = 0;
    for (; info != nullptr; info = info->Parent())
        ++depth;
    return depth;
}

// The value has to stay before the name, here and in TCursorName: the lookup templates unpack
// entries by position.
struct TColorName {
    TColor Color;
    const char* Name;
};

struct TCursorName {
    TCursor Cursor;
    const char* Name;
};

// The built-in cursors, named as form files and the Object Inspector name them.
constexpr TCursorName CursorNames[] = {
    {crDefault, "crDefault"},
    {crNone, "crNone"},
    {crArrow, "crArrow"},
    {crCross, "crCross"},
    {crIBeam, "crIBeam"},
    {crSizeNESW, "crSizeNESW"},
    {crSizeNS, "crSizeNS"},
    {crSizeNWSE, "crSizeNWSE"},
    {crSizeWE, "crSizeWE"},
    {crUpArrow, "crUpArrow"},
    {crHourGlass, "crHourGlass"},
    {crDrag, "crDrag"},
    {crNoDrop, "crNoDrop"},
    {crHSplit, "crHSplit"},
    {crVSplit, "crVSplit"},
    {crMultiDrag, "crMultiDrag"},
    {crNo, "crNo"},
    {crHandPoint, "crHandPoint"},
    {crSizeAll, "crSizeAll"},
};

// The two directions through a table of named constants: entries with a value and a name.
template <class Table> bool ValueToName(const Table& table, Int64 value, String& name) {
    // The first match wins, so table order decides between constants that share a value. When
    // nothing matches, name keeps what it held.
    for (const auto& [entryValue, entryName] : table)
        if (entryValue == value) {
            name = entryName;
            return true;
        }
    return false;
}

template <class Table> bool NameToValue(const Table& table, const String& name, Int64& value) {
    // Letter case does not matter in the name, and value is left untouched when no entry matches.
    for (const auto& [entryValue, entryName] : table)
        if (SameText(name, entryName)) {
            value = entryValue;
            return true;
        }
    return false;
}

// The colour constants a form file names instead of writing their values.
constexpr TColorName ColorNames[] = {
    {clBlack, "clBlack"},
    {clMaroon, "clMaroon"},
    {clGreen, "clGreen"},
    {clOlive, "clOlive"},
    {clNavy, "clNavy"},
    {clPurple, "clPurple"},
    {clTeal, "clTeal"},
    {clGray, "clGray"},
    {clSilver, "clSilver"},
    {clRed, "clRed"},
    {clLime, "clLime"},
    {clYellow, "clYellow"},
    {clBlue, "clBlue"},
    {clFuchsia, "clFuchsia"},
    {clAqua, "clAqua"},
    {clWhite, "clWhite"},
    {clMoneyGreen, "clMoneyGreen"},
    {clSkyBlue, "clSkyBlue"},
    {clCream, "clCream"},
    {clMedGray, "clMedGray"},
    {clActiveBorder, "clActiveBorder"},
    {clActiveCaption, "clActiveCaption"},
    {clAppWorkSpace, "clAppWorkSpace"},
    {clBackground, "clBackground"},
    {clBtnFace, "clBtnFace"},
    {clBtnHighlight, "clBtnHighlight"},
    {clBtnShadow, "clBtnShadow"},
    {clBtnText, "clBtnText"},
    {clCaptionText, "clCaptionText"},
    {clDefault, "clDefault"},
    {clGrayText, "clGrayText"},
    {clHighlight, "clHighlight"},
    {clHighlightText, "clHighlightText"},
    {clInactiveBorder, "clInactiveBorder"},
    {clInactiveCaption, "clInactiveCaption"},
    {clInactiveCaptionText, "clInactiveCaptionText"},
    {clInfoBk, "clInfoBk"},
    {clInfoText, "clInfoText"},
    {clMenu, "clMenu"},
    {clMenuText, "clMenuText"},
    {clNone, "clNone"},
    {clScrollBar, "clScrollBar"},
    {cl3DDkShadow, "cl3DDkShadow"},
    {cl3DLight, "cl3DLight"},
    {clWindow, "clWindow"},
    {clWindowFrame, "clWindowFrame"},
    {clWindowText, "clWindowText"},
    {clHotLight, "clHotLight"},
    {clGradientActiveCaption, "clGradientActiveCaption"},
    {clGradientInactiveCaption, "clGradientInactiveCaption"},
    {clMenuHighlight, "clMenuHighlight"},
    {clMenuBar, "clMenuBar"},
};

} // namespace

// Recursion puts the properties of the topmost ancestor first and the class's own last. With A and
// B in the parent and B and C here, the result is A, this class's B, C. The pointers refer to the
// entries inside the descriptions and are not copies.
std::vector<const TPropInfo*> TClassInfo::Properties() const {
    std::vector<const TPropInfo*> props =
        FParent != nullptr ? FParent->Properties() : std::vector<const TPropInfo*>{};
    for (const auto& prop : FProps) {
        // A class may redeclare an inherited property (a new default, say); it keeps its place.
        bool replaced = false;
        for (auto& inherited : props)
            if (SameText(inherited->Name, prop.Name)) {
                inherited = &prop;
                replaced = true;
            }
        if (!replaced)
            props.push_back(&prop);
    }
    return props;
}

// Searches the class before its parents, so a redeclared property hides the inherited one, in
// agreement with Properties. Gives null when the whole chain lacks the name.
const TPropInfo* TClassInfo::FindProperty(const String& name) const {
    for (const TClassInfo* info = this; info != nullptr; info = info->FParent)
        for (const auto& prop : info->FProps)
            if (SameText(prop.Name, name))
                return &prop;
    return nullptr;
}

// A class counts as inheriting from itself, and a null other gives false. Comparing addresses is
// enough because a C++ type has just one description.
bool TClassInfo::InheritsFrom(const TClassInfo* other) const {
    for (const TClassInfo* info = this; info != nullptr; info = info->FParent)
        if (info == other)
            return true;
    return false;
}

// Finds the nearest factory up the chain. A described class without its own therefore gets an
// ancestor's, which makes an object of that ancestor's type: a class described under TForm without
// Creates would yield a plain TForm. The result points at the stored function, and null means that
// no class in the chain can be created.
const TComponentFactory* TClassInfo::Factory() const {
    for (const TClassInfo* info = this; info != nullptr; info = info->FParent)
        if (info->FFactory)
            return &info->FFactory;
    return nullptr;
}

// The nearest getter applies, so the one given to TControl also serves TWinControl and the forms.
// It is null for a class such as TPopupMenu, whose chain sets none.
const TParentGetter* TClassInfo::ParentGetter() const {
    for (const TClassInfo* info = this; info != nullptr; info = info->FParent)
        if (info->FParentGetter)
            return &info->FParentGetter;
    return nullptr;
}

// Climbs the chain as ParentGetter does. Parenting takes the getter and the setter together, so a
// class that overrides one has to supply both.
const TParentSetter* TClassInfo::ParentSetter() const {
    for (const TClassInfo* info = this; info != nullptr; info = info->FParent)
        if (info->FParentSetter)
            return &info->FParentSetter;
    return nullptr;
}

// Only the nearest hook is returned; hooks do not add up. A subclass that sets its own replaces
// TControl's and must itself do the csReadingState work and send the parent notifications.
const TReadStateHook* TClassInfo::ReadStateHook() const {
    for (const TClassInfo* info = this; info != nullptr; info = info->FParent)
        if (info->FReadStateHook)
            return &info->FReadStateHook;
    return nullptr;
}

// Registering a type again returns the existing description and ignores the new name and parent.
// The parent is kept as a pointer, so it has to be described first and must not go away.
TClassInfo& RegisterClassInfo(std::type_index type, const String& name, const TClassInfo* parent) {
    auto& registry = Registry();
    auto& slot = registry.byType[type];
    if (!slot)
        slot = std::make_unique<TClassInfo>(name, parent);
    return *slot;
}

// Matches the exact C++ type only; a subclass that was not described gives null. The overload for
// instances handles that case.
const TClassInfo* FindClassInfo(std::type_index type) {
    const auto& byType = Registry().byType;
    const auto found = byType.find(type);
    return found != byType.end() ? found->second.get() : nullptr;
}

const TClassInfo* FindClassInfo(const TPersistent* instance) {
    if (instance == nullptr)
        return nullptr;
    // Dereferencing makes typeid report the object's dynamic type rather than TPersistent, hence
    // the null check before it.
    if (const TClassInfo* exact = FindClassInfo(std::type_index(typeid(*instance))))
        return exact;
    const TClassInfo* best = nullptr;
    // An undescribed subclass of TForm passes the tests of TControl, TWinControl, TCustomForm and
    // TForm alike; the greatest depth picks TForm. Among equally deep matches the one registered
    // first stays.
    for (const auto& [info, test] : Registry().tests)
        if (test(instance) && (best == nullptr || Depth(info) > Depth(best)))
            best = info;
    return best;
}

namespace kernel {
// Remembers how to recognise instances of a described class (see GetClassInfo).
void RegisterInstanceTest(const TClassInfo* info, std::function<bool(const TPersistent*)> test) {
    // Repeats are not filtered out. They cannot change a result, because FindClassInfo replaces
    // its best match only with a deeper one.
    Registry().tests.emplace_back(info, std::move(test));
}
} // namespace kernel

void RegisterClass(const TClassInfo* info) {
    // The upper-cased key makes lookups ignore case. A second class with the same name silently
    // takes the place of the first.
    Registry().byName[UpperCase(info->Name())] = info;
}

void UnRegisterClass(const TClassInfo* info) {
    auto& byName = Registry().byName;
    const auto found = byName.find(UpperCase(info->Name()));
    // If another class has since taken over the name, its entry stays. The description itself
    // remains in byType, so existing instances are still recognised.
    if (found != byName.end() && found->second == info)
        byName.erase(found);
}

// Returns null for an unknown name, for callers that can go on without the class; FindClass raises
// EClassNotFound instead.
const TClassInfo* GetClass(const String& className) {
    const auto& byName = Registry().byName;
    const auto found = byName.find(UpperCase(className));
    return found != byName.end() ? found->second : nullptr;
}

const TClassInfo* FindClass(const String& className) {
    const TClassInfo* info = GetClass(className);
    if (info == nullptr)
        throw EClassNotFound(Format(SClassNotFound, className));
    return info;
}

bool ColorToIdent(Int64 color, String& ident) {
    return ValueToName(ColorNames, color, ident);
}

bool IdentToColor(const String& ident, Int64& color) {
    return NameToValue(ColorNames, ident, color);
}

bool CursorToIdent(Int64 cursor, String& ident) {
    return ValueToName(CursorNames, cursor, ident);
}

bool IdentToCursor(const String& ident, Int64& cursor) {
    return NameToValue(CursorNames, ident, cursor);
}

// May be called any number of times: the first call does the work, and calls made meanwhile from
// other threads wait for it to finish. Base classes come before the classes that name them as
// parent. The order of the property calls matters as well, since Properties lists them in that
// order.
void RegisterPlatformClasses() {
    static std::once_flag once;
    std::call_once(once, [] {
        // Where std::nullopt is passed, the property has no default value; of the font's
        // properties only Pitch is given one.
        RegisterPersistentClass<TFont>("TFont")
            .Int("Charset", &TFont::GetCharset, &TFont::SetCharset, std::nullopt)
            .Ident("Color", &TFont::GetColor, &TFont::SetColor, std::nullopt)
            .Int("Height", &TFont::GetHeight, &TFont::SetHeight, std::nullopt)
            .Str("Name", &TFont::GetName, &TFont::SetName)
            .Enum("Pitch", {"fpDefault", "fpVariable", "fpFixed"}, &TFont::GetPitch,
                  &TFont::SetPitch, fpDefault)
            .Set("Style", {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"}, &TFont::GetStyle,
                 &TFont::SetStyle, std::nullopt);

        // Described but not passed to RegisterClass, so GetClass does not find it by name. It is
        // here to give Tag to the classes below it.
        RegisterPersistentClass<TComponent>("TComponent")
            .Int("Tag", &TComponent::GetTag, &TComponent::SetTag, 0);

        // Creates supplies the factory and RegisterClass the name; reading a menu by its class
        // name needs both.
        RegisterClass(
            &RegisterPersistentClass<TPopupMenu, TComponent>("TPopupMenu")
                 .Creates([](TComponent* Owner) { return new TPopupMenu(Owner); })
                 .Bool("AutoPopup", &TPopupMenu::GetAutoPopup, &TPopupMenu::SetAutoPopup, true)
                 .Info());

        // Each StoredIf qualifies the property just before it, so the two must stay together.
        // Color, Font and ShowHint are thus stored only while the matching Parent property is
        // false, that is, when the control has a value of its own.
        auto control = RegisterPersistentClass<TControl, TComponent>("TControl");
        control
            .Parenting([](TControl* c) -> TComponent* { return c->GetParent(); },
                       [](TControl* c, TComponent* parent) {
                           // A control read under a component that cannot parent it stays
                           // without a parent, as a non-visual component would.
                           c->SetParent(dynamic_cast<TWinControl*>(parent));
                       })
            .ReadingState([](TControl* c, bool done) {
                // The hook runs with done false before the properties are read and with done true
                // afterwards. This is a copy of the state, so a change reaches the control only
                // through SetControlState.
                TControlState state = c->GetControlState();
                if (!done) {
                    c->SetControlState(state.Include(csReadingState));
                    return;
                }
                // The flag has to go before the messages below are sent, or their handlers would
                // still see a control that is being read.
                c->SetControlState(state.Exclude(csReadingState));
                // What the parent hands down was not taken while reading; take it now.
                if (c->GetParent() != nullptr) {
                    c->Perform(CM_PARENTCOLORCHANGED, 0, 0);
                    c->Perform(CM_PARENTFONTCHANGED, 0, 0);
                    c->Perform(CM_PARENTSHOWHINTCHANGED, 0, 0);
                }
            })
            .Int("Left", &TControl::GetLeft, &TControl::SetLeft, std::nullopt)
            .Int("Top", &TControl::GetTop, &TControl::SetTop, std::nullopt)
            .Int("Width", &TControl::GetWidth, &TControl::SetWidth, std::nullopt)
            .Int("Height", &TControl::GetHeight, &TControl::SetHeight, std::nullopt)
            .Ident("Cursor", &TControl::GetCursor, &TControl::SetCursor, crDefault, CursorToIdent,
                   IdentToCursor)
            .Str("Hint", &TControl::GetHint, &TControl::SetHint)
            .Int("HelpContext", &TControl::GetHelpContext, &TControl::SetHelpContext, 0)
            .Bool("ParentColor", &TControl::GetParentColor, &TControl::SetParentColor, true)
            .Ident("Color", &TControl::GetColor, &TControl::SetColor, std::nullopt)
            .StoredIf([](TControl* c) { return !c->GetParentColor(); })
            .Bool("ParentFont", &TControl::GetParentFont, &TControl::SetParentFont, true)
            .Object("Font", &TControl::GetFont)
            .StoredIf([](TControl* c) { return !c->GetParentFont(); })
            .Bool("ParentShowHint", &TControl::GetParentShowHint, &TControl::SetParentShowHint,
                  true)
            .Bool("ShowHint", &TControl::GetShowHint, &TControl::SetShowHint, false)
            .StoredIf([](TControl* c) { return !c->GetParentShowHint(); })
            .Bool("Enabled", &TControl::GetEnabled, &TControl::SetEnabled, true)
            .Bool("Visible", &TControl::GetVisible, &TControl::SetVisible, true)
            .Reference<TPopupMenu>("PopupMenu", &TControl::GetPopupMenu, &TControl::SetPopupMenu);

        // TabOrder is stored only for a control with a parent, because it is a position among that
        // parent's children. A top-level form therefore leaves it out.
        RegisterPersistentClass<TWinControl, TControl>("TWinControl")
            .Int("TabOrder", &TWinControl::GetTabOrder, &TWinControl::SetTabOrder, std::nullopt)
            .StoredIf([](TWinControl* c) { return c->GetParent() != nullptr; })
            .Bool("TabStop", &TWinControl::GetTabStop, &TWinControl::SetTabStop, false);

        // Has neither a factory nor a registered name, so it cannot be created from a file; it
        // only passes its properties on to TForm.
        RegisterPersistentClass<TCustomForm, TWinControl>("TCustomForm")
            .Str("Caption", &TCustomForm::GetCaption, &TCustomForm::SetCaption)
            .Bool("KeyPreview", &TCustomForm::GetKeyPreview, &TCustomForm::SetKeyPreview, false);
        // A plain form can be read back by its class name, as the design-time host saves them.
        RegisterClass(&RegisterPersistentClass<TForm, TCustomForm>("TForm")
                           .Creates([](TComponent* Owner) { return new TForm(Owner); })
                           .Info());
    });
}
