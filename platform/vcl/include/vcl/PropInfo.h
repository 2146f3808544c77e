#pragma once
// Published properties without language reflection. Each class that is stored in form files
// declares a small table of its published properties, in declaration order, with accessors, a
// default value and a "stored" test; a derived class inherits the table of its base class and
// appends its own. The form filer walks these tables to write an object and to find a property
// by name when reading one.
//
// A component author declares a class once, for example:
//
//   RegisterPersistentClass<TMyControl, TWinControl>()
//       .Creates([](TComponent* Owner) { return new TMyControl(Owner); })
//       .Int("Indent", &TMyControl::GetIndent, &TMyControl::SetIndent, 19)
//       .Enum("BorderStyle", {"bsNone", "bsSingle"}, &TMyControl::GetBorderStyle,
//             &TMyControl::SetBorderStyle, bsSingle)
//       .Object("Font", &TMyControl::GetFont);
//
// Classes that can be created by name (every component class in a form file) also go into the
// class registry with a factory, which FindClass and GetClass search.

#include <base/Classes.h>
#include <base/Exceptions.h>

#include <concepts>
#include <functional>
#include <optional>
#include <typeindex>
#include <vector>

class TComponent;

// How a published property is stored in form files.
enum class TPropKind {
    Integer,     // an integer, Int64 wide
    Enumeration, // an ordinal stored by the names in Names
    Set,         // a set stored by the names of its members; the value is a bit mask
    String,
    Boolean,
    Ident, // an integer that may be written as a named constant (colours, cursors)
    Float,
    Class,     // a persistent sub-object (Font, Items) whose properties are stored with dots
    Component, // a reference to another component, stored by name
    Event,     // an event handler, stored by the name of its method
};

// One published property. Ordinal kinds (Integer, Enumeration, Set, Boolean, Ident) share the
// ordinal accessors; the others have their own.
struct TPropInfo {
    // The property's name.
    String Name;
    // How the property is stored.
    TPropKind Kind = TPropKind::Integer;
    // The member names of an enumeration or a set, in ordinal order.
    std::vector<String> Names;

    // The ordinal value of the property of an object.
    std::function<Int64(TPersistent*)> GetOrd;
    // Sets the ordinal value of the property of an object.
    std::function<void(TPersistent*, Int64)> SetOrd;
    // The text value of a String property.
    std::function<String(TPersistent*)> GetStr;
    // Sets the text value of a String property.
    std::function<void(TPersistent*, const String&)> SetStr;
    // The value of a Float property.
    std::function<double(TPersistent*)> GetFloat;
    // Sets the value of a Float property.
    std::function<void(TPersistent*, double)> SetFloat;
    // Class: the sub-object itself; Component: the referenced component (or null).
    std::function<TPersistent*(TPersistent*)> GetObject;
    // Component: sets the referenced component (or null).
    std::function<void(TPersistent*, TComponent*)> SetComponent;
    // Class and Component: the declared class of the object (a form designer picks property
    // editors by it).
    std::optional<std::type_index> ObjectType;
    // Event: the name of the handler's method (empty when none) and binding a method by name of
    // the component being read (the root of the form) to the event.
    std::function<String(TPersistent*)> GetMethod;
    std::function<void(TPersistent*, const String&, TComponent* Root)> SetMethod;
    // Ident: the two directions between values and constant names; false when there is none.
    std::function<bool(Int64, String&)> ToIdent;
    // Ident: the value of a constant name; false when there is none.
    std::function<bool(const String&, Int64&)> FromIdent;

    // An ordinal value equal to the default is not written. A property without a default (and
    // every string, float and reference) is written whenever it is not empty or zero.
    std::optional<Int64> Default;
    // When set and false for an object, the property is not written.
    std::function<bool(TPersistent*)> Stored;

    // Whether the property is of an ordinal kind.
    bool IsOrdinal() const {
        return Kind == TPropKind::Integer || Kind == TPropKind::Enumeration ||
               Kind == TPropKind::Set || Kind == TPropKind::Boolean || Kind == TPropKind::Ident;
    }
};

