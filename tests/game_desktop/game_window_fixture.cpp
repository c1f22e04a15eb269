// game_window_fixture.cpp: booting the game in a window, reading pixels back, the xdotool
// mouse and the wave reader for the game window tests.
#include "tests/game_desktop/game_window_fixture.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <thread>

#include "engine/audio/audio_output.hpp"
#include "engine/backends/openal/openal_output.hpp"
#include "engine/core/find.hpp"
#include "engine/core/scenes.hpp"
#include "engine/input/input.hpp"
#include "engine/render/camera.hpp"
#include "engine/services/data_folder.hpp"
#include "engine/services/localization.hpp"
#include "engine/services/preferences.hpp"
#include "engine/ui/rect_box.hpp"
#include "game/data/player_data.hpp"
#include "game/events/action_controller.hpp"
#include "game/flow/game_controller.hpp"
#include "game/scenes/play_scene.hpp"

namespace game_window {

// OpenAL Soft reads its configuration once, when it first opens a device.
const bool kWaveConfigured = [] {
    // This runs during static initialisation, before any test can open a device. A configuration
    // already named in the environment is kept.
    if (!std::getenv("ALSOFT_CONF")) setenv("ALSOFT_CONF", INKWORM_WAVE_CONF, 1);
    return true;
}();

// The order matters: an earlier run is closed first, the data folder is set before the preferences
// file is opened in it, and the level is stored before the game loads. It returns false when the
// window cannot open or the level has not started within 2 seconds of game time.
bool GameWindow::Boot(int level, bool audio, const services_test::TempFolder& folder) {
    Shut();
    if (!kWaveConfigured) return false;
    // Deleting the old recording, after Shut has closed the device that wrote it, keeps a test
    // from reading the sound of an earlier run.
    std::remove(INKWORM_WAVE_FILE);
    engine::DataFolder::Set(folder.Path());
    engine::Preferences::SetBackend(
        std::make_unique<engine::FilePreferenceBackend>(engine::Preferences::DefaultFilePath()));
    engine::Localization::SetLanguage("en");
    inkworm::PlayerData::SetLevelNumber(level);

    platform_ = std::make_unique<engine::DesktopPlatform>();
    engine::DesktopOptions o;
    o.width = kWidth;
    o.height = kHeight;
    o.resizable = resizable_;
    o.vsync = false;
    o.audio = audio;
    // A title of its own, so xdotool finds this window and no other.
    o.title = "Inkworm window test " + std::to_string(::getpid());
    if (!platform_->Open(o)) {
        platform_.reset();
        return false;
    }
    inkworm::ActionController::Clear();
    engine_ = std::make_unique<engine::Engine>(*platform_);
    // Subtracting the engine's time gives the mixer's reading at game time 0: 0.50 s mixed at game
    // time 0.02 gives 0.48. Without an OpenAL output MixedSeconds is −1, so the result is negative
    // and Step does not pace the game.
    soundAtGameStart_ = audio ? MixedSeconds() - engine_->time() : -1;
    inkworm::RegisterGame();
    engine_->LoadSceneNow(inkworm::kBootSceneName);
    bool started = RunUntil(
        [] {
            return engine::Scenes::ActiveName() == inkworm::kPlaySceneName &&
                   inkworm::GameController::Instance.get() &&
                   inkworm::GameController::Instance->grid;
        },
        2);
    EXPECT_TRUE(started) << "the play scene never started level " << level;

    const char* xdotool = std::getenv("INKWORM_XDOTOOL");
    std::string command = std::string(xdotool ? xdotool : "xdotool") + " search --sync --name '" +
                          o.title + "' 2>/dev/null";
    windowId_.clear();
    // The search waits for the window to appear, and only the first id printed is kept, without
    // its newline. If nothing comes back the id stays empty, which the mouse, key and resize
    // helpers check before using it.
    if (FILE* p = popen(command.c_str(), "r")) {
        char line[64] = {};
        if (std::fgets(line, sizeof line, p)) windowId_ = std::strtok(line, "\n");
        pclose(p);
    }
    return started;
}

// The engine was built on a reference to the platform, so it has to go first. Calling this with
// nothing open is harmless, and both Boot and TearDown rely on that.
void GameWindow::Shut() {
    soundAtGameStart_ = -1;
    engine_.reset();
    inkworm::ActionController::Clear();
    platform_.reset();
}

engine::Image GameWindow::Shot() {
    return platform_->Capture(engine_->drawList());
}

glm::vec3 GameWindow::PixelAt(const engine::Image& img, glm::vec2 screen) {
    // Image rows run from the top while screen points count from the bottom, so in a 640-pixel
    // image y = 0 reads row 639. Points outside are clamped to the nearest edge pixel.
    int x = std::clamp(static_cast<int>(screen.x), 0, img.width - 1);
    int y = std::clamp(img.height - 1 - static_cast<int>(screen.y), 0, img.height - 1);
    const std::uint8_t* p = &img.rgba[(static_cast<size_t>(y) * img.width + x) * 4];
    return glm::vec3(p[0], p[1], p[2]) / 255.0f;
}

glm::vec2 GameWindow::ScreenOf(glm::vec2 world) {
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return {-1, -1};
    return glm::vec2(cam->WorldToScreenPoint({world.x, world.y, 0}));
}

glm::vec2 GameWindow::UiCentre(const std::string& name) {
    engine::SceneObject* o = engine::FindObject(name);
    // The failure is recorded but does not stop the test, so the caller goes on with a point off
    // the screen.
    if (!o || !o->GetComponent<engine::RectBox>()) {
        ADD_FAILURE() << "no UI object " << name;
        return {-1, -1};
    }
    return o->GetComponent<engine::RectBox>()->frame().Center();
}

namespace {

void Xdo(const std::string& args) {
    const char* xdotool = std::getenv("INKWORM_XDOTOOL");
    std::string command = std::string(xdotool ? xdotool : "xdotool") + " " + args;
    // A fatal assertion only leaves this helper. The caller carries on and may then wait its full
    // time for an event that was never sent.
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

}  // namespace

void GameWindow::Step() {
    if (soundAtGameStart_ >= 0) {
        // The wave writer mixes in real time when it gets the processor; a minute without a
        // sample mixed means it has stopped.
        auto limit = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        // Waits until the mixer has covered as much time as the game: with a start of 0.48 and
        // game time 1.00, until 1.48 s are mixed.
        for (double mixed = MixedSeconds(); mixed - soundAtGameStart_ < engine_->time();) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            const double now = MixedSeconds();
            // Any progress renews the minute, so a slow mixer is waited for and only a stalled one
            // fails.
            if (now > mixed) limit = std::chrono::steady_clock::now() + std::chrono::minutes(1);
            mixed = now;
            if (std::chrono::steady_clock::now() > limit) {
                ADD_FAILURE() << "the sound device stopped mixing at " << mixed << " s";
                // Turning pacing off keeps each later frame from waiting another minute for a dead
                // device.
                soundAtGameStart_ = -1;
                break;
            }
        }
    }
    engine_->Step(1.0 / 60.0);
}

template <class Seen>
bool GameWindow::StepUntilSeen(Seen seen, const char* what) {
    // The limit is wall-clock time because the X server does not follow the game's clock. Each
    // round steps before it checks, so an event that arrives in the last step still counts.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    for (;;) {
        Step();
        if (seen()) return true;
        if (std::chrono::steady_clock::now() > end) {
            ADD_FAILURE() << "the window never received " << what;
            return false;
        }
        platform_->WaitForInput(0.1);
    }
}

