// Tests of the level records: Location equality and text, XY arithmetic and text, the field's
// [x][y] indexing, and a fresh CoilLevel.
#include <gtest/gtest.h>

#include <climits>

#include "game/levels/coil_level.hpp"
#include "game/levels/location.hpp"
#include "game/levels/xy.hpp"

namespace inkworm {
namespace {

// Here a and sameSquare differ in destination and colour yet compare equal, while otherSquare
// shares both with a and differs only by swapped coordinates. Equals takes a pointer and answers
// false for null, which operator== has no need to handle.
TEST(Location, EqualityComparesOnlyTheSquare) {
    const Location a(Vec2i{2, 1}, Vec2i{5, 5}, 12);
    const Location sameSquare(Vec2i{2, 1}, 3);
    const Location otherSquare(Vec2i{1, 2}, Vec2i{5, 5}, 12);
    EXPECT_TRUE(a.Equals(&sameSquare));
    EXPECT_TRUE(a == sameSquare);
    EXPECT_FALSE(a.Equals(&otherSquare));
    EXPECT_FALSE(a == otherSquare);
    EXPECT_FALSE(a.Equals(nullptr));
}

// The type of the second argument picks the constructor: a Vec2i is taken as the destination, a
// plain int as the colour. Whatever is not passed stays zero.
TEST(Location, ConstructorsSetOnlyTheNamedFields) {
    const Location plain(Vec2i{2, 1});
    EXPECT_EQ(plain.color, 0);
    EXPECT_EQ(plain.destination, (Vec2i{0, 0}));
    const Location withDestination(Vec2i{2, 1}, Vec2i{4, 3});
    EXPECT_EQ(withDestination.color, 0);
    EXPECT_EQ(withDestination.destination, (Vec2i{4, 3}));
    const Location withColor(Vec2i{2, 1}, 7);
    EXPECT_EQ(withColor.color, 7);
    EXPECT_EQ(withColor.destination, (Vec2i{0, 0}));
}

TEST(Location, TextShowsSquareAndColour) {
    EXPECT_EQ(Location(Vec2i{2, 1}).toString(), "[2,1:0]");
    EXPECT_EQ(Location(Vec2i{2, 1}, 12).toString(), "[2,1:12]");
    EXPECT_EQ(Location(Vec2i{-3, 0}, Vec2i{9, 9}, -1).toString(), "[-3,0:-1]");
}

// A LocationList holds shared pointers, so copying an entry into another list does not copy the
// segment. Moving it through one list from (1,1) to (1,2) shows in the other at once.
TEST(Location, ListsShareTheObject) {
    auto shared = std::make_shared<Location>(Vec2i{1, 1});
    LocationList first{shared};
    LocationList second{shared};
    first[0]->vector.y += 1;
    EXPECT_EQ(second[0]->vector, (Vec2i{1, 2}));
}

// The operators work on each axis by itself: (3,4) - (-1,5) gives (4,-1).
TEST(XY, TextArithmeticAndCompare) {
    EXPECT_EQ(XY(-1, 5).ToString(), "-1x5");
    EXPECT_EQ(XY(3, 4).ToString(), "3x4");
    EXPECT_EQ(XY().ToString(), "0x0");
    const XY a(3, 4);
    const XY b(-1, 5);
    EXPECT_TRUE((a + b).Compare(XY(2, 9)));
    EXPECT_TRUE((a - b).Compare(XY(4, -1)));
    EXPECT_FALSE(a.Compare(b));
    XY copy = a.Copy();
    EXPECT_TRUE(copy.Compare(a));
    copy.x = 10;
    EXPECT_EQ(a.x, 3);
    // Wraps rather than overflowing.
    EXPECT_TRUE((XY(INT_MAX, INT_MIN) + XY(1, -1)).Compare(XY(INT_MIN, INT_MAX)));
}

// The first index is the column, so field[0] has as many entries as the field is high, here 2.
// Cells not yet written read 0, and a negative width is taken as 0.
TEST(Field, IndexedByColumnThenRow) {
    Field field(3, 2);
    EXPECT_EQ(field.width(), 3);
    EXPECT_EQ(field.height(), 2);
    field[2][1] = 7;
    field[0][1] = 4;
    EXPECT_EQ(field[2][1], 7);
    EXPECT_EQ(field[1][1], 0);
    EXPECT_EQ(field[2][0], 0);
    EXPECT_EQ(field[0].size(), 2u);
    EXPECT_TRUE(field.contains(2, 1));
    EXPECT_FALSE(field.contains(3, 0));
    EXPECT_FALSE(field.contains(0, -1));
    EXPECT_EQ(Field(-1, 4).width(), 0);
}

// Both pointers start out null, which is why levelFault tests them before it reads anything else.
TEST(CoilLevel, NewLevelHasNoFieldOrSnake) {
    const CoilLevel level(7);
    EXPECT_EQ(level.number, 7);
    EXPECT_EQ(level.field, nullptr);
    EXPECT_EQ(level.snake, nullptr);
}

}  // namespace
}  // namespace inkworm
