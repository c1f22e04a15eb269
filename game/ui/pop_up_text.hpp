// pop_up_text.hpp: the scene's one floating message (level complete, no free space), placed at a
// world point and played by its animator; and PopUpTextItem, a self-animating message that
// removes itself when done.
#pragma once

#include <glm/glm.hpp>
#include <string>

#include "engine/core/object.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/text_label.hpp"
#include "game/ui/pop_up_text_animator.hpp"

namespace inkworm {

class PopUpText : public engine::Component {
  public:
    // The message component of the running scene. A reference that outlived its scene reads
    // as empty, and the next scene's message takes its place.
    static inline engine::Ref<PopUpText> instance;

    engine::TextLabel* mText = nullptr;
    PopUpTextAnimator* mAnimator = nullptr;

    void Show(const std::string& text, glm::vec2 _position);
    // Becomes a child of `_transform` (keeping its world placement) and shows at its position.
    void Show(const std::string& text, engine::SceneObject& _transform);

    void Awake() override;
    void OnEnable() override;
};

class PopUpTextItem : public engine::Component {
  public:
    engine::TextLabel* mText = nullptr;
    engine::OpacityGroup* canvasGroup = nullptr;

    void Show(const std::string& text, int textSize);
    // Fades in, holds, fades out while rising 100 units, then destroys its object (1.5 s).
    virtual void Show(const std::string& text);

    void OnDestroy() override;

  private:
    engine::Sequence sequence_;
};

}  // namespace inkworm
