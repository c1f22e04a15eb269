// play_scene_flow.cpp: the flow part of "PlayScene": the game controller, the camera fit on the
// board's main camera, the floating message and the audio controller with its mixer.
#include "engine/core/find.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/text_label.hpp"
#include "game/art/art.hpp"
#include "game/art/sounds.hpp"
#include "game/audio/audio_controller.hpp"
#include "game/flow/camera_controller.hpp"
#include "game/flow/game_controller.hpp"
#include "game/flow/position_keeper.hpp"
#include "game/scenes/play_scene_parts.hpp"
#include "game/scenes/templates.hpp"
#include "game/ui/level_celebration.hpp"
#include "game/ui/pop_up_text.hpp"
#include "game/ui/pop_up_text_animator.hpp"

namespace inkworm::scene_parts {

namespace {

engine::SceneObject& MainCameraObject() {
    if (engine::SceneObject* cam = engine::FindWithTag("MainCamera")) return *cam;
    // The board part makes the camera; a scene without one still gets a working view.
    auto& cam = engine::SceneObject::Create("Main Camera");
    cam.SetTag("MainCamera");
    cam.SetPosition({0, 0, -10});
    cam.AddComponent<engine::Camera>();
    return cam;
}

}  // namespace

PopUpText& BuildPopUpText(const std::string& name) {
    engine::BuildScope scope;  // the parts are wired before the message wakes
    auto& popUp = engine::SceneObject::Create(name);
    auto& text = engine::SceneObject::Create("Text", &popUp);
    auto& label = text.AddComponent<engine::TextLabel>();
    label.fontSize = 0.7f;
    label.sortingOrder = 1000;
    label.color = {1, 1, 1, 1};
    // A dark edge keeps the white text readable on the light board colours too.
    label.outlineColor = {0.04f, 0.05f, 0.08f, 0.9f};
    label.outlineWidth = 0.08f;
    auto& animator = popUp.AddComponent<PopUpTextAnimator>();
    animator.mTarget = &text;
    animator.mLabel = &label;
    auto& message = popUp.AddComponent<PopUpText>();
    message.mText = &label;
    message.mAnimator = &animator;
    return message;
}

void BuildFlow() {
    // Portrait phone: the play screen's header takes the top of the screen and the hint a
    // strip at the bottom, with room above it for the floating messages (two lines of them),
    // which never go over the board; the sides keep a little air around the walls.
    auto& camera = MainCameraObject().AddComponent<CameraController>();
    camera.topPadding = 0.16f;
    camera.bottomPadding = 0.19f;
    camera.leftPadding = 0.04f;
    camera.rightPadding = 0.04f;
    // Landscape: the buttons and the header stand in columns at the sides, up to 22% of the
    // width each (the width term widens the board by the margins' share of its own width, so
    // 0.4 a side keeps it within the middle 56%), and the board takes the height.
    camera.landscapeTopPadding = 0.04f;
    camera.landscapeBottomPadding = 0.04f;
    camera.landscapeLeftPadding = 0.4f;
    camera.landscapeRightPadding = 0.4f;

    BuildPopUpText("PopUpText");

    auto& audio = engine::SceneObject::Create("AudioController");
    auto& rig = audio.AddComponent<AudioRig>();
    auto& sounds = audio.AddComponent<AudioController>();
    rig.Wire(sounds);
    audio.AddComponent<SoundMaker>();

    // The verdict's moment on the board: above the segments, below the message.
    auto& celebration =
        engine::SceneObject::Create("LevelCelebration").AddComponent<LevelCelebration>();
    celebration.flashTexture = kCircleTexture;
    celebration.sparkTexture = kCircleTexture;
    celebration.markTexture = kRingTexture;
    celebration.flashSortingOrder = kSegmentSortingOrder + 4;
    celebration.sparkSortingOrder = kSegmentSortingOrder + 5;
    celebration.markSortingOrder = kSegmentSortingOrder + 6;

    engine::SceneObject::Create("GameController").AddComponent<GameController>();
    engine::SceneObject::Create("PositionKeeper").AddComponent<PositionKeeper>();
}

}  // namespace inkworm::scene_parts
