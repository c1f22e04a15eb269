// bare_window.cpp: what any desktop game pays before its first frame, for comparison with the
// game's own start: a window with a GL context and the sound output opened, one frame with a
// single plain quad presented through the same renderer (so the driver's first-draw work,
// which any GL game pays, is in both). Prints the milliseconds from the program's load to that
// frame as the game's --first-frame-report does (bench/desktop_start.sh runs the two in turns).
#include <chrono>
#include <cstdio>

#include "engine/backends/desktop/desktop_platform.hpp"
#include "engine/backends/openal/openal_output.hpp"
#include "engine/render/draw_list.hpp"

namespace {

// Taken while the program is loaded, before main, as the game takes it.
const auto kLoadedAt = std::chrono::steady_clock::now();

double MsSinceLoad() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - kLoadedAt)
        .count();
}

}  // namespace

int main() {
    engine::DesktopPlatform platform;
    engine::DesktopOptions options;
    if (!platform.Open(options)) {
        std::fprintf(stderr, "bare_window: no display to open a window on\n");
        return 1;
    }
    engine::InstallOpenAlOutput();
    engine::DrawList frame;
    frame.world.emplace_back();  // one plain white quad at the centre
    platform.Present(frame);
    std::printf("first frame: %.1f ms after load\n", MsSinceLoad());
    platform.Close();
    return 0;
}
