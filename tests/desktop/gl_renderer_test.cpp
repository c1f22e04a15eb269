// gl_renderer_test.cpp: draws hand-built frames in a real window and reads the pixels back:
// sprites land where the camera puts them, in sorting order, with their colours and opacity;
// the polyline, text and overlay show; textures follow their registry versions.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/backends/desktop/desktop_platform.hpp"
#include "engine/render/texture_registry.hpp"
#include "tests/support/draw_items.hpp"

namespace engine {
namespace {

using test_support::SpriteItem;

// With the orthographic size of 5 set in SetUp, these dimensions give 30 pixels per world unit on
// both axes: 300 rows show 10 units and 200 columns show 6.67. The probe margins below rely on
// that scale, so 0.1 unit is 3 pixels.
constexpr int kWidth = 200, kHeight = 300;

// A single colour over the whole image means that filtering and the exact sampling position cannot
// change what a probe reads.
Image Solid(glm::u8vec4 c, int size = 8) {
    Image image;
    image.width = image.height = size;
    for (int i = 0; i < size * size; ++i) image.rgba.insert(image.rgba.end(), {c.r, c.g, c.b, c.a});
    return image;
}

// The window is opened once and shared by the suite through a static pointer, while the draw list
// is a plain member and so starts empty for each test. Textures stay registered between tests, so
// a test that needs to change one should use its own name, as "test/changing" does.
class RendererTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        platform_ = new DesktopPlatform;
        DesktopOptions o;
        o.width = kWidth;
        o.height = kHeight;
        o.resizable = false;
        o.vsync = false;
        o.audio = false;
        // A failed open leaves the pointer null, and SetUp reads that as the signal to skip.
        if (!platform_->Open(o)) {
            delete platform_;
            platform_ = nullptr;
        }
        TextureRegistry::Set("test/red", Solid({255, 0, 0, 255}));
        TextureRegistry::Set("test/green", Solid({0, 255, 0, 255}));
        TextureRegistry::Set("test/blue", Solid({0, 0, 255, 255}));
    }
    static void TearDownTestSuite() {
        delete platform_;
        platform_ = nullptr;
    }
    void SetUp() override {
        // A skip in SetUp keeps the test body from running, which is why the bodies use platform_
        // without checking it.
        if (!platform_) GTEST_SKIP() << "no display with OpenGL: run under xvfb-run";
        list_.screenSize = {kWidth, kHeight};
        list_.clearColor = {0, 0, 0, 1};
        // With the camera away from the origin, a renderer that ignored its position would miss
        // the expected pixels.
        list_.cameraPosition = {1, 2};
        list_.cameraOrthoSize = 5;
    }

    // Where a world point shows, from the camera's definition: the view is 2 × orthoSize
    // high, as wide as the screen's aspect allows, centred on the camera.
    glm::ivec2 Pixel(glm::vec2 world, const Image& img) const {
        // World (0, 0) is (-1, -2) from the camera, or (-0.3, -0.4) of the half extents, which
        // lands near column 70 and row 210. The y term is subtracted because image rows count down
        // from the top while world y grows upwards.
        float halfH = list_.cameraOrthoSize;
        float halfW = halfH * kWidth / float(kHeight);
        glm::vec2 n = (world - list_.cameraPosition) / glm::vec2(halfW, halfH);
        return {int((n.x + 1) / 2 * img.width), int((1 - n.y) / 2 * img.height)};
    }
    static glm::ivec3 At(const Image& img, glm::ivec2 p) {
        // Pixels are four bytes each, stored row by row; alpha is left out of the result, so the
        // tests compare colour alone.
        const auto* px = &img.rgba[(static_cast<size_t>(p.y) * img.width + p.x) * 4];
        return {px[0], px[1], px[2]};
    }
    glm::ivec3 WorldAt(const Image& img, glm::vec2 world) const {
        return At(img, Pixel(world, img));
    }

    static DesktopPlatform* platform_;
    DrawList list_;
};

DesktopPlatform* RendererTest::platform_ = nullptr;

