// scene_controller.hpp: the one way the game loads a scene. The event hub is cleared first so
// no handler of the outgoing scene hears anything raised by the next one.
#pragma once

#include <string>

namespace inkworm {

class SceneController {
  public:
    struct Scene {
        std::string name;
        int buildIndex = -1;
    };

    // The load happens at the end of the current frame; the hub is cleared at once.
    static void LoadScene(const std::string& sceneName);
    static void LoadScene(int sceneIndex);
    // Loads the active scene again, by its name.
    static void RestartScene();
    static Scene GetActiveScene();
};

}  // namespace inkworm
