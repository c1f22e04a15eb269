// templates.cpp: the board's templates (nothing registered yet).
#include "game/scenes/templates.hpp"

namespace inkworm {

void RegisterTemplates() {}

}  // namespace inkworm