TEST_F(RendererTest, SpritesAppearWhereTheCameraPutsThem) {
    list_.world.push_back(SpriteItem("test/red", {1, 2}, {1, 1}));
    list_.world.push_back(SpriteItem("test/green", {-1.5f, 5.5f}, {0.8f, 0.8f}));
    DrawItem blue = SpriteItem("test/blue", {3, -1}, {2, 0.5f});
    // The quarter turn makes blue span x 2.75 to 3.25 and y -2 to 0. Without it (3, -1.8) would be
    // black and (3.4, -1) blue, so those probes fail if rotation is ignored.
    blue.rotation = 3.14159265f / 2;  // now 0.5 wide and 2 high
    list_.world.push_back(blue);
    Image img = platform_->Capture(list_);
    ASSERT_EQ(img.width, kWidth);

    // Probes sit on both sides of an edge: red ends at x = 1.5, so 1.4 is inside and 1.6 outside,
    // each about 3 pixels from the border, clear of rounding. Green ends at y = 5.9, just below
    // the black probe at 6.0.
    struct Case {
        glm::vec2 world;
        glm::ivec3 color;
    } cases[] = {
        {{1, 2}, {255, 0, 0}},        {{1.4f, 2.4f}, {255, 0, 0}}, {{1.6f, 2}, {0, 0, 0}},
        {{-1.5f, 5.5f}, {0, 255, 0}}, {{-1.5f, 6.0f}, {0, 0, 0}},  {{3, -1.8f}, {0, 0, 255}},
        {{3.4f, -1}, {0, 0, 0}},      {{3, 0.2f}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        glm::ivec3 got = WorldAt(img, c.world);
        EXPECT_EQ(got, c.color) << "at world (" << c.world.x << ", " << c.world.y << ")";
    }
}

TEST_F(RendererTest, SortingOrderAndOverlayDecideWhatIsOnTop) {
    list_.world.push_back(SpriteItem("test/green", {0, 0}, {2, 2}, 5));
    list_.world.push_back(SpriteItem("test/red", {0, 0}, {2, 2}, 1));  // listed later, drawn under
    list_.world.push_back(SpriteItem("test/blue", {2, 0}, {2, 2}, 1));
    list_.world.push_back(SpriteItem("test/red", {2, 0}, {2, 2}, 1));  // equal order: later on top
    Image world = platform_->Capture(list_);
    EXPECT_EQ(WorldAt(world, {0, 0}), glm::ivec3(0, 255, 0));
    EXPECT_EQ(WorldAt(world, {2, 0}), glm::ivec3(255, 0, 0));

    // Overlay items are screen pixels from the bottom-left and cover every world item.
    glm::ivec2 p = Pixel({0, 0}, world);
    // Pixel gives a row counted from the top, so it is subtracted from the height: row 210 becomes
    // 90 from the bottom. The order of -100 is lower than that of the world sprites here, so blue
    // can win only if the overlay is drawn after the world.
    list_.overlay.push_back(
        SpriteItem("test/blue", {float(p.x), float(kHeight - p.y)}, {10, 10}, -100));
    Image over = platform_->Capture(list_);
    EXPECT_EQ(At(over, p), glm::ivec3(0, 0, 255));
}

TEST_F(RendererTest, ColourTimesOpacityBlendsOverWhatIsBehind) {
    DrawItem plain = SpriteItem("", {0, 0}, {2, 2});
    plain.color = {1, 1, 1, 0.5f};
    list_.world.push_back(plain);
    DrawItem tinted = SpriteItem("test/red", {3, 3}, {2, 2});
    tinted.color = {0.5f, 1, 1, 1};
    list_.world.push_back(tinted);
    list_.world.push_back(SpriteItem("test/blue", {-1, -2}, {2, 2}));
    DrawItem veil = SpriteItem("test/green", {-1, -2}, {2, 2}, 1);
    veil.color = {1, 1, 1, 0.25f};
    list_.world.push_back(veil);
    Image img = platform_->Capture(list_);
    auto near = [](glm::ivec3 got, glm::ivec3 want) {
        return std::abs(got.r - want.r) <= 3 && std::abs(got.g - want.g) <= 3 &&
               std::abs(got.b - want.b) <= 3;
    };
    // The blend is colour × opacity + background × (1 − opacity). White at 0.5 over black gives
    // 128; green at 0.25 over blue gives 0.25 × 255 = 64 green and 0.75 × 255 = 191 blue. The
    // tolerance of 3 absorbs rounding.
    EXPECT_PRED2(near, WorldAt(img, {0, 0}), glm::ivec3(128, 128, 128));
    EXPECT_PRED2(near, WorldAt(img, {3, 3}), glm::ivec3(128, 0, 0));
    EXPECT_PRED2(near, WorldAt(img, {-1, -2}), glm::ivec3(0, 64, 191));
}

TEST_F(RendererTest, PolylineIsThickWithRoundJoinsAndCaps) {
    DrawItem line;
    line.kind = DrawItem::Kind::Polyline;
    line.points = {{-2, -2}, {1, -2}, {1, 1}};
    // Half the width is the radius, 0.3. The first segment therefore covers y from -2.3 to -1.7,
    // which puts -1.8 inside and -1.5 outside. The corner probe (1.15, -2.15) is 0.21 from the
    // joint, so it is filled only if the join is.
    line.width = 0.6f;
    line.color = {1, 1, 0, 1};
    list_.world.push_back(line);
    Image img = platform_->Capture(list_);
    const glm::ivec3 yellow{255, 255, 0}, black{0, 0, 0};
    struct Case {
        glm::vec2 world;
        glm::ivec3 color;
    } cases[] = {
        {{-0.5f, -2}, yellow},   {{-0.5f, -1.8f}, yellow},  {{-0.5f, -1.5f}, black},
        {{1, -0.5f}, yellow},    {{1.15f, -2.15f}, yellow},  // the outside of the corner
        {{-2.25f, -2}, yellow},  {{-2.45f, -2}, black},      // the cap, radius 0.3
        {{-2.2f, -2.2f}, black}, {{1, 1.25f}, yellow},       // round, not square
        {{0, 0}, black},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WorldAt(img, c.world), c.color)
            << "at world (" << c.world.x << ", " << c.world.y << ")";
    }
}

