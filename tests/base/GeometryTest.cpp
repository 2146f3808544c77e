/*
 * Checks intersection, union and point tests on rectangles whose left and top edges belong to them
 * while the right and bottom edges do not.
 */
#include <base/Geometry.h>

#include <gtest/gtest.h>

TEST(Geometry, IntersectionOfDisjointRectanglesIsEmpty) {
    TRect out{1, 1, 1, 1};
    // The rectangles share only the edge x = 10, which lies outside the first one, so nothing
    // overlaps.
    EXPECT_FALSE(IntersectRect(out, Rect(0, 0, 10, 10), Rect(10, 0, 20, 10)));
    EXPECT_TRUE(out.IsEmpty());
    EXPECT_TRUE(IntersectRect(out, Rect(0, 0, 10, 10), Rect(5, 5, 20, 20)));
    EXPECT_EQ(out, Rect(5, 5, 10, 10));
}

TEST(Geometry, UnionIgnoresEmptyRectangles) {
    TRect out;
    EXPECT_TRUE(UnionRect(out, Rect(0, 0, 0, 0), Rect(2, 3, 4, 5)));
    EXPECT_EQ(out, Rect(2, 3, 4, 5));
    EXPECT_TRUE(UnionRect(out, Rect(0, 0, 1, 1), Rect(2, 3, 4, 5)));
    EXPECT_EQ(out, Rect(0, 0, 4, 5));
}

TEST(Geometry, RightAndBottomEdgesAreOutside) {
    const TRect r = Rect(0, 0, 10, 10);
    EXPECT_TRUE(PtInRect(r, Point(0, 0)));
    EXPECT_TRUE(PtInRect(r, Point(9, 9)));
    EXPECT_FALSE(PtInRect(r, Point(10, 9)));
    EXPECT_FALSE(PtInRect(r, Point(9, 10)));
}