void GameWindow::MouseTo(glm::vec2 screen) {
    ASSERT_FALSE(windowId_.empty()) << "xdotool did not find the window";
    const int x = static_cast<int>(std::lround(screen.x));
    // X counts y from the top, so engine y = 100 in a 640-pixel window becomes 540.
    const int y = static_cast<int>(std::lround(kHeight - screen.y));
    char args[160];
    std::snprintf(args, sizeof args, "mousemove --window %s %d %d", windowId_.c_str(), x, y);
    Xdo(args);
    // The target is rebuilt from the rounded integers, because the pointer can only be where
    // xdotool put it: a request for (100.4, 99.6) is awaited at (100, 100).
    const glm::vec2 at(x, kHeight - y);  // where the game will see it, origin bottom-left
    StepUntilSeen([at] { return glm::length(engine::Input::PointerPosition() - at) < 0.5f; },
                  "the pointer's move");
    Run(1 / 60.0);
}

// Both the window size and the framebuffer size have to match before this returns true, since
// rendering depends on the second and layout on the first may change apart from it.
bool GameWindow::ResizeTo(glm::ivec2 size) {
    if (windowId_.empty()) {
        ADD_FAILURE() << "xdotool did not find the window";
        return false;
    }
    Xdo("windowsize " + windowId_ + " " + std::to_string(size.x) + " " + std::to_string(size.y));
    // The X server answers when it answers: wait for the size, not for a time.
    if (!StepUntilSeen(
            [&] { return platform_->ScreenSize() == size && platform_->FramebufferSize() == size; },
            "the new size"))
        return false;
    Step();  // one whole frame at the new size
    return true;
}

