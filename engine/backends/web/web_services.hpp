// web_services.hpp: the browser's side of the engine services: localStorage preferences,
// fetch, vibration, share, the back gesture, the user agent and the audio context. Only the
// web backend includes this.
// Serves: the web backend alone with the browser's services
// Limits: what the browser offers: vibration and share may be missing and then do nothing
// Depends on: the page's JavaScript through Emscripten (in the .cpp)
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/services/preferences.hpp"
#include "engine/services/web_request.hpp"

namespace engine {

// The preference map as one localStorage item, in the same checked text form as the desktop
// file, written whole on every save. A damaged item is kept aside under "<key>.<n>.corrupt".
class LocalStoragePreferenceBackend : public PreferenceBackend {
  public:
    explicit LocalStoragePreferenceBackend(std::string key) : key_(std::move(key)) {}
    PreferenceMap Load() override;
    bool Save(const PreferenceMap& values) override;
    SaveOutcome Update(const PreferenceChange& change) override;
    std::vector<PreferenceNotice> TakeNotices() override;

  private:
    std::string key_;
    bool leaveAlone_ = false;  // from a newer game, or damaged and not kept aside
    std::vector<PreferenceNotice> notices_;
};

// GETs through Emscripten's fetch; the answer arrives on the main thread between frames.
class FetchTransport : public WebRequest::Transport {
  public:
    explicit FetchTransport(WebRequestLimits limits = {}) : limits_(limits) {}
    void Start(std::shared_ptr<WebRequest> request) override;

  private:
    WebRequestLimits limits_;
};

// Preferences in localStorage, fetch, vibration (only once `activated` says the user has
// touched the page) and share where the browser has navigator.share.
void InstallWebServices(const std::string& storageKey, std::function<bool()> activated);

// Keeps one history entry of our own, so the phone's back gesture lands on the page; each
// press is counted for TakeBackPresses.
void WatchBackGesture();
int TakeBackPresses();
// Puts our entry back after a back gesture took it, so the next one lands on the page too
// (while the game has a use for it); a page the player never touched gets none.
void KeepBackGesture();

bool UserAgentSaysAndroid();
bool UserAgentSaysMobile();
// location.origin of the page.
std::string PageOrigin();
// location.origin and location.pathname: the page's address without its query or fragment
// (which may carry a test's or a visitor's own words); empty for a page with no server.
std::string PageAddress();

// Resumes the audio contexts the browser held back until a user gesture.
void ResumeWebAudio();

}  // namespace engine
