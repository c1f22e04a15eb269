// game_pad_test.cpp: a pad's buttons and stick become pad keys: one event per change, the
// stick's hysteresis, only its stronger axis, and the d-pad and stick sharing one key.
#include "engine/input/game_pad.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace engine;

// The events of one feed as text: "+PadLeft -PadA".
std::string Feed(PadReader& reader, const PadState& s) {
    std::vector<InputEvent> events;
    reader.Feed(s, events);
    std::string out;
    for (const InputEvent& e : events) {
        static const char* names[] = {"PadA",  "PadB",    "PadLeft",    "PadRight",
                                      "PadUp", "PadDown", "PadShoulder"};
        const int k = static_cast<int>(e.key) - static_cast<int>(Key::PadA);
        out += std::string(out.empty() ? "" : " ") +
               (e.type == InputEvent::Type::KeyDown ? "+" : "-") + names[k];
    }
    return out;
}

PadState Stick(float x, float y) {
    PadState s;
    s.stick = {x, y};
    return s;
}

TEST(PadReader, ButtonsGiveOneEventPerChange) {
    PadReader r;
    PadState s;
    s.a = true;
    EXPECT_EQ(Feed(r, s), "+PadA");
    EXPECT_EQ(Feed(r, s), "") << "held, no repeat";
    s.a = false;
    s.b = s.shoulder = true;
    EXPECT_EQ(Feed(r, s), "-PadA +PadB +PadShoulder");
}

TEST(PadReader, TheStickPressesPastItsThresholdAndLetsGoBelowTheLowerOne) {
    struct Step {
        glm::vec2 stick;
        const char* events;
    };
    const Step steps[] = {
        {{0.5f, 0}, ""},  // under the press threshold
        {{0.7f, 0.1f}, "+PadRight"},
        {{0.4f, 0}, ""},  // still above the release threshold
        {{0.2f, 0}, "-PadRight"},
        {{0.1f, 0.8f}, "+PadUp"},  // y up is up
        {{0.1f, -0.1f}, "-PadUp"},
        {{-0.62f, -0.65f}, "+PadDown"},          // the stronger axis alone
        {{-0.55f, -0.5f}, ""},                   // down is held while above 0.3
        {{-0.9f, -0.35f}, "+PadLeft -PadDown"},  // the stronger axis pushed through takes over
        {{-0.9f, -0.2f}, ""},
    };
    PadReader r;
    for (const Step& s : steps)
        EXPECT_EQ(Feed(r, Stick(s.stick.x, s.stick.y)), s.events)
            << "stick " << s.stick.x << "," << s.stick.y;
}

TEST(PadReader, DpadAndStickShareTheirKey) {
    PadReader r;
    PadState s = Stick(-0.8f, 0);
    EXPECT_EQ(Feed(r, s), "+PadLeft");
    s.left = true;
    EXPECT_EQ(Feed(r, s), "");
    s.stick = {0, 0};
    EXPECT_EQ(Feed(r, s), "") << "the d-pad still holds it";
    s.left = false;
    EXPECT_EQ(Feed(r, s), "-PadLeft");
}

}  // namespace
