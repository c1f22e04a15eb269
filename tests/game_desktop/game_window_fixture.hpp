// game_window_fixture.hpp: the game booted in a real window over a fresh save folder, stepped
// frame by frame by the test; pixels read back where the camera or the canvas puts things, the
// mouse driven through the X server with xdotool, and the wave writer's recording read back.
#pragma once

#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/backends/desktop/desktop_platform.hpp"
#include "engine/core/engine.hpp"
#include "engine/render/texture_registry.hpp"
#include "tests/support/temp_folder.hpp"

namespace game_window {

// One channel of a wave file as floats, with its rate; empty when missing or malformed.
struct Recording {
    int sampleRate = 0;
    std::vector<float> samples;
};
Recording ReadWave(const std::string& path);

// Largest normalized cross-correlation of `clip` against `rec` near where the recording starts
// sounding at or after sample `from` (0 when it never sounds): 1 for an exact copy at any gain.
float MatchClip(const Recording& rec, const std::vector<float>& clip, size_t from = 0);
float Peak(const Recording& rec, size_t from = 0, size_t to = SIZE_MAX);
// How well `clip` matches the recording where it fits best, wherever that is and whatever
// else sounds around it (1: the same wave): a coarse search over 10 ms loudness envelopes,
// then a sample-exact one around the likeliest places.
float FindClip(const Recording& rec, const std::vector<float>& clip);

class GameWindow : public ::testing::Test {
  protected:
    static constexpr int kWidth = 360, kHeight = 640;

    void TearDown() override { Shut(); }

    // Opens the window (and the wave-writing sound output when `audio`), stores `level` in the
    // save of `folder`, boots and runs until the play scene's level has started. False, with
    // the test skipped, when there is no display.
    bool Boot(int level, bool audio, const services_test::TempFolder& folder);
    // Closes the engine and the window; closing the sound device finishes the wave file.
    void Shut();

    // Steps frames of 1/60 s until `done` holds or `seconds` of game time pass.
    template <class Done>
    bool RunUntil(Done done, double seconds) {
        const double end = engine_->time() + seconds;
        while (engine_->time() < end) {
            if (done()) return true;
            Step();
        }
        return done();
    }
    void Run(double seconds) {
        RunUntil([] { return false; }, seconds);
    }

    // The frame the engine last presented, drawn again and read back (first row the top).
    engine::Image Shot();
    // Pixel colour (0..1) at a screen point, origin bottom-left like the engine's.
    static glm::vec3 PixelAt(const engine::Image& img, glm::vec2 screen);
    // The screen point of world square (x, y) plus an offset in world units.
    static glm::vec2 ScreenOf(glm::vec2 world);
    // The centre of a named UI object's last layout, in screen pixels.
    static glm::vec2 UiCentre(const std::string& name);

    // Mouse through the X server, at engine screen points. Each command waits until the game
    // has seen its event (the pointer there, the button down or up), however long the X server
    // takes, then steps a few frames more for the game to answer it.
    void MouseTo(glm::vec2 screen);
    void MouseDown();
    void MouseUp();
    void ClickAt(glm::vec2 screen);
    // A key through the X server into the focused window (`xkey` in xdotool's names, `key` the
    // engine's): down, then up, each waited for until the game has seen it.
    void PressKey(const std::string& xkey, engine::Key key);

    // Resizes the window through the X server and steps frames until the game sees the new
    // size (false when it never does within a generous wall-clock limit).
    bool ResizeTo(glm::ivec2 size);

    // Seconds of sound the device has mixed: the recording's own clock. A sound started after
    // this is read lands after this point of the wave file, however far the mixer runs behind.
    double MixedSeconds() const;
    // Waits until every voice has played out, that is until the mixer has taken the last of
    // every clip started; false when one still plays after a minute.
    bool WaitForSilence() const;

    // One frame of 1/60 s. With sound on, game time is kept from running ahead of the sound
    // device's clock, so the game meets its sounds as a player's would: a sound that plays for
    // a second has played a second's worth of game time later, however the machine keeps up.
    void Step();

    // Steps frames until the game's input satisfies `seen`, waiting for window events between
    // frames; fails the test (and returns false) when it has not come after half a minute.
    template <class Seen>
    bool StepUntilSeen(Seen seen, const char* what);

    // The sound clock's reading when game time was 0; negative: the game runs unpaced.
    double soundAtGameStart_ = -1;

    std::unique_ptr<engine::DesktopPlatform> platform_;
    std::unique_ptr<engine::Engine> engine_;
    std::string windowId_;
    bool resizable_ = false;  // set before Boot for a window the test resizes
};

}  // namespace game_window
