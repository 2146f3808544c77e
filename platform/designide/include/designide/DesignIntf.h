#pragma once
// The design-time interface between a form designer and the component packages it loads.
//
// A design-time package exports a `Register` procedure. The designer calls it once after loading
// the package, and the package registers through the three calls below: its components on a page
// of the palette, property editors for the Object Inspector, and component editors (the verbs of
// a component's context menu and its double click). The designer then asks for the editors of
// what the user selects (DesignRegistry.h).
//
// Classes are named by their descriptions in the form filer's class tables (vcl/PropInfo.h), so a
// component class registered here is one the filer can create by name; property types are named
// by their C++ type.

#include <base/Classes.h>
#include <base/Set.h>

#include <functional>
#include <memory>
#include <typeindex>
#include <vector>

class TClassInfo;
class TComponent;
class TComponentEditor;
class TPropertyEditor;
struct TPropInfo;

// The type of a property, as RegisterPropertyEditor names it.
using PTypeInfo = std::type_index;
// The type of T as a property type.
template <class T> PTypeInfo TypeInfo() {
    return std::type_index(typeid(T));
}

// The designer of one form: what editors tell when they change the components they edit.
class IDesigner {
public:
    virtual ~IDesigner() = default;
    // The form has changed: the designer marks it modified and refreshes what shows it.
    virtual void Modified() = 0;
    // The form being designed.
    virtual TComponent* GetRoot() const = 0;
};

// An editor class: its name (as a class reference of the specified IDE carries it) and how to
// make an instance.
struct TPropertyEditorClass {
    // The editor class's name.
    String ClassName;
    std::function<std::unique_ptr<TPropertyEditor>(
        IDesigner* Designer, std::vector<TPersistent*> Components, const TPropInfo* PropInfo)>
        // Makes an editor of the property PropInfo of Components.
        Create;
};
// A component editor class: its name and how to make an instance.
struct TComponentEditorClass {
    // The editor class's name.
    String ClassName;
    std::function<std::unique_ptr<TComponentEditor>(TComponent* Component, IDesigner* Designer)>
        // Makes an editor of Component.
        Create;
};

// The class reference of an editor class E, which is constructed as its base class is.
template <class E> TPropertyEditorClass PropertyEditorClass(const String& ClassName) {
    return {ClassName, [](IDesigner* d, std::vector<TPersistent*> c, const TPropInfo* p) {
                return std::unique_ptr<TPropertyEditor>(new E(d, std::move(c), p));
            }};
}
// The class reference of a component editor class E.
template <class E> TComponentEditorClass ComponentEditorClass(const String& ClassName) {
    return {ClassName, [](TComponent* c, IDesigner* d) {
                return std::unique_ptr<TComponentEditor>(new E(c, d));
            }};
}

// Puts the classes on the palette page Page (made when it does not exist yet), in this order.
void RegisterComponents(const String& Page, const std::vector<const TClassInfo*>& ComponentClasses);
// Makes EditorClass the editor of the properties of type PropertyType (and of types derived from
// it), limited to the properties of ComponentClass and its descendants unless it is null, and to
// the properties named PropertyName unless it is empty. A later registration wins over an earlier
// one that is as specific.
void RegisterPropertyEditor(PTypeInfo PropertyType, const TClassInfo* ComponentClass,
                            const String& PropertyName, const TPropertyEditorClass& EditorClass);
// Makes EditorClass the component editor of ComponentClass and its descendants.
void RegisterComponentEditor(const TClassInfo* ComponentClass,
                             const TComponentEditorClass& EditorClass);