TEST_F(RendererTest, TextShowsAroundItsAnchor) {
    // Counts pixels whose green exceeds 128 in the box from lo up to, but not including, hi. Boxes
    // reaching past the image are clipped to it.
    auto bright = [](const Image& img, glm::ivec2 lo, glm::ivec2 hi) {
        int n = 0;
        for (int y = std::max(lo.y, 0); y < std::min(hi.y, img.height); ++y)
            for (int x = std::max(lo.x, 0); x < std::min(hi.x, img.width); ++x)
                n += At(img, {x, y}).g > 128;
        return n;
    };
    DrawItem text;
    text.kind = DrawItem::Kind::Text;
    // Cyrillic, accented Latin and a digit: the first two take two bytes each in UTF-8, so the
    // renderer has to decode characters rather than bytes.
    text.text = "Жé8";
    text.fontSize = 40;
    text.position = {100, 150};  // overlay pixels from the bottom-left: row 150 from the top
    text.align = 0.5f;
    list_.overlay.push_back(text);
    Image centred = platform_->Capture(list_);
    int inside = bright(centred, {50, 125}, {150, 175});
    // A low threshold in a box of 5000 pixels proves that glyphs are there without depending on
    // the exact shapes of a font. The two empty bands that follow hold the text within 30 rows of
    // its anchor.
    EXPECT_GT(inside, 80);
    EXPECT_EQ(bright(centred, {0, 0}, {kWidth, 120}), 0);
    EXPECT_EQ(bright(centred, {0, 180}, {kWidth, kHeight}), 0);

    // Left alignment starts the run at the anchor; right alignment ends it there.
    list_.overlay[0].align = 0;
    Image left = platform_->Capture(list_);
    // The box stops before column 99, leaving a column of slack beside the anchor at 100; the
    // right-aligned check starts at 101 for the same reason.
    EXPECT_EQ(bright(left, {0, 120}, {99, 180}), 0);
    EXPECT_GT(bright(left, {100, 120}, {kWidth, 180}), 80);
    list_.overlay[0].align = 1;
    Image right = platform_->Capture(list_);
    EXPECT_EQ(bright(right, {101, 120}, {kWidth, 180}), 0);
    EXPECT_GT(bright(right, {0, 120}, {100, 180}), 80);
}