// Makes a component of a class, owned by Owner.
using TComponentFactory = std::function<TComponent*(TComponent* Owner)>;

// How the form filer finds a component's place in the form: the component whose child it is
// written under (its parent control), and making it that child again when it is read.
using TParentGetter = std::function<TComponent*(TComponent*)>;
// Makes a component read from a form file the child of Parent.
using TParentSetter = std::function<void(TComponent*, TComponent* Parent)>;
// Called on a component read from a form file before its properties are read (Done false) and
// after its properties and children (Done true), as a class's ReadState would.
using TReadStateHook = std::function<void(TComponent*, bool Done)>;

// The registered description of one class.
class TClassInfo {
public:
    // A description of the class name, derived from parent (null for none).
    TClassInfo(String name, const TClassInfo* parent) : FName(std::move(name)), FParent(parent) {}

    // The class name.
    const String& Name() const { return FName; }
    // The description of the base class; null for none.
    const TClassInfo* Parent() const { return FParent; }
    // The properties of the base classes first, then this class's own, each in declaration order.
    std::vector<const TPropInfo*> Properties() const;
    // Searches this class and its bases, without regard to case.
    const TPropInfo* FindProperty(const String& name) const;
    // Whether this class is other or derives from it.
    bool InheritsFrom(const TClassInfo* other) const;

    // The nearest factory, parent getter and parent setter of this class or its bases.
    const TComponentFactory* Factory() const;
    // The nearest parent getter; null for none.
    const TParentGetter* ParentGetter() const;
    // The nearest parent setter; null for none.
    const TParentSetter* ParentSetter() const;
    // The nearest read-state hook; null for none.
    const TReadStateHook* ReadStateHook() const;

private:
    template <class, class> friend class TClassBuilder;
    friend TClassInfo& RegisterClassInfo(std::type_index, const String&, const TClassInfo*);

    String FName;
    const TClassInfo* FParent;
    std::vector<TPropInfo> FProps;
    TComponentFactory FFactory;
    TParentGetter FParentGetter;
    TParentSetter FParentSetter;
    TReadStateHook FReadStateHook;
};

// The description registered for the run-time class of instance, or for the nearest class it was
// registered under; null when the class was never registered.
const TClassInfo* FindClassInfo(const TPersistent* instance);
const TClassInfo* FindClassInfo(std::type_index type);
// Finds or adds the description of a C++ class. Registering a class again returns the existing
// description, to which the builder appends nothing new when the properties already exist.
TClassInfo& RegisterClassInfo(std::type_index type, const String& name, const TClassInfo* parent);

// The class registry for creating components by class name. RegisterClass makes a described
// class with a factory findable by its name; FindClass raises EClassNotFound "Class X not found"
// for an unknown name and GetClass returns null instead.
void RegisterClass(const TClassInfo* info);
// Takes a class out of the registry.
void UnRegisterClass(const TClassInfo* info);
// The registered class of that name; raises EClassNotFound for none.
const TClassInfo* FindClass(const String& className);
// The registered class of that name; null for none.
const TClassInfo* GetClass(const String& className);

// Describes the persistent classes of the platform (TComponent, TControl, TWinControl,
// TCustomForm, TForm, TFont) and registers TForm for creation by name. Called by the filer before
// it reads or writes; calling it again does nothing.
void RegisterPlatformClasses();

// The colour constants by name ("clWindow", "clRed"), as form files write colours.
bool ColorToIdent(Int64 color, String& ident);
// The colour of a colour constant's name.
bool IdentToColor(const String& ident, Int64& color);
// The built-in cursors by name ("crHandPoint"), as form files write cursors.
bool CursorToIdent(Int64 cursor, String& ident);
// The cursor of a cursor constant's name.
bool IdentToCursor(const String& ident, Int64& cursor);

