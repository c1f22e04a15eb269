// named_assets_test.cpp: textures and clips registered as functions are made once, on the
// first Find, and never when only asked whether they exist; Set wins over a pending one.
#include <gtest/gtest.h>

#include "engine/audio/audio_clip.hpp"
#include "engine/render/texture_registry.hpp"

namespace engine {
namespace {

// Checks that assets registered by name as functions are built on demand and then kept. Each test
// registers a function under its own name and reads it back through Has and Find; a captured local
// records whether the function ran, and the red byte of a one-pixel image tells which source it
// came from. The functions capture those locals by reference, so none may still be pending for a
// later Find once its test has returned.
Image Pixel(std::uint8_t red) {
    Image image;
    image.width = image.height = 1;
    image.rgba = {red, 0, 0, 255};
    return image;
}

TEST(LazyTextures, DrawnOnceOnFirstFindAndNotByHas) {
    int draws = 0;
    TextureRegistry::SetLazy("test/lazy_once", [&] {
        ++draws;
        return Pixel(200);
    });
    EXPECT_TRUE(TextureRegistry::Has("test/lazy_once"));
    EXPECT_EQ(draws, 0);
    const Image* first = TextureRegistry::Find("test/lazy_once");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->rgba[0], 200);
    EXPECT_EQ(first->version, 1);
    // The same pointer comes back, so the second Find reads the stored image instead of drawing
    // another.
    EXPECT_EQ(TextureRegistry::Find("test/lazy_once"), first);
    EXPECT_EQ(draws, 1);
    EXPECT_FALSE(TextureRegistry::Has("test/lazy_never_registered"));
    EXPECT_EQ(TextureRegistry::Find("test/lazy_never_registered"), nullptr);
}

TEST(LazyTextures, SetReplacesAPendingDrawAndAMadeImageIsKept) {
    bool drawn = false;
    TextureRegistry::SetLazy("test/lazy_set", [&] {
        drawn = true;
        return Pixel(1);
    });
    TextureRegistry::Set("test/lazy_set", Pixel(9));
    // Red 9 instead of 1 shows that the image given to Set is returned; drawn staying false shows
    // the pending function was dropped, not run and then overwritten.
    EXPECT_EQ(TextureRegistry::Find("test/lazy_set")->rgba[0], 9);
    EXPECT_FALSE(drawn);
    // A draw registered over a made image does not replace it.
    TextureRegistry::SetLazy("test/lazy_set", [] { return Pixel(5); });
    EXPECT_EQ(TextureRegistry::Find("test/lazy_set")->rgba[0], 9);
}

TEST(LazyTextures, ADrawMayFindOtherLazyTextures) {
    TextureRegistry::SetLazy("test/lazy_base", [] { return Pixel(40); });
    TextureRegistry::SetLazy("test/lazy_derived", [] {
        // The base is still pending here, so this draw enters Find again from inside a Find: the
        // base gives 40 and this one 40 + 1 = 41.
        return Pixel(
            static_cast<std::uint8_t>(TextureRegistry::Find("test/lazy_base")->rgba[0] + 1));
    });
    EXPECT_EQ(TextureRegistry::Find("test/lazy_derived")->rgba[0], 41);
    EXPECT_EQ(TextureRegistry::Find("test/lazy_base")->rgba[0], 40);
}

TEST(LazyClips, MadeOnceOnFirstFind) {
    int makes = 0;
    AudioClips::SetLazy("test/lazy_clip", [&] {
        ++makes;
        return AudioClip{8000, std::vector<float>(80, 0.25f)};
    });
    EXPECT_TRUE(AudioClips::Has("test/lazy_clip"));
    EXPECT_EQ(makes, 0);
    const AudioClip* clip = AudioClips::Find("test/lazy_clip");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->samples.size(), 80u);
    EXPECT_EQ(clip->version, 1);
    EXPECT_EQ(AudioClips::Find("test/lazy_clip"), clip);
    EXPECT_EQ(makes, 1);
    AudioClips::Set("test/lazy_clip", AudioClip{8000, {}});
    // Set over a made clip counts on from its version, 1 to 2, even though the new clip has no
    // samples.
    EXPECT_EQ(AudioClips::Find("test/lazy_clip")->version, 2);
}

}  // namespace
}  // namespace engine
