// initiate.cpp: the fade routine, the reload request at full cover and the overlay's removal.
#include "game/flow/initiate.hpp"

#include <algorithm>

#include "engine/core/log.hpp"
#include "engine/core/scenes.hpp"
#include "engine/core/time.hpp"
#include "game/flow/game_controller.hpp"
#include "game/flow/scene_controller.hpp"

namespace inkworm {

void Initiate::Fade(const std::string& scene, glm::vec4 col, float multiplier) {
    if (areWeFading) {
        engine::Log::Info("Already Fading");
        return;
    }
    auto& object = engine::SceneObject::Create("Fader");
    object.AddComponent<engine::OpacityGroup>();
    object.AddComponent<engine::ScreenFill>();
    auto& fader = object.AddComponent<Fader>();
    fader.fadeScene = scene;
    fader.fadeDamp = multiplier;
    fader.fadeColor = col;
    fader.start = true;
    areWeFading = true;
    s_current = &fader;
    fader.InitiateFader();
}

void Initiate::DoneFading() {
    areWeFading = false;
    s_current.reset();
}

void Fader::InitiateFader() {
    gameObject().DontDestroyOnLoad();
    myCanvas = GetComponent<engine::OpacityGroup>();
    bg = GetComponent<engine::ScreenFill>();
    if (bg) bg->color = fadeColor;
    if (myCanvas && bg) {
        myCanvas->alpha = 0;
        StartRoutine(FadeIt(this));
    } else {
        engine::Log::Warning("Something is missing please reimport the package.");
    }
}

void Fader::OnEnable() {
    loadedSubscription_ =
        engine::Scenes::Loaded().Subscribe([this](const std::string&) { OnSceneLoaded(); }, this);
}

void Fader::OnDisable() {
    if (loadedSubscription_) engine::Scenes::Loaded().Unsubscribe(loadedSubscription_);
    loadedSubscription_ = 0;
}

void Fader::OnDestroy() {
    // An overlay removed before it cleared (a shutdown, a stray Destroy) must not leave every
    // later fade refused.
    if (!finished_ && Initiate::Current() == this) Initiate::DoneFading();
}

void Fader::OnSceneLoaded() {
    isFadeIn = true;
    // A second routine, sharing lastTime with the first, so the speed stays the same.
    StartRoutine(FadeIt(this));
}

engine::Routine Fader::FadeIt(Fader* self) {
    while (!self->start) co_await engine::WaitFrame{};
    self->lastTime = engine::Time::time();
    bool cleared = false;
    for (;;) {
        const float now = engine::Time::time();
        const float d = (now - self->lastTime) * self->fadeDamp;
        if (self->isFadeIn) {
            const float a = self->alpha - d;
            self->alpha = a > 0 ? a : 0;
            if (self->alpha == 0) cleared = true;
        } else {
            self->alpha = std::min(self->alpha + d, 1.0f);
            if (self->alpha == 1.0f && !self->startedLoading) {
                self->startedLoading = true;
                self->RequestReload();
            }
        }
        self->lastTime = now;
        self->myCanvas->alpha = self->alpha;
        co_await engine::WaitFrame{};
        if (cleared) {
            self->Finish();
            co_return;
        }
    }
}

void Fader::RequestReload() {
    if (GameController* controller = GameController::Instance.get()) {
        controller->LoadLevel();
        return;
    }
    // Without a controller the screen would stay black for good; reload straight away.
    engine::Log::Warning("Fader: no game controller in the scene, reloading it directly");
    SceneController::RestartScene();
}

void Fader::Finish() {
    // Both routines reach the end in the same frame; the first one finishes the fade.
    if (finished_) return;
    finished_ = true;
    Initiate::DoneFading();
    engine::Log::Info("Your scene has been loaded , and fading in has just ended");
    engine::Destroy(gameObject());
}

}  // namespace inkworm
