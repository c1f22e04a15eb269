// play_scene_tutorial.cpp: the tutorial part of "PlayScene": the hand (hidden until a lesson
// shows it), drawn above the board, and the controller that runs the first levels' lessons in
// the play screen's lesson panel.
#include "engine/core/find.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/render/sprite.hpp"
#include "engine/ui/widgets.hpp"
#include "game/art/art.hpp"
#include "game/scenes/play_scene_parts.hpp"
#include "game/tutorial/hand.hpp"
#include "game/tutorial/tutorial_controller.hpp"
#include "game/ui/play_screen.hpp"

namespace inkworm::scene_parts {

namespace {
// Above every board sprite; the ring sits just under the finger.
constexpr int kHandSortingOrder = 1001;
constexpr int kRingSortingOrder = 1000;
constexpr float kHandSize = 1.2f;
constexpr float kRingSize = 0.6f;
// The scale the hand has while it presses: its fingertip lands on the hand object's position
// then, which is the point the tutorial asks it to press.
constexpr float kPressingScale = 0.5f;
// The hand waits out of the way below the board, invisible, between taps.
constexpr glm::vec3 kRestPosition{0, -3, 0};
}  // namespace

void BuildTutorial() {
    auto& handObject = engine::SceneObject::Create("TutorialHand");
    handObject.SetPosition(kRestPosition);

    auto& ringObject = engine::SceneObject::Create("Ring", &handObject);
    auto& ring = ringObject.AddComponent<engine::Sprite>();
    ring.texture = kRingTexture;
    ring.size = {kRingSize, kRingSize};
    ring.sortingOrder = kRingSortingOrder;
    ring.SetAlpha(0);

    auto& imageObject = engine::SceneObject::Create("HandImage", &handObject);
    imageObject.SetLocalPosition(glm::vec3(-kHandTip.x, -kHandTip.y, 0) *
                                 (kHandSize * kPressingScale));
    auto& image = imageObject.AddComponent<engine::Sprite>();
    image.texture = kHandTexture;
    image.size = {kHandSize, kHandSize};
    image.sortingOrder = kHandSortingOrder;
    image.SetAlpha(0);

    auto& hand = handObject.AddComponent<Hand>();
    hand.mHand = &image;
    hand.mRing = &ring;
    handObject.SetActive(false);

    auto& controllerObject = engine::SceneObject::Create("TutorialController");
    auto& controller = controllerObject.AddComponent<TutorialController>();
    controller.mHand = &hand;
    // The lessons' words stand in the play screen's lesson panel, in place of its header.
    if (auto* screen = engine::FindObjectOfType<PlayScreen>(true)) {
        controller.lessonPanel = screen->tutorialText;
        controller.mHeader = screen->mHeader;
        if (engine::SceneObject* words =
                screen->tutorialText ? screen->tutorialText->FindChild("Text") : nullptr)
            controller.lessonText = words->GetComponent<engine::UiText>();
    }
}

}  // namespace inkworm::scene_parts
