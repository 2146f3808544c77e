/*
 * Keeps a tree of components in which each owner holds a list of what it owns and deletes it on
 * its own destruction, last added first. Names, where given, are unique among one owner's
 * components without regard to case. Notification carries news of an insertion or removal down the
 * tree, so that components can drop pointers to one that is going. Components with different
 * owners are linked through FreeNotification, which enters each in the other's list, and the
 * destructor tells those too.
 */
#include <vcl/Component.h>

#include <base/Consts.h>

#include <algorithm>
#include <cctype>

namespace {

bool IsValidIdent(const String& s) {
    if (s.empty())
        return false;
    const auto first = static_cast<unsigned char>(s[0]);
    if (!(std::isalpha(first) || first == '_'))
        return false;
    return std::all_of(s.begin() + 1, s.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return std::isalnum(u) || u == '_';
    });
}

bool SameName(const String& a, const String& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

} // namespace

// While this runs the object is still a plain TComponent without a name, so the owner's
// Notification must not treat it as its derived class.
TComponent::TComponent(TComponent* AOwner) {
    if (AOwner != nullptr)
        AOwner->InsertComponent(this);
}

// By now the derived parts are gone, so those told may compare the pointer but not use it as its
// derived class.
TComponent::~TComponent() {
    Destroying();
    // Each component told here may ask to stop being told about others, or about this one, from
    // inside its Notification, so the list is walked from its end and re-checked every step.
    while (!FFreeNotifies.empty()) {
        TComponent* other = FFreeNotifies.back();
        FFreeNotifies.pop_back();
        other->RemoveNotification(this);
        other->Notification(this, opRemove);
    }
    DestroyComponents();
    if (FOwner != nullptr)
        FOwner->RemoveComponent(this);
}

TComponent* TComponent::GetComponent(Integer Index) const {
    if (Index < 0 || Index >= GetComponentCount())
        ListError(SListIndexError, Index);
    return FComponents[static_cast<std::size_t>(Index)];
}

Integer TComponent::GetComponentIndex() const {
    if (FOwner == nullptr)
        return -1;
    const auto& list = FOwner->FComponents;
    const auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? -1 : static_cast<Integer>(it - list.begin());
}

TComponent* TComponent::FindComponent(const String& AName) const {
    if (AName.empty())
        return nullptr;
    for (TComponent* c : FComponents)
        if (SameName(c->FName, AName))
            return c;
    return nullptr;
}

// All checks come before the assignment, so a refused name leaves the old one. A change of case
// alone, "button1" to "Button1", passes because the two count as the same name.
void TComponent::SetName(const String& NewName) {
    if (FName == NewName)
        return;
    if (!NewName.empty() && !IsValidIdent(NewName))
        throw EComponentError("'" + NewName + "' is not a valid component name");
    if (FOwner != nullptr)
        FOwner->ValidateRename(this, FName, NewName);
    else
        ValidateRename(nullptr, FName, NewName);
    FName = NewName;
}

void TComponent::ValidateRename(TComponent* AComponent, const String& CurName,
                                const String& NewName) {
    if (AComponent == nullptr || NewName.empty() || SameName(CurName, NewName))
        return;
    TComponent* existing = FindComponent(NewName);
    if (existing != nullptr && existing != AComponent)
        throw EComponentError("A component named " + NewName + " already exists");
}

void TComponent::InsertComponent(TComponent* AComponent) {
    if (AComponent == nullptr || AComponent->FOwner == this)
        return;
    // The name is checked before the old owner lets go, so a clash raises with both owners
    // unchanged.
    ValidateRename(AComponent, String(), AComponent->FName);
    if (AComponent->FOwner != nullptr)
        AComponent->FOwner->RemoveComponent(AComponent);
    Insert(AComponent);
    if (FComponentState.Contains(csDesigning))
        AComponent->SetDesigning(true);
    Notification(AComponent, opInsert);
}

