// resources_cache_share_test.cpp: the resource cache loads each path once, remembers misses,
// and starts over after Clear; sharing fails clearly where the platform cannot share.
#include <gtest/gtest.h>

#include "engine/core/scenes.hpp"
#include "engine/services/share.hpp"
#include "game/util/resources_cache.hpp"
#include "game/util/share_android.hpp"

using inkworm::ResourcesCache;

namespace {

// Exercises the static resource cache with a counting loader and with the default registries, then
// the share call with and without a handler. Loaders, cached entries and the handler are shared by
// the whole process, so each cache test sets the loader it relies on and calls Clear before its
// first lookup, and each share test sets its own handler.
TEST(ResourcesCache, LoadsOncePerPathUntilClear) {
    std::map<std::string, int> loads;
    ResourcesCache::SetSpriteLoader([&](const std::string& path) -> ResourcesCache::SpriteRef {
        ++loads[path];
        if (path == "missing") return nullptr;
        auto image = std::make_shared<engine::Image>();
        image->width = int(path.size());
        return image;
    });
    ResourcesCache::Clear();

    auto first = ResourcesCache::GetSprite("Snake_1");
    auto second = ResourcesCache::GetSprite("Snake_1");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first.get(), second.get()) << "the same object, not a copy";
    EXPECT_EQ(loads["Snake_1"], 1);
    // The width is the path's length, 7 for both spellings, so it is the separate load counts that
    // show the two paths are kept apart.
    EXPECT_EQ(ResourcesCache::GetSprite("snake_1")->width, 7) << "paths compare exactly";
    EXPECT_EQ(loads["snake_1"], 1);

    EXPECT_EQ(ResourcesCache::GetSprite("missing"), nullptr);
    EXPECT_EQ(ResourcesCache::GetSprite("missing"), nullptr);
    EXPECT_EQ(loads["missing"], 1) << "a miss is remembered";

    ResourcesCache::Clear();
    // The test still holds first, so its address cannot be reused; a different pointer proves that
    // a new image was loaded.
    auto third = ResourcesCache::GetSprite("Snake_1");
    EXPECT_EQ(loads["Snake_1"], 2);
    EXPECT_NE(third.get(), first.get());
    ResourcesCache::GetSprite("missing");
    EXPECT_EQ(loads["missing"], 2);
}

TEST(ResourcesCache, SpritesComeFromTheTextureRegistryByDefault) {
    ResourcesCache::SetSpriteLoader(nullptr);
    ResourcesCache::Clear();
    engine::Image image;
    image.width = 2;
    image.height = 1;
    // Two pixels by one row at four bytes each make 8 bytes.
    image.rgba.assign(8, 255);
    engine::TextureRegistry::Set("test_cache_sprite", image);
    auto sprite = ResourcesCache::GetSprite("test_cache_sprite");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->width, 2);
    EXPECT_EQ(ResourcesCache::GetSprite("test_cache_unknown"), nullptr);
}

TEST(ResourcesCache, TemplatesComeFromTheTemplateRegistryByDefault) {
    ResourcesCache::SetTemplateLoader(nullptr);
    ResourcesCache::Clear();
    EXPECT_EQ(ResourcesCache::GetTemplate("test_cache_template"), nullptr);
    // Registering after a failed lookup is not enough: the remembered miss hides the template
    // until Clear, so registration has to come before the first lookup.
    engine::Templates::Register("test_cache_template", [](engine::SceneObject&) {});
    EXPECT_EQ(ResourcesCache::GetTemplate("test_cache_template"), nullptr)
        << "the miss stays cached";
    ResourcesCache::Clear();
    auto found = ResourcesCache::GetTemplate("test_cache_template");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->name, "test_cache_template");
    EXPECT_EQ(ResourcesCache::GetTemplate("test_cache_template").get(), found.get());
}

TEST(ShareAndroid, FailsClearlyWithoutAShareService) {
    // With no handler, Share reports the failure by throwing std::runtime_error, so a caller has
    // to be ready to catch it.
    engine::Share::SetHandler(nullptr);
    try {
        inkworm::ShareAndroid::Share("title", "body");
        FAIL() << "sharing reported success on a platform that cannot share";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("not available"), std::string::npos) << e.what();
    }
}

TEST(ShareAndroid, HandsTheMessageToTheShareService) {
    std::vector<std::string> seen;
    engine::Share::SetHandler([&](const std::string& chooser, const std::string& subject,
                                  const std::string& text, std::string& error) {
        seen = {chooser, subject, text};
        // Returning false with an error text is how a handler refuses; Share turns that into an
        // exception, as the last call checks.
        if (text == "refuse") {
            error = "activity not found";
            return false;
        }
        return true;
    });
    inkworm::ShareAndroid::Share("Inkworm", "I reached level 12");
    EXPECT_EQ(seen, (std::vector<std::string>{"Share Via", "Inkworm", "I reached level 12"}));
    inkworm::ShareAndroid::Share("only a body");
    // With one argument the text is the body and the subject is left empty; the chooser title
    // stays the same.
    EXPECT_EQ(seen, (std::vector<std::string>{"Share Via", "", "only a body"}));
    EXPECT_THROW(inkworm::ShareAndroid::Share("refuse"), std::runtime_error);
    // The handler refers to the local seen, so it must be removed before the test ends.
    engine::Share::SetHandler(nullptr);
}

}  // namespace
