// main.cpp: the desktop game: a window, the game's scenes, the frame loop.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "app/game/game_options.hpp"
#include "engine/backends/curl/web_request_curl.hpp"
#include "engine/backends/desktop/desktop_loop.hpp"
#include "engine/backends/desktop/desktop_platform.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/services/accessibility.hpp"
#include "engine/services/data_folder.hpp"
#include "game/data/player_data.hpp"
#include "game/scenes/play_scene.hpp"

namespace {

// Taken while the program is loaded, before main: the reference for "since start".
const auto kLoadedAt = std::chrono::steady_clock::now();

// Uses the steady clock, so a change to the system time during start-up does not distort the
// result.
double MsSinceLoad() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - kLoadedAt)
        .count();
}

// Start-up phases for --first-frame-report: where the time before the first frame goes.
struct Phases {
    bool on = false;
    // Milliseconds since load at the previous mark. Starting from 0 makes the first phase run from
    // the program's load.
    double last = 0;
    // Prints the time since the previous mark, then moves the mark. With marks at 40 ms and 100
    // ms, the second line shows 60.0 ms (at 100.0 ms).
    void Mark(const char* name) {
        if (!on) return;
        double now = MsSinceLoad();
        std::printf("phase %-16s %7.1f ms (at %.1f ms)\n", name, now - last, now);
        last = now;
    }
};
// Shared by main and ReportingPlatform::Present, so the phases carry on from the start-up code
// into the first frame without a gap.
Phases phases;

// The window that notes its first presented frame: the wall clock (for a caller that timed
// the exec) and the time since the program was loaded.
class ReportingPlatform : public engine::DesktopPlatform {
  public:
    bool report = false;
    void Present(const engine::DrawList& list) override {
        // Marked before the base class presents, so the work leading up to the frame and the
        // presenting itself are printed as separate phases.
        if (report && !reported_) phases.Mark("first step");
        engine::DesktopPlatform::Present(list);
        if (!report || reported_) return;
        reported_ = true;
        phases.Mark("first present");
        timespec now{};
        // The steady clock has no meaning outside this run, so the wall clock is printed too.
        // Nanoseconds are padded to nine digits, which keeps the fraction right: 5 ns prints as
        // .000000005.
        clock_gettime(CLOCK_REALTIME, &now);
        const double ms = MsSinceLoad();
        std::printf("first frame: %.1f ms after load, at %lld.%09ld\n", ms,
                    static_cast<long long>(now.tv_sec), now.tv_nsec);
        // Output to a pipe or file is buffered; flushing lets a reader see the line now and not
        // when the game quits.
        std::fflush(stdout);
    }

  private:
    bool reported_ = false;
};

// Prints the current (VmRSS) and peak (VmHWM) resident memory as Linux reports them. Where /proc
// cannot be read it prints nothing.
void ReportResidentMemory(int frames) {
    FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return;
    char line[256];
    // fgets keeps each line's newline, which is why the printf below adds none.
    while (std::fgets(line, sizeof line, f))
        if (!std::strncmp(line, "VmRSS:", 6) || !std::strncmp(line, "VmHWM:", 6))
            std::printf("after %d frames %s", frames, line);
    std::fclose(f);
}

}  // namespace

int main(int argc, char** argv) {
    int exitStatus = 0;
    auto options = inkworm::ParseGameOptions(argc, argv, exitStatus);
    if (!options) return exitStatus;
    if (!options->dataDir.empty()) {
        engine::SetDataFolder(options->dataDir);
    } else if (const std::string why = engine::DataFolder::EnvironmentUnusable(); !why.empty()) {
        // Refused like --data-dir: playing on in another folder would hide every save.
        std::fprintf(stderr, "inkworm: %s\n", why.c_str());
        return 1;
    }

    phases.on = options->firstFrameReport;
    phases.Mark("before main");
    ReportingPlatform platform;
    platform.report = options->firstFrameReport;
    engine::DesktopOptions window;
    window.width = options->width;
    window.height = options->height;
    if (!platform.Open(window)) {
        std::fprintf(stderr,
                     "inkworm: no display to open a window on; try `xvfb-run scripts/play`, "
                     "or the browser build with `scripts/play --web`\n");
        return 1;
    }
    phases.Mark("window");

    if (options->level) inkworm::PlayerData::SetLevelNumber(*options->level);
    engine::Accessibility::SetReducedMotion(options->reducedMotion);

    engine::CurlWebTransport webTransport;  // remote data, for the life of the game
    phases.Mark("web transport");
    engine::Engine engine(platform);
    phases.Mark("engine");
    inkworm::RegisterGame();
    phases.Mark("register game");
    engine.LoadSceneNow(inkworm::kBootSceneName);
    phases.Mark("boot scene");

    engine::DesktopLoopOptions loop;
    if (options->frames > 0) {
        loop.fixedStep = true;
        loop.quitAfter = options->frames / 60.0;
        if (!options->screenshotPath.empty()) {
            loop.screenshotAfter = options->frames / 60.0;
            loop.screenshotPath = options->screenshotPath;
        }
    }
    int status = engine::RunDesktopLoop(engine, platform, loop);
    if (options->firstFrameReport) ReportResidentMemory(static_cast<int>(engine.frameCount()));
    return status;
}
