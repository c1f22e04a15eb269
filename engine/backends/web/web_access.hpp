// web_access.hpp: the page's view for assistive technology. A visually hidden live region
// reads the game's announcements, the canvas carries a role and the game's label, and the
// buttons focus can reach are mirrored as real, focusable, visually hidden HTML buttons whose
// presses and focus come back to the game. The system's prefers-reduced-motion wish is followed.
// Serves: the web game (browsers, through Emscripten)
// Limits: one canvas per page
// Depends on: the page's DOM only (no library)
#pragma once

#include <string>

namespace engine {

// Builds the hidden elements next to `canvasSelector` and installs the accessibility sink.
void InstallWebAccess(const std::string& canvasSelector);
// Once a frame: hands the mirrored buttons' presses and focus moves to the engine and follows
// the reduced-motion wish.
void PollWebAccess();

}  // namespace engine
