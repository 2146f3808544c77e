// Ownership and free notification of components.

#include <vcl/Component.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Records its own destruction and every removal it is told of, and keeps one reference that it
// clears when the referenced component goes.
class TWatcher : public TComponent {
public:
    // ALog is borrowed and written to again in the destructor, so the log must outlive the
    // watcher. Tests with forms on the stack declare the log first, so that it is destroyed after
    // them.
    TWatcher(TComponent* AOwner, const char* AName, std::vector<std::string>* ALog)
        : TComponent(AOwner), Log(ALog) {
        SetName(AName);
    }
    // This body runs before the base destructor, which frees the owned components, so an owner's
    // line comes ahead of theirs.
    ~TWatcher() override { Log->push_back("free " + GetName()); }

    TComponent* Reference = nullptr;
    std::vector<std::string>* Log;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override {
        // Both checks matter: the same method hears of other operations and of components this
        // watcher does not refer to.
        if (Operation == opRemove && AComponent == Reference) {
            Reference = nullptr;
            Log->push_back(GetName() + " cleared");
        }
        TComponent::Notification(AComponent, Operation);
    }
};

TEST(ComponentTest, OwnerFreesItsComponentsLastFirst) {
    std::vector<std::string> log;
    auto* owner = new TWatcher(nullptr, "Owner", &log);
    new TWatcher(owner, "A", &log);
    auto* b = new TWatcher(owner, "B", &log);
    new TWatcher(owner, "C", &log);

    // Freeing B directly must also take it off the owner's list, so the count drops from 3 to 2.
    // Otherwise deleting the owner would free B a second time.
    delete b;
    EXPECT_EQ(owner->GetComponentCount(), 2);
    log.clear();
    delete owner;

    // A was created before C, so C goes first. B is absent because its line was cleared with the
    // log.
    EXPECT_EQ(log, (std::vector<std::string>{"free Owner", "free C", "free A"}));
}

TEST(ComponentTest, FreedComponentIsReportedToThoseThatReferToIt) {
    struct Row {
        const char* name;
        bool sameOwner;
        bool asks;      // calls FreeNotification
        bool withdraws; // then RemoveFreeNotification
        bool cleared;
    };
    const Row rows[] = {
        {"same owner, told through the owner", true, false, false, true},
        {"other owner, asked", false, true, false, true},
        {"other owner, not asked", false, false, false, false},
        {"other owner, asked and withdrawn", false, true, true, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<std::string> log;
        TComponent formA(nullptr);
        TComponent formB(nullptr);
        auto* watcher = new TWatcher(&formA, "Tree", &log);
        auto* images = new TWatcher(row.sameOwner ? &formA : &formB, "Images", &log);
        watcher->Reference = images;
        if (row.asks)
            watcher->FreeNotification(images);
        if (row.withdraws)
            watcher->RemoveFreeNotification(images);

        delete images;

        // Reference is only compared with null, because in the rows that expect no clearing it no
        // longer points at a live component.
        EXPECT_EQ(watcher->Reference == nullptr, row.cleared);
    }
}

TEST(ComponentTest, NotifiedComponentLaterFreedLeavesNoDanglingLink) {
    std::vector<std::string> log;
    auto* watcher = new TWatcher(nullptr, "Tree", &log);
    auto* images = new TWatcher(nullptr, "Images", &log);
    watcher->Reference = images;
    watcher->FreeNotification(images);

    // The watcher goes first here, so freeing the images must not call back into it. A leftover
    // link would reach a destroyed object.
    delete watcher;
    log.clear();
    delete images;

    EXPECT_EQ(log, (std::vector<std::string>{"free Images"}));
}

TEST(ComponentTest, NamesMustBeIdentifiersUniqueWithinTheOwner) {
    std::vector<std::string> log;
    TComponent owner(nullptr);
    auto* first = new TWatcher(&owner, "Button1", &log);
    auto* second = new TWatcher(&owner, "", &log);

    // The clash with Button1 is found although the case differs. The next name fails because it
    // starts with a digit, while the empty name given to the second watcher was accepted.
    EXPECT_THROW(second->SetName("button1"), EComponentError);
    EXPECT_THROW(second->SetName("1Button"), EComponentError);
    second->SetName("Button2");

    EXPECT_EQ(owner.FindComponent("BUTTON2"), second);
    EXPECT_EQ(owner.FindComponent("Button1"), first);
}

} // namespace
