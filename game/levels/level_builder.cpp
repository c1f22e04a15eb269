// level_builder.cpp: the level generator. A walk on a 20 x 10 scratch field picks the board's
// cells and their order, each cell draws a colour, and the snake is coiled around the board
// in rings so that leading its head along the walk lays every segment on its own colour.
#include "game/levels/level_builder.hpp"

#include <algorithm>
#include <array>

#include "game/levels/keyed_draw.hpp"
#include "game/levels/segment_block.hpp"

namespace inkworm {
namespace {

using detail::KeyedDraw;
using detail::SegmentAllocator;
using detail::SegmentBlock;

constexpr int kScratchWidth = 20;
constexpr int kScratchHeight = 10;
constexpr int kMaxWalk = kScratchWidth * kScratchHeight;
constexpr int kStartX = 10;

// The walk's scratch field inside a frame, column after column. Each square holds the mask of
// its free neighbours (bits 0..3: up, down, right, left, the order in which a step offers its
// candidates), kept up to date as squares are taken, so a step reads its candidates at once.
// The frame and the rows at and below the level's height are never free.
constexpr int kFramedHeight = kScratchHeight + 2;
constexpr int kFramedCells = (kScratchWidth + 2) * kFramedHeight;
constexpr int framedIndex(int x, int y) {
    return (x + 1) * kFramedHeight + (y + 1);
}
constexpr std::uint8_t kUp = 1;
constexpr std::uint8_t kDown = 2;
constexpr std::uint8_t kRight = 4;
constexpr std::uint8_t kLeft = 8;
constexpr int kStepOf[4] = {-1, 1, kFramedHeight, -kFramedHeight};
using FramedScratch = std::array<std::uint8_t, kFramedCells>;
// One starting field per level height; heights run 1..7 (getMaxHeightFor).
constexpr int kMostHeight = 7;
constexpr auto kFramedScratch = [] {
    std::array<FramedScratch, kMostHeight + 1> fields{};
    for (int height = 0; height <= kMostHeight; ++height) {
        auto isFree = [height](int x, int y) {
            return x >= 0 && x < kScratchWidth && y >= 0 && y < height;
        };
        for (int x = 0; x < kScratchWidth; ++x)
            for (int y = 0; y < height; ++y)
                fields[height][framedIndex(x, y)] = static_cast<std::uint8_t>(
                    (isFree(x, y - 1) ? kUp : 0) | (isFree(x, y + 1) ? kDown : 0) |
                    (isFree(x + 1, y) ? kRight : 0) | (isFree(x - 1, y) ? kLeft : 0));
    }
    return fields;
}();
// Square at is taken: it is no longer a free neighbour of the four around it.
inline void take(FramedScratch& field, std::ptrdiff_t at) {
    field[at - 1] &= ~kDown;
    field[at + 1] &= ~kUp;
    field[at + kFramedHeight] &= ~kLeft;
    field[at - kFramedHeight] &= ~kRight;
}
// A draw among count candidates picks the pick-th set bit of the mask: kStep gives its move as
// a change of framed index, kCandidates the count.
constexpr auto kCandidates = [] {
    std::array<std::uint8_t, 16> counts{};
    for (unsigned mask = 0; mask < 16; ++mask)
        for (unsigned bit = 0; bit < 4; ++bit) counts[mask] += (mask >> bit) & 1;
    return counts;
}();
constexpr auto kStep = [] {
    std::array<std::array<std::int8_t, 4>, 16> steps{};
    for (unsigned mask = 0; mask < 16; ++mask) {
        int pick = 0;
        for (unsigned bit = 0; bit < 4; ++bit)
            if ((mask >> bit) & 1) steps[mask][pick++] = static_cast<std::int8_t>(kStepOf[bit]);
    }
    return steps;
}();

// The plain draws, for the public step and generateColor; the walk takes the same numbers
// through KeyedDraw (keyed_draw.hpp).
struct PlainDraw {
    std::int32_t key;
    std::int32_t operator()(std::int32_t number) const {
        return LevelBuilder::nextPseudoRandomFor(number, key);
    }
};

// Lowers the colour count for levels divisible by 3 or 4, for the rest of the process.
std::int32_t colorCountFor(std::int32_t levelNum) {
    if (levelNum % 3 == 0) LevelBuilder::MAX_COLORS = 3;
    if (levelNum % 4 == 0) LevelBuilder::MAX_COLORS = 4;
    return LevelBuilder::MAX_COLORS;
}

// Candidates in the fixed order up, down, right, left; a draw chooses among those free.
// Columns may widen the span while it is still below maxWidth, so a board can be maxWidth + 1
// columns wide. 64-bit coordinates keep extreme arguments of the public step from wrapping.
template <class IsFree, class Draw>
bool chooseNext(const IsFree& isFree, const Draw& draw, std::int64_t x, std::int64_t y,
                std::int64_t wMin, std::int64_t wMax, std::int64_t maxWidth, std::int64_t maxHeight,
                std::int64_t& nx, std::int64_t& ny) {
    std::int64_t cx[4];
    std::int64_t cy[4];
    int count = 0;
    const bool canWiden = wMax - wMin < maxWidth;
    auto offer = [&](std::int64_t px, std::int64_t py) {
        if (isFree(px, py)) {
            cx[count] = px;
            cy[count] = py;
            ++count;
        }
    };
    if (y >= 1) offer(x, y - 1);
    if (y + 1 < maxHeight) offer(x, y + 1);
    if (x + 1 <= wMax || canWiden) offer(x + 1, y);
    if (x - 1 >= wMin || canWiden) offer(x - 1, y);
    if (count == 0) return false;  // a dead end draws nothing
    const int pick = draw(count);
    nx = cx[pick];
    ny = cy[pick];
    return true;
}

std::shared_ptr<CoilLevel> fixedLevel(std::int32_t number, Field field, LocationList snake) {
    auto level = std::make_shared<CoilLevel>(number);
    level->field = std::make_shared<Field>(std::move(field));
    level->snake = std::make_shared<LocationList>(std::move(snake));
    return level;
}

}  // namespace

std::shared_ptr<CoilLevel> LevelBuilder::buildLevel(std::int32_t levelNum) {
    nextInt = 0;
    return buildLevel(levelNum, nextInt);
}

std::shared_ptr<CoilLevel> LevelBuilder::buildLevel(std::int32_t levelNum,
                                                    std::int32_t nextIntCur) {
    nextInt = nextIntCur;
    lastRetryCount = 0;
    const std::int32_t maxWidth = getMaxWidthFor(levelNum);
    const std::int32_t maxHeight = getMaxHeightFor(levelNum);
    const double leastLength = static_cast<double>(maxWidth * maxHeight) * 0.7;
    KeyedDraw draw(levelNum);

    // The walk lives in plain arrays of framed indices; Location objects are made once, for
    // the result.
    FramedScratch scratch;
    unsigned walk[kMaxWalk];
    int length = 0;
    int columnMin = 0;
    int columnMax = 0;
    for (;;) {
        scratch = kFramedScratch[std::min(maxHeight, kMostHeight)];
        std::ptrdiff_t at = framedIndex(kStartX, 0);
        take(scratch, at);
        walk[0] = static_cast<unsigned>(at);
        length = 1;
        columnMin = columnMax = kStartX + 1;
        // The framed indices of the span's columns: a step outside them widens it.
        std::ptrdiff_t spanFirst = columnMin * kFramedHeight;
        std::size_t spanSize = kFramedHeight;
        for (;;) {
            // The same candidates in the same order as chooseNext, read as one mask: the
            // walk's shape changes with every draw, and branching on each neighbour would
            // cost a misprediction per step.
            const unsigned mask = scratch[at];
            if (mask == 0) break;  // a dead end draws nothing
            at += kStep[mask][draw.pick(kCandidates[mask])];
            take(scratch, at);
            walk[length++] = static_cast<unsigned>(at);
            if (static_cast<std::size_t>(at - spanFirst) >= spanSize) {
                const int column = static_cast<int>(at / kFramedHeight);
                columnMin = std::min(columnMin, column);
                columnMax = std::max(columnMax, column);
                spanFirst = columnMin * kFramedHeight;
                spanSize = static_cast<std::size_t>(columnMax - columnMin + 1) * kFramedHeight;
                // As wide as the level allows: the span can no longer widen, so the columns
                // either side are closed for the rest of the walk.
                if (columnMax - columnMin == maxWidth) {
                    for (int y = 1; y < kFramedHeight - 1; ++y) {
                        scratch[spanFirst + y] &= ~kLeft;
                        scratch[columnMax * kFramedHeight + y] &= ~kRight;
                    }
                }
            }
        }
        // Too short for the level's limits: walk again with the counter where it stands, so
        // the new walk draws new numbers.
        if (leastLength > length && lastRetryCount < kMaxRetries) {
            ++lastRetryCount;
            continue;
        }
        break;
    }
    int walkX[kMaxWalk];
    int walkY[kMaxWalk];
    int heightMax = 0;
    for (int k = 0; k < length; ++k) {
        walkX[k] = static_cast<int>(walk[k] / kFramedHeight) - 1;
        walkY[k] = static_cast<int>(walk[k] % kFramedHeight) - 1;
        heightMax = std::max(heightMax, walkY[k]);
    }
    const int widthMin = columnMin - 1;
    const int widthMax = columnMax - 1;

    // One colour draw per walk cell, in walk order, all from the level's colour count.
    int colors[kMaxWalk];
    draw.fill(colorCountFor(levelNum), colors, length);
    for (int k = 0; k < length; ++k) ++colors[k];

    // Coil the snake in rings: a new row on top laid leftwards from the ring start, a new
    // column on the left laid downwards, a new bottom row laid rightwards, a new right column
    // laid upwards; the next ring starts above the last column. Rows and columns added on top
    // and left shift everything laid before; squares are kept in the board's own frame and
    // shifted once at the end, which places every square where the shifting would.
    int segmentX[kMaxWalk];
    int segmentY[kMaxWalk];
    int laid = 0;
    int left = 0;
    int top = 0;
    int width = widthMax - widthMin + 1;
    int height = heightMax + 1;
    int remaining = length;
    auto lay = [&](int cx, int cy) {
        segmentX[laid] = cx - left;
        segmentY[laid] = cy - top;
        ++laid;
        --remaining;
    };
    int ringStartX = walkX[0] - widthMin;
    while (remaining > 0) {
        ++top;
        ++height;
        for (int cx = ringStartX; cx >= 0 && remaining > 0; --cx) lay(cx, 0);
        if (remaining == 0) break;
        ++left;
        ++width;
        for (int cy = 0; cy < height && remaining > 0; ++cy) lay(0, cy);
        if (remaining == 0) break;
        ++height;
        for (int cx = 0; cx < width && remaining > 0; ++cx) lay(cx, height - 1);
        if (remaining == 0) break;
        ++width;
        for (int cy = height - 1; cy >= 0 && remaining > 0; --cy) lay(width - 1, cy);
        ringStartX = width - 1;
    }

    auto level = std::make_shared<CoilLevel>(levelNum);
    level->field = std::make_shared<Field>(width, height);
    // Column after column, as Field keeps them.
    std::int32_t* const cells = (*level->field)[0].data();
    const int offsetX = left - widthMin;
    for (int k = 0; k < length; ++k)
        cells[(walkX[k] + offsetX) * height + walkY[k] + top] = colors[k];
    level->snake = std::make_shared<LocationList>();
    LocationList& snake = *level->snake;
    snake.reserve(static_cast<std::size_t>(length));
    // The segments share one allocation (segment_block.hpp); each list entry is a Location of
    // its own, so identity holds and a level costs a handful of allocations.
    const SegmentAllocator<Location> alloc(SegmentBlock::create(static_cast<std::size_t>(length)));
    // Segment j carries the colour of walk cell length - 1 - j and ends there.
    for (int j = 0; j < length; ++j) {
        const int i = length - 1 - j;
        const Vec2i at{segmentX[j] + left, segmentY[j] + top};
        cells[at.x * height + at.y] = colors[i] + 10;
        snake.push_back(
            std::allocate_shared<Location>(alloc, at, Vec2i{walkX[i] + offsetX, walkY[i] + top}));
    }
    nextInt = draw.counter();
    return level;
}

std::shared_ptr<CoilLevel> LevelBuilder::buildFirstLevel() {
    Field field(2, 2);
    field[0][0] = 13;
    field[1][0] = 2;
    field[0][1] = 12;
    field[1][1] = 3;
    LocationList snake;
    snake.push_back(std::make_shared<Location>(Vec2i{0, 0}, Vec2i{1, 1}, 13));
    snake.push_back(std::make_shared<Location>(Vec2i{0, 1}, Vec2i{1, 0}, 12));
    return fixedLevel(1, std::move(field), std::move(snake));
}

std::shared_ptr<CoilLevel> LevelBuilder::buildSecondLevel() {
    static constexpr std::int32_t kRows[3][3] = {{2, 3, 16}, {5, 6, 15}, {0, 13, 12}};
    Field field(3, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) field[x][y] = kRows[y][x];
    LocationList snake;
    snake.push_back(std::make_shared<Location>(Vec2i{2, 0}, Vec2i{1, 1}, 16));
    snake.push_back(std::make_shared<Location>(Vec2i{2, 1}, Vec2i{0, 1}, 15));
    snake.push_back(std::make_shared<Location>(Vec2i{2, 2}, Vec2i{0, 0}, 12));
    snake.push_back(std::make_shared<Location>(Vec2i{1, 2}, Vec2i{1, 0}, 13));
    return fixedLevel(2, std::move(field), std::move(snake));
}

std::shared_ptr<Location> LevelBuilder::getNextLocation(
    const Field& field, const Location& curPosition, std::int32_t /*curWidth*/,
    std::int32_t /*curHeight*/, std::int32_t curWidthMin, std::int32_t curWidthMax,
    std::int32_t /*curHeightMin*/, std::int32_t /*curHeightMax*/, std::int32_t maxWidth,
    std::int32_t maxHeight, std::int32_t levelNum) {
    auto isFree = [&field](std::int64_t x, std::int64_t y) {
        return x >= 0 && y >= 0 && x < field.width() && y < field.height() &&
               field[static_cast<std::int32_t>(x)][static_cast<std::int32_t>(y)] == 0;
    };
    std::int64_t nx = 0;
    std::int64_t ny = 0;
    if (!chooseNext(isFree, PlainDraw{levelNum}, curPosition.vector.x, curPosition.vector.y,
                    curWidthMin, curWidthMax, maxWidth, maxHeight, nx, ny))
        return nullptr;
    return std::make_shared<Location>(
        Vec2i{static_cast<std::int32_t>(nx), static_cast<std::int32_t>(ny)});
}

std::int32_t LevelBuilder::getMaxWidthFor(std::int32_t levelNum) {
    if (levelNum < 4) return 1;
    if (levelNum < 10) return 2;
    if (levelNum < 40) return 3;
    if (levelNum < 100) return 4;
    if (levelNum < 250) return 5;
    if (levelNum < 700) return 6;
    return 7;
}

std::int32_t LevelBuilder::getMaxHeightFor(std::int32_t levelNum) {
    if (levelNum < 2) return 1;
    if (levelNum < 5) return 2;
    if (levelNum < 20) return 3;
    if (levelNum < 70) return 4;
    if (levelNum < 150) return 5;
    if (levelNum < 400) return 6;
    return 7;
}

std::int32_t LevelBuilder::generateColor(std::int32_t levelNum) {
    return PlainDraw{levelNum}(colorCountFor(levelNum)) + 1;
}

std::shared_ptr<CoilLevel> LevelBuilder::levelFor(std::int32_t number) {
    if (number == 1) return buildFirstLevel();
    if (number == 2) return buildSecondLevel();
    return buildLevel(number);
}

std::shared_ptr<CoilLevel> LevelBuilder::buildLevelTest() {
    std::shared_ptr<CoilLevel> second;
    for (std::int32_t n = 1; n <= 20; ++n) {
        auto level = buildLevel(n);
        if (n == 2) second = level;
    }
    buildLevel(1);
    return second;
}

}  // namespace inkworm