TEST_F(RendererTest, TextureFollowsItsVersionAndRunsShareDrawCalls) {
    TextureRegistry::Set("test/changing", Solid({255, 0, 0, 255}));
    list_.world.push_back(SpriteItem("test/changing", {1, 2}, {1, 1}));
    EXPECT_EQ(WorldAt(platform_->Capture(list_), {1, 2}), glm::ivec3(255, 0, 0));
    // The draw list is untouched between the two captures, so the colour can change only if the
    // renderer notices the replaced texture and uploads it again.
    TextureRegistry::Set("test/changing", Solid({0, 0, 255, 255}));
    EXPECT_EQ(WorldAt(platform_->Capture(list_), {1, 2}), glm::ivec3(0, 0, 255));

    list_.world.clear();
    for (int i = 0; i < 10; ++i)
        list_.world.push_back(SpriteItem("test/red", {-3.0f + i, 0}, {0.5f, 0.5f}));
    platform_->Capture(list_);
    EXPECT_EQ(platform_->LastDrawCalls(), 1);
    // Alternating textures leave no two neighbours alike, so every sprite becomes its own run. The
    // sprites at x = -3, 5 and 6 are outside the view yet still count, so culling would change the
    // expected 10.
    for (int i = 0; i < 10; i += 2) list_.world[i].texture = "test/green";
    platform_->Capture(list_);
    EXPECT_EQ(platform_->LastDrawCalls(), 10);
}

TEST_F(RendererTest, ShrunkTexturesShowTheMeanOfTheirTexels) {
    // A one-texel red and blue checkerboard drawn ten times smaller than it is: its mipmap
    // levels must hold the mean (purple), where a plain linear sample would lean to one colour
    // and a missing level would leave the texture black.
    Image checker;
    checker.width = checker.height = 64;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            bool red = (x + y) % 2 == 0;
            checker.rgba.insert(checker.rgba.end(),
                                {std::uint8_t(red ? 255 : 0), 0, std::uint8_t(red ? 0 : 255), 255});
        }
    TextureRegistry::Set("test/checker", checker);
    // At 30 pixels per unit this is about 6 pixels for 64 texels.
    list_.world.push_back(SpriteItem("test/checker", {1, 2}, {0.2f, 0.2f}));
    glm::ivec3 c = WorldAt(platform_->Capture(list_), {1, 2});
    EXPECT_NEAR(c.r, 128, 12);
    EXPECT_LT(c.g, 8);
    EXPECT_NEAR(c.b, 128, 12);
}

TEST_F(RendererTest, ScreenshotWritesThePresentedFrameAsPng) {
    list_.world.push_back(SpriteItem("test/red", {1, 2}, {1, 1}));
    platform_->Present(list_);
    std::string path = std::string(INKWORM_TEST_OUTPUT_DIR) + "/screenshot_test.png";
    // A file left by an earlier run would otherwise satisfy the checks even if nothing were
    // written.
    std::remove(path.c_str());
    ASSERT_TRUE(platform_->Screenshot(path));
    FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    // Enough for the 8-byte signature, the chunk's length and type, and the two 4-byte dimensions
    // at offsets 16 and 20.
    unsigned char header[24] = {};
    ASSERT_EQ(std::fread(header, 1, sizeof header, f), sizeof header);
    std::fclose(f);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(header + 1), 3), "PNG");
    // IHDR width and height, big-endian.
    EXPECT_EQ((header[18] << 8) | header[19], platform_->FramebufferSize().x);
    // The low two bytes are enough for sizes below 65536: a height of 300 is stored as 1 and 44,
    // and (1 << 8) | 44 is 300.
    EXPECT_EQ((header[22] << 8) | header[23], platform_->FramebufferSize().y);
}

}  // namespace
}  // namespace engine
