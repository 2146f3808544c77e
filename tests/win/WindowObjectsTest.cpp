#include <win/WindowObjects.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

namespace {

HWND Window(std::uintptr_t n) {
    return reinterpret_cast<HWND>(n);
}

TEST(WindowObjectsTest, EachWindowFindsItsOwnObjectUntilErased) {
    int first = 1;
    int second = 2;
    TWindowObjects<int*> table;
    EXPECT_EQ(table.Find(Window(1)), nullptr);
    table.Bind(Window(1), &first);
    table.Bind(Window(2), &second);
    // Asked in turn, so that the window found last is answered from beside the map and the
    // other from the map.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(table.Find(Window(1)), &first);
        EXPECT_EQ(table.Find(Window(2)), &second);
    }
    table.Bind(Window(2), &first);
    EXPECT_EQ(table.Find(Window(2)), &first) << "a new binding replaces the old one";
    table.Erase(Window(2));
    EXPECT_EQ(table.Find(Window(2)), nullptr) << "the window found last is forgotten too";
    EXPECT_EQ(table.Find(Window(1)), &first);
    table.Erase(Window(3));
    EXPECT_EQ(table.Find(Window(1)), &first) << "erasing an unknown window changes nothing";
}

TEST(WindowObjectsTest, ASharedObjectLivesUntilItsWindowIsErased) {
    TWindowObjects<std::shared_ptr<int>> table;
    auto object = std::make_shared<int>(7);
    const std::weak_ptr<int> watch = object;
    table.Bind(Window(1), std::move(object));
    EXPECT_EQ(*table.Find(Window(1)), 7);
    EXPECT_FALSE(watch.expired());
    table.Erase(Window(1));
    EXPECT_TRUE(watch.expired()) << "neither the map nor the window found last keeps it";
}

} // namespace