void GameWindow::PressKey(const std::string& xkey, engine::Key key) {
    ASSERT_FALSE(windowId_.empty()) << "xdotool did not find the window";
    // Keys go to the window with the input focus; without a window manager nobody gives it.
    Xdo("windowfocus --sync " + windowId_);
    // Down and up are sent as separate commands with a wait between them, so at least one frame
    // sees the key held; a quick press could begin and end between two frames.
    Xdo("keydown " + xkey);
    StepUntilSeen([key] { return engine::Input::KeyHeld(key); }, ("the key " + xkey).c_str());
    Xdo("keyup " + xkey);
    StepUntilSeen([key] { return !engine::Input::KeyHeld(key); },
                  ("the release of " + xkey).c_str());
    Run(2 / 60.0);
}

void GameWindow::MouseDown() {
    // The press lands wherever the pointer already is, so MouseTo has to come first, as in
    // ClickAt.
    Xdo("mousedown 1");
    StepUntilSeen([] { return engine::Input::PointerHeld(); }, "the button press");
    Run(2 / 60.0);
}

void GameWindow::MouseUp() {
    Xdo("mouseup 1");
    StepUntilSeen([] { return !engine::Input::PointerHeld(); }, "the button release");
    Run(2 / 60.0);
}

double GameWindow::MixedSeconds() const {
    // The pointer form of the cast yields null for any other kind of output, which callers see as
    // −1.
    auto* output = dynamic_cast<engine::OpenAlOutput*>(&engine::Audio::Output());
    return output ? output->MixedSeconds() : -1;
}

