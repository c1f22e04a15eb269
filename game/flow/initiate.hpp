// initiate.hpp: the scene fade. Initiate starts one fade at a time; the Fader it creates darkens
// the screen, has the level reloaded once the screen is covered, and clears in the new scene.
#pragma once

#include <glm/glm.hpp>
#include <string>

#include "engine/core/object.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/screen_fill.hpp"

namespace inkworm {

class Fader : public engine::Component {
  public:
    bool start = false;
    float fadeDamp = 0;  // opacity change per second
    std::string fadeScene;
    float alpha = 0;
    glm::vec4 fadeColor{0, 0, 0, 1};
    bool isFadeIn = false;
    engine::OpacityGroup* myCanvas = nullptr;
    engine::ScreenFill* bg = nullptr;
    float lastTime = 0;
    bool startedLoading = false;

    void InitiateFader();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    static engine::Routine FadeIt(Fader* self);
    void OnSceneLoaded();
    void RequestReload();
    void Finish();

    int loadedSubscription_ = 0;
    bool finished_ = false;
};

class Initiate {
  public:
    static inline bool areWeFading = false;

    // Refused with a log line while another fade runs; `scene` is kept on the fader only,
    // the reload always takes the active scene.
    static void Fade(const std::string& scene, glm::vec4 col, float multiplier);
    static void DoneFading();

    // The fader of the running fade, if any.
    static Fader* Current() { return s_current.get(); }

  private:
    static inline engine::Ref<Fader> s_current;
};

}  // namespace inkworm