// Builds the description of class T whose base class is Base.
template <class T, class Base = void> class TClassBuilder {
public:
    // A builder that adds to the description info.
    explicit TClassBuilder(TClassInfo& info) : FInfo(info) {}

    // The description being built.
    TClassInfo& Info() { return FInfo; }

    // Gives the class a factory, so that the filer can make its instances.
    TClassBuilder& Creates(TComponentFactory factory) {
        FInfo.FFactory = std::move(factory);
        return *this;
    }
    // Tells the filer how to find a component's parent and make it a child again.
    TClassBuilder& Parenting(std::function<TComponent*(T*)> get,
                             std::function<void(T*, TComponent*)> set) {
        FInfo.FParentGetter = [get](TComponent* c) { return get(static_cast<T*>(c)); };
        FInfo.FParentSetter = [set](TComponent* c, TComponent* p) { set(static_cast<T*>(c), p); };
        return *this;
    }

    // Sets the hook called before and after a component of the class is read.
    TClassBuilder& ReadingState(std::function<void(T*, bool Done)> hook) {
        FInfo.FReadStateHook = [hook](TComponent* c, bool done) { hook(static_cast<T*>(c), done); };
        return *this;
    }

    // An integer property; get and set are member function pointers or callables on T.
    template <class G, class S>
    TClassBuilder& Int(const char* name, G get, S set, std::optional<Int64> def = Int64{0}) {
        return Ordinal(name, TPropKind::Integer, {}, get, set, def);
    }
    // A boolean property.
    template <class G, class S> TClassBuilder& Bool(const char* name, G get, S set, bool def) {
        return Ordinal(name, TPropKind::Boolean, {}, get, set, Int64{def});
    }
    // An enumeration property whose values are named in ordinal order.
    template <class G, class S>
    TClassBuilder& Enum(const char* name, std::vector<String> names, G get, S set,
                        std::optional<Int64> def) {
        return Ordinal(name, TPropKind::Enumeration, std::move(names), get, set, def);
    }
    // A set of TSet type; its members are named in ordinal order.
    template <class G, class S>
    TClassBuilder& Set(const char* name, std::vector<String> names, G get, S set,
                       std::optional<Int64> defMask) {
        TPropInfo& p = Add(name, TPropKind::Set);
        p.Names = std::move(names);
        p.GetOrd = [get](TPersistent* o) {
            return static_cast<Int64>(std::invoke(get, Self(o)).Mask());
        };
        p.SetOrd = [set](TPersistent* o, Int64 v) {
            using S0 = std::remove_cvref_t<decltype(std::invoke(std::declval<G>(), Self(o)))>;
            std::invoke(set, Self(o), S0::FromMask(static_cast<std::uint64_t>(v)));
        };
        p.Default = defMask;
        return *this;
    }
    // An integer stored as a constant's name where it has one, such as a colour.
    template <class G, class S>
    TClassBuilder& Ident(const char* name, G get, S set, std::optional<Int64> def,
                         std::function<bool(Int64, String&)> toIdent = ColorToIdent,
                         std::function<bool(const String&, Int64&)> fromIdent = IdentToColor) {
        Ordinal(name, TPropKind::Ident, {}, get, set, def);
        FInfo.FProps.back().ToIdent = std::move(toIdent);
        FInfo.FProps.back().FromIdent = std::move(fromIdent);
        return *this;
    }
    // A string property.
    template <class G, class S> TClassBuilder& Str(const char* name, G get, S set) {
        TPropInfo& p = Add(name, TPropKind::String);
        p.GetStr = [get](TPersistent* o) { return String(std::invoke(get, Self(o))); };
        p.SetStr = [set](TPersistent* o, const String& v) { std::invoke(set, Self(o), v); };
        return *this;
    }
    // A floating point property.
    template <class G, class S> TClassBuilder& Float(const char* name, G get, S set) {
        TPropInfo& p = Add(name, TPropKind::Float);
        p.GetFloat = [get](TPersistent* o) { return double(std::invoke(get, Self(o))); };
        p.SetFloat = [set](TPersistent* o, double v) { std::invoke(set, Self(o), v); };
        return *this;
    }
    // A persistent sub-object owned by the object; it is read and written in place.
    template <class G> TClassBuilder& Object(const char* name, G get) {
        TPropInfo& p = Add(name, TPropKind::Class);
        p.GetObject = [get](TPersistent* o) {
            return static_cast<TPersistent*>(std::invoke(get, Self(o)));
        };
        using O =
            std::remove_pointer_t<std::remove_cvref_t<decltype(std::invoke(get, Self(nullptr)))>>;
        p.ObjectType = std::type_index(typeid(O));
        return *this;
    }
    // A reference to a component of type C.
    template <class C, class G, class S> TClassBuilder& Reference(const char* name, G get, S set) {
        TPropInfo& p = Add(name, TPropKind::Component);
        p.GetObject = [get](TPersistent* o) {
            return static_cast<TPersistent*>(std::invoke(get, Self(o)));
        };
        p.SetComponent = [set](TPersistent* o, TComponent* c) {
            std::invoke(set, Self(o), dynamic_cast<C*>(c));
        };
        p.ObjectType = std::type_index(typeid(C));
        return *this;
    }
    // An event property, stored by the name of its handler's method.
    TClassBuilder& Event(const char* name, std::function<String(T*)> get,
                         std::function<void(T*, const String&, TComponent*)> set) {
        TPropInfo& p = Add(name, TPropKind::Event);
        p.GetMethod = [get](TPersistent* o) { return get(Self(o)); };
        p.SetMethod = [set](TPersistent* o, const String& m, TComponent* root) {
            set(Self(o), m, root);
        };
        return *this;
    }
    // Attaches a "stored" test to the property declared last.
    TClassBuilder& StoredIf(std::function<bool(T*)> stored) {
        FInfo.FProps.back().Stored = [stored](TPersistent* o) { return stored(Self(o)); };
        return *this;
    }

private:
    static T* Self(TPersistent* o) { return static_cast<T*>(o); }

    TPropInfo& Add(const char* name, TPropKind kind) {
        for (auto& existing : FInfo.FProps)
            if (existing.Name == name) {
                existing = TPropInfo{};
                existing.Name = name;
                existing.Kind = kind;
                return existing;
            }
        FInfo.FProps.push_back(TPropInfo{});
        FInfo.FProps.back().Name = name;
        FInfo.FProps.back().Kind = kind;
        return FInfo.FProps.back();
    }

    template <class G, class S>
    TClassBuilder& Ordinal(const char* name, TPropKind kind, std::vector<String> names, G get,
                           S set, std::optional<Int64> def) {
        TPropInfo& p = Add(name, kind);
        p.Names = std::move(names);
        p.GetOrd = [get](TPersistent* o) { return static_cast<Int64>(std::invoke(get, Self(o))); };
        p.SetOrd = [set](TPersistent* o, Int64 v) {
            using V = std::remove_cvref_t<decltype(std::invoke(std::declval<G>(), Self(o)))>;
            std::invoke(set, Self(o), static_cast<V>(v));
        };
        p.Default = def;
        return *this;
    }

    TClassInfo& FInfo;
};

namespace kernel {
// Remembers how to recognise instances of a described class, so that an instance of a subclass
// nobody described finds the most derived description it belongs to.
void RegisterInstanceTest(const TClassInfo* info, std::function<bool(const TPersistent*)> test);
} // namespace kernel

// Describes class T (deriving from Base, which must be described first, or from no described
// class when Base is void) under T's class name.
template <class T, class Base = void>
TClassBuilder<T, Base> RegisterPersistentClass(const String& name) {
    const TClassInfo* parent = nullptr;
    if constexpr (!std::is_void_v<Base>)
        parent = FindClassInfo(std::type_index(typeid(Base)));
    const bool known = FindClassInfo(std::type_index(typeid(T))) != nullptr;
    TClassInfo& info = RegisterClassInfo(std::type_index(typeid(T)), name, parent);
    if (!known)
        kernel::RegisterInstanceTest(&info, [](const TPersistent* instance) {
            return dynamic_cast<const T*>(instance) != nullptr;
        });
    return TClassBuilder<T, Base>(info);
}