void TComponent::RemoveComponent(TComponent* AComponent) {
    if (AComponent == nullptr || AComponent->FOwner != this)
        return;
    // The notice goes out while the component is still in the list, so it hears of its own removal
    // too.
    Notification(AComponent, opRemove);
    Remove(AComponent);
}

void TComponent::Insert(TComponent* AComponent) {
    FComponents.push_back(AComponent);
    AComponent->FOwner = this;
}

void TComponent::Remove(TComponent* AComponent) {
    const auto it = std::find(FComponents.begin(), FComponents.end(), AComponent);
    if (it != FComponents.end())
        FComponents.erase(it);
    AComponent->FOwner = nullptr;
}

void TComponent::DestroyComponents() {
    // Each component is unlinked before its delete, so its destructor finds no owner and does not
    // come back to this list. The list is read afresh each round because a destructor may remove
    // others.
    while (!FComponents.empty()) {
        TComponent* instance = FComponents.back();
        // A component that asked about others is removed with the notice, so that the others
        // that are still alive stop pointing at it before it goes.
        if (instance->FComponentState.Contains(csFreeNotification))
            RemoveComponent(instance);
        else
            Remove(instance);
        delete instance;
    }
}

void TComponent::Destroying() {
    if (FComponentState.Contains(csDestroying))
        return;
    FComponentState.Include(csDestroying);
    for (TComponent* c : FComponents)
        c->Destroying();
}

void TComponent::Notification(TComponent* AComponent, TOperation Operation) {
    if (Operation == opRemove && AComponent != nullptr)
        RemoveFreeNotification(AComponent);
    // A component told here may free or add components of this owner, so the walk goes from the
    // end and clamps its index to the list as it is now.
    std::ptrdiff_t i = static_cast<std::ptrdiff_t>(FComponents.size()) - 1;
    while (i >= 0) {
        FComponents[static_cast<std::size_t>(i)]->Notification(AComponent, Operation);
        // With five components, a call at index 4 that frees three others leaves two; i drops to 3
        // and is then clamped to 1.
        --i;
        const auto count = static_cast<std::ptrdiff_t>(FComponents.size());
        if (i >= count)
            i = count - 1;
    }
}

// For different owners, A lists B and asks B to list A; B's call back finds A's entry and the
// recursion ends. Under a common owner the owner's Notification reaches both, so only the flag is
// set, which makes DestroyComponents give notice.
void TComponent::FreeNotification(TComponent* AComponent) {
    if (AComponent == nullptr || AComponent == this)
        return;
    if (FOwner == nullptr || AComponent->FOwner != FOwner) {
        if (std::find(FFreeNotifies.begin(), FFreeNotifies.end(), AComponent) ==
            FFreeNotifies.end()) {
            FFreeNotifies.push_back(AComponent);
            AComponent->FreeNotification(this);
        }
    }
    FComponentState.Include(csFreeNotification);
}

void TComponent::RemoveFreeNotification(TComponent* AComponent) {
    RemoveNotification(AComponent);
    AComponent->RemoveNotification(this);
}

void TComponent::RemoveNotification(TComponent* AComponent) {
    const auto it = std::find(FFreeNotifies.begin(), FFreeNotifies.end(), AComponent);
    if (it != FFreeNotifies.end())
        FFreeNotifies.erase(it);
}

void TComponent::SetLoading(bool Value) {
    if (Value) {
        FComponentState.Include(csLoading);
        FComponentState.Include(csReading);
    } else {
        // Both flags are off before Loaded, so that an override sees a component that has finished
        // loading.
        FComponentState.Exclude(csReading);
        FComponentState.Exclude(csLoading);
        Loaded();
    }
}

void TComponent::SetDesigning(bool Value, bool SetChildren) {
    if (Value)
        FComponentState.Include(csDesigning);
    else
        FComponentState.Exclude(csDesigning);
    if (SetChildren)
        for (TComponent* c : FComponents)
            c->SetDesigning(Value);
}

void TComponent::Loaded() {
    FComponentState.Exclude(csLoading);
}
