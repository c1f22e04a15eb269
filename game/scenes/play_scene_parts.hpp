// play_scene_parts.hpp: "PlayScene" is assembled from parts, one per subsystem, each in its
// own file so the board, the flow, the screens and the tutorial grow independently.
#pragma once

#include <string>

namespace inkworm {
class PopUpText;
}

namespace inkworm::scene_parts {

// Called in this order by the "PlayScene" builder.
void BuildBoard();     // main camera, Grid (tile map, tile, polyline), containers, InputController
void BuildFlow();      // GameController, CameraController on the camera, PopUpText, AudioController
void BuildScreens();   // canvas, PlayScreen, the dialogs
void BuildTutorial();  // Hand, TutorialController
void BuildDebug();     // the developer debug panel (only where the build allows it)

// The floating message (PopUpText with its text child and animator), as BuildFlow makes it.
PopUpText& BuildPopUpText(const std::string& name);

}  // namespace inkworm::scene_parts
