// message_band_test.cpp: the rooms beside the board that a floating message may take, cut by
// the screen's buttons, and how a message fits them: one line where one fits, else wrapped,
// the better room chosen, and a word too long for any room kept off the board all the same.
#include "game/ui/message_band.hpp"

#include <gtest/gtest.h>

#include "engine/ui/widgets.hpp"

namespace {

using inkworm::FitMessage;
using inkworm::MessageRooms;
using inkworm::ScreenBox;

TEST(MessageBand, UprightRoomsAreTheStripsAboveAndBelowCutByButtons) {
    const ScreenBox screen{{0, 0}, {400, 800}};
    const ScreenBox board{{20, 250}, {380, 600}};
    // A hint button low in the middle, a header high up, a side button hanging down to 640.
    const std::vector<ScreenBox> obstacles = {
        {{140, 10}, {260, 70}}, {{100, 700}, {300, 790}}, {{330, 640}, {390, 790}}};
    const auto rooms = MessageRooms(screen, board, obstacles, 10);
    ASSERT_EQ(rooms.size(), 2u);
    // Below: between the hint (and its gap) and the board (and its gap), the whole width.
    EXPECT_FLOAT_EQ(rooms[0].lo.y, 80);
    EXPECT_FLOAT_EQ(rooms[0].hi.y, 240);
    EXPECT_FLOAT_EQ(rooms[0].lo.x, 0);
    EXPECT_FLOAT_EQ(rooms[0].hi.x, 400);
    // Above: the side button cuts the strip down to the stretch under it.
    EXPECT_FLOAT_EQ(rooms[1].lo.y, 610);
    EXPECT_FLOAT_EQ(rooms[1].hi.y, 630);
}

TEST(MessageBand, TurnedRoomsAreTheColumnsBesideTheBoard) {
    const ScreenBox screen{{0, 0}, {800, 400}};
    const ScreenBox board{{200, 0}, {600, 400}};
    const std::vector<ScreenBox> obstacles = {{{650, 300}, {790, 390}}, {{650, 10}, {790, 60}}};
    const auto rooms = MessageRooms(screen, board, obstacles, 10);
    ASSERT_EQ(rooms.size(), 2u);
    EXPECT_FLOAT_EQ(rooms[0].lo.x, 610);  // right: between the buttons
    EXPECT_FLOAT_EQ(rooms[0].lo.y, 70);
    EXPECT_FLOAT_EQ(rooms[0].hi.y, 290);
    EXPECT_FLOAT_EQ(rooms[1].hi.x, 190);  // left: free from top to bottom
    EXPECT_FLOAT_EQ(rooms[1].hi.y, 400);
    // A board that reaches the screen's sides leaves no column at all.
    EXPECT_TRUE(MessageRooms(screen, {{0, 0}, {800, 400}}, {}, 10).empty());
}

TEST(MessageBand, OneLineWhereItFitsElseWrappedInTheRoomThatTakesFewerLines) {
    const std::string text = "Brilliant! On to the next one";
    const float oneLine = engine::EstimateTextWidth(text, 30);
    const ScreenBox wide{{0, 0}, {oneLine * 1.2f, 60}};
    const ScreenBox narrow{{0, 100}, {oneLine * 0.6f, 200}};
    const auto inWide = FitMessage(text, {narrow, wide}, 30, 12, 1.1f);
    ASSERT_TRUE(inWide.fits);
    EXPECT_EQ(inWide.lines, 1);
    EXPECT_FLOAT_EQ(inWide.room.lo.y, 0);
    EXPECT_GT(inWide.fontSize, 26);
    // Alone, the narrow room takes it on two lines at full size.
    const auto inNarrow = FitMessage(text, {narrow}, 30, 12, 1.1f);
    ASSERT_TRUE(inNarrow.fits);
    EXPECT_EQ(inNarrow.lines, 2);
    EXPECT_FLOAT_EQ(inNarrow.fontSize, 30);
}

TEST(MessageBand, AWordTooLongForEveryRoomTakesTheWidestAtTheLeastSize) {
    const ScreenBox a{{0, 0}, {40, 300}}, b{{100, 0}, {160, 300}};
    const auto fit = FitMessage("Zwischenablage", {a, b}, 30, 12, 1.1f);
    EXPECT_FALSE(fit.fits);
    EXPECT_EQ(fit.lines, 1);
    EXPECT_FLOAT_EQ(fit.fontSize, 12);
    EXPECT_FLOAT_EQ(fit.room.lo.x, 100);
    EXPECT_EQ(FitMessage("Anything", {}, 30, 12, 1.1f).lines, 0);
}

}  // namespace
