// action_controller.cpp: clearing the hub before a scene load.
#include "game/events/action_controller.hpp"

namespace inkworm {

void ActionController::Clear() {
    ClearedEvents::ResetAll();
}

}  // namespace inkworm