// The engine is not stepped here, so game time stands still while the voices finish. Without an
// OpenAL output there is nothing to wait for and the answer is true at once.
bool GameWindow::WaitForSilence() const {
    auto* output = dynamic_cast<engine::OpenAlOutput*>(&engine::Audio::Output());
    const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (output && output->AnyPlaying()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

void GameWindow::ClickAt(glm::vec2 screen) {
    MouseTo(screen);
    MouseDown();
    MouseUp();
}

// Walks the file chunk by chunk, taking the layout from "fmt " and the samples from the first
// "data" after it. A data chunk met before any format is skipped because bits is still 0, and an
// unsupported sample format gives a rate but no samples.
Recording ReadWave(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
    Recording out;
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(&bytes[8], "WAVE", 4) != 0)
        return out;
    int bits = 0, format = 0, channels = 1;
    for (size_t at = 12; at + 8 <= bytes.size();) {
        std::uint32_t size;
        std::memcpy(&size, &bytes[at + 4], 4);
        const char* body = &bytes[at + 8];
        if (!std::memcmp(&bytes[at], "fmt ", 4)) {
            std::uint16_t tag, ch, b;
            std::uint32_t rate;
            std::memcpy(&tag, body, 2);
            std::memcpy(&ch, body + 2, 2);
            std::memcpy(&rate, body + 4, 4);
            std::memcpy(&b, body + 14, 2);
            if (tag == 0xFFFE) std::memcpy(&tag, body + 24, 2);  // extensible
            format = tag;
            bits = b;
            channels = std::max<int>(ch, 1);
            out.sampleRate = static_cast<int>(rate);
        } else if (!std::memcmp(&bytes[at], "data", 4) && bits >= 8) {
            // The declared size is cut to the bytes that are really there, so a truncated file
            // still yields what it holds.
            const size_t n = std::min<size_t>(size, bytes.size() - at - 8);
            const size_t frame = static_cast<size_t>(bits / 8) * channels;
            // Steps by whole frames and decodes only the start of each, which is the first
            // channel: 16-bit stereo advances 4 bytes and reads 2. A partial frame at the end is
            // dropped.
            for (size_t i = 0; i + frame <= n; i += frame) {
                if (format == 3 && bits == 32) {
                    float f;
                    std::memcpy(&f, body + i, 4);
                    out.samples.push_back(f);
                } else if (format == 1 && bits == 16) {
                    std::int16_t s;
                    std::memcpy(&s, body + i, 2);
                    out.samples.push_back(s / 32768.0f);
                } else if (format == 1 && bits == 8) {
                    // Eight-bit wave samples are unsigned with silence at 128, so 0 becomes −1 and
                    // 255 about 0.99.
                    out.samples.push_back((static_cast<unsigned char>(body[i]) - 128) / 128.0f);
                }
            }
            break;
        }
        // Chunks are padded to an even length that their size does not include: a size of 5
        // advances 8 + 5 + 1 = 14 bytes.
        at += 8 + size + (size & 1);
    }
    return out;
}

float Peak(const Recording& rec, size_t from, size_t to) {
    float peak = 0;
    // The end is limited to the recording's length, so the default covers everything, and a start
    // past the end gives 0.
    for (size_t i = from; i < std::min(to, rec.samples.size()); ++i)
        peak = std::max(peak, std::abs(rec.samples[i]));
    return peak;
}

float FindClip(const Recording& rec, const std::vector<float>& clip) {
    // At 44100 Hz a block is 441 samples. The minimum of 1 avoids dividing by zero when an empty
    // recording has rate 0.
    const size_t block = static_cast<size_t>(std::max(1, rec.sampleRate / 100));
    auto envelope = [block](const std::vector<float>& s) {
        std::vector<double> e(s.size() / block);
        for (size_t b = 0; b < e.size(); ++b) {
            double sum = 0;
            for (size_t i = b * block; i < (b + 1) * block; ++i) sum += s[i] * s[i];
            e[b] = std::sqrt(sum / static_cast<double>(block));
        }
        return e;
    };
    const std::vector<double> er = envelope(rec.samples), ec = envelope(clip);
    // A clip shorter than one block has no envelope, and one longer than the recording has no
    // place to fit; both score 0.
    if (ec.empty() || er.size() < ec.size()) return 0;
    std::vector<std::pair<double, size_t>> lags;
    for (size_t lag = 0; lag + ec.size() <= er.size(); ++lag) {
        double dot = 0, rr = 0, cc = 0;
        for (size_t j = 0; j < ec.size(); ++j) {
            dot += er[lag + j] * ec[j];
            rr += er[lag + j] * er[lag + j];
            cc += ec[j] * ec[j];
        }
        if (rr > 0 && cc > 0) lags.push_back({dot / std::sqrt(rr * cc), lag});
    }
    // Reverse iterators sort the best score to the front. Envelopes only rank the candidate
    // places; the value returned comes from the samples themselves.
    std::sort(lags.rbegin(), lags.rend());
    float best = 0;
    for (size_t k = 0; k < std::min<size_t>(3, lags.size()); ++k) {
        const long centre = static_cast<long>(lags[k].second * block);
        // A coarse lag is only known to a block, so every sample offset up to one block either
        // side is tried.
        for (long lag = centre - static_cast<long>(block); lag <= centre + static_cast<long>(block);
             ++lag) {
            double dot = 0, rr = 0, cc = 0;
            for (size_t j = 0; j < clip.size(); ++j) {
                const long i = lag + static_cast<long>(j);
                const float r =
                    i >= 0 && i < static_cast<long>(rec.samples.size()) ? rec.samples[i] : 0;
                dot += r * clip[j];
                rr += r * r;
                cc += clip[j] * clip[j];
            }
            if (rr > 0 && cc > 0)
                best = std::max(best, static_cast<float>(dot / std::sqrt(rr * cc)));
        }
    }
    return best;
}

float MatchClip(const Recording& rec, const std::vector<float>& clip, size_t from) {
    auto onset = [](const std::vector<float>& s, size_t start, float level) {
        for (size_t i = start; i < s.size(); ++i)
            if (std::abs(s[i]) > level) return i;
        return s.size();
    };
    float recPeak = Peak(rec, from), clipPeak = 0;
    for (float s : clip) clipPeak = std::max(clipPeak, std::abs(s));
    if (recPeak <= 0 || clipPeak <= 0) return 0;
    // Each threshold is a tenth of that signal's own peak, so a quiet recording and a loud clip
    // cross at comparable points. Here from limits only the search for the onset; the comparison
    // may reach samples before it.
    const size_t recStart = onset(rec.samples, from, 0.1f * recPeak);
    const size_t clipStart = onset(clip, 0, 0.1f * clipPeak);
    float best = 0;
    // The onsets agree to within the threshold's crossing; look a little either way.
    for (long shift = -200; shift <= 200; ++shift) {
        // With onsets at 5000 in the recording and 120 in the clip, the clip's first sample lines
        // up with 4880, give or take the shift.
        long lag = static_cast<long>(recStart) - static_cast<long>(clipStart) + shift;
        double dot = 0, rr = 0, cc = 0;
        for (size_t j = 0; j < clip.size(); ++j) {
            long i = lag + static_cast<long>(j);
            // Positions outside the recording count as silence, so a clip cut off at either end
            // scores lower instead of reading out of range.
            float r = i >= 0 && i < static_cast<long>(rec.samples.size()) ? rec.samples[i] : 0;
            dot += r * clip[j];
            rr += r * r;
            cc += clip[j] * clip[j];
        }
        if (rr > 0 && cc > 0) best = std::max(best, static_cast<float>(dot / std::sqrt(rr * cc)));
    }
    return best;
}

}  // namespace game_window
