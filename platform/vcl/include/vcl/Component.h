#pragma once
// Components: objects with an owner, a name and a tag, that free what they own and tell each
// other when one of them goes away.
//
// A component is created on the heap with its owner, `new TTimer(Form)`, and the owner deletes
// it in its own destruction; deleting it earlier is allowed and unlinks it from its owner. A
// component that keeps a pointer to another one that has a different owner asks to be told of
// its end with FreeNotification and clears the pointer in Notification; components of the same
// owner are told through the owner without asking.

#include <base/Classes.h>

#include <vector>

// What Notification tells: a component was inserted, or removed (freed).
enum TOperation { opInsert, opRemove };

// A state a component is in: being read, written or destroyed, designed, and so on.
enum TComponentStateItem {
    csLoading,
    csReading,
    csWriting,
    csDestroying,
    csDesigning,
    csAncestor,
    csUpdating,
    csFixups,
    csFreeNotification,
    csInline,
    csDesignInstance,
};
// The set of states a component is in.
using TComponentState = TSet<TComponentStateItem, csDesignInstance>;

// An object with an owner, a name and a tag, that frees what it owns and tells others when it goes.
class TComponent : public TPersistent {
public:
    // Makes the component, owned by AOwner (freed with it) unless AOwner is nil.
    explicit TComponent(TComponent* AOwner);
    ~TComponent() override;

    // The owner; nil for none.
    TComponent* GetOwner() const { return FOwner; }
    // The number of components this one owns.
    Integer GetComponentCount() const { return static_cast<Integer>(FComponents.size()); }
    // Raises EListError for an index outside 0..ComponentCount-1.
    TComponent* GetComponent(Integer Index) const;
    // The component's index among its owner's components; -1 without an owner.
    Integer GetComponentIndex() const;
    // The owned component of that name (case-insensitively); nil for none or an empty name.
    TComponent* FindComponent(const String& AName) const;

    // The component's name.
    const String& GetName() const { return FName; }
    // Names are identifiers, unique (case-insensitively) among the owner's components; an empty
    // name is always allowed. A bad name raises EComponentError and changes nothing.
    virtual void SetName(const String& NewName);
    // A number the application keeps in the component.
    NativeInt GetTag() const { return FTag; }
    // Sets the number the application keeps in the component.
    void SetTag(NativeInt Value) { FTag = Value; }
    // The states the component is in.
    TComponentState GetComponentState() const { return FComponentState; }

    // Makes this component the owner of AComponent.
    void InsertComponent(TComponent* AComponent);
    // Takes AComponent out of this component's ownership, without freeing it.
    void RemoveComponent(TComponent* AComponent);
    // Frees the owned components, the last one first.
    void DestroyComponents();
    // Marks this component and everything it owns as being destroyed.
    void Destroying();

    // Asks to be told (through Notification with opRemove) when AComponent is freed. Between
    // components of one owner the owner already tells everyone, so nothing is recorded then.
    void FreeNotification(TComponent* AComponent);
    // Stops telling this component when AComponent is freed.
    void RemoveFreeNotification(TComponent* AComponent);

    // Marks the component as being read from a form file; Loaded is called when reading ends.
    void SetLoading(bool Value);
    // Marks the component, and with SetChildren everything it owns, as being designed or not.
    void SetDesigning(bool Value, bool SetChildren = true);

protected:
    // Told when AComponent is inserted into or removed from the owner, or when a component this
    // one asked about is freed. Overrides clear their pointers to AComponent on opRemove and then
    // call the inherited one, which passes the news on to the owned components.
    virtual void Notification(TComponent* AComponent, TOperation Operation);
    // Called once all properties have been read from a form file.
    virtual void Loaded();
    // Raises EComponentError when another owned component already has NewName.
    virtual void ValidateRename(TComponent* AComponent, const String& CurName,
                                const String& NewName);
    // Adds a state.
    void IncludeState(TComponentStateItem Item) { FComponentState.Include(Item); }
    // Removes a state.
    void ExcludeState(TComponentStateItem Item) { FComponentState.Exclude(Item); }

private:
    void Insert(TComponent* AComponent);
    void Remove(TComponent* AComponent);
    void RemoveNotification(TComponent* AComponent);

    TComponent* FOwner = nullptr;
    std::vector<TComponent*> FComponents;
    std::vector<TComponent*> FFreeNotifies;
    String FName;
    NativeInt FTag = 0;
    TComponentState FComponentState;
};

// The error of a component, such as a bad or duplicate name.
MK_DECLARE_EXCEPTION(EComponentError, Exception);
