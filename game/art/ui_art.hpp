// ui_art.hpp: the pictures of the screens and dialogs (panels, buttons, icons), drawn by code
// in white so the screens can tint them, and the screens' palette.
#pragma once

#include <glm/glm.hpp>
#include <string>

namespace inkworm {

// Icons, 128 × 128, white on transparent.
inline const std::string kIconMenu = "ui/icon_menu";
inline const std::string kIconRestart = "ui/icon_restart";
inline const std::string kIconProgress = "ui/icon_progress";
inline const std::string kIconSound = "ui/icon_sound";
inline const std::string kIconVibration = "ui/icon_vibration";
inline const std::string kIconOff = "ui/icon_off";  // a slash laid over an icon
inline const std::string kIconClose = "ui/icon_close";
inline const std::string kIconStar = "ui/icon_star";
inline const std::string kIconExit = "ui/icon_exit";
inline const std::string kIconHelp = "ui/icon_help";
inline const std::string kIconHint = "ui/icon_hint";  // a light bulb

// A white rounded rectangle for a box of `width` × `height` canvas units with corners of
// `radius`, registered on first use ("ui/panel_<w>x<h>_<r>") and drawn when first found, so
// corners stay round at any proportions.
std::string PanelTexture(int width, int height, int radius);

// The screens' palette, made to sit on the board's background.
inline constexpr glm::vec4 kUiPanel{0.153f, 0.173f, 0.231f, 1};
inline constexpr glm::vec4 kUiPanelLight{0.212f, 0.235f, 0.306f, 1};
inline constexpr glm::vec4 kUiText{0.95f, 0.96f, 0.98f, 1};
inline constexpr glm::vec4 kUiTextDim{0.70f, 0.73f, 0.80f, 1};
inline constexpr glm::vec4 kUiAccent{0.337f, 0.706f, 0.914f, 1};  // sky blue
inline constexpr glm::vec4 kUiConfirm{0.0f, 0.620f, 0.451f, 1};   // bluish green
inline constexpr glm::vec4 kUiDanger{0.835f, 0.369f, 0.0f, 1};    // vermillion
inline constexpr glm::vec4 kUiStar{0.941f, 0.894f, 0.259f, 1};    // yellow
inline constexpr glm::vec4 kUiDim{0.0f, 0.0f, 0.02f, 0.62f};      // behind a dialog
inline constexpr glm::vec4 kUiFocusRing{1.0f, 0.84f, 0.2f, 1};    // around the keyboard's button

// Registers the icons, each drawn the first time it is found (cheap to call again).
void RegisterUiArt();

}  // namespace inkworm
