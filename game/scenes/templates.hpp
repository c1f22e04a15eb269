// templates.hpp: the built-in object templates of the board ("Block_1".."Block_9",
// "Snake_1".."Snake_9", "Wall", "Head", "Tail") and any others the scenes instantiate.
#pragma once

namespace inkworm {

void RegisterTemplates();

}  // namespace inkworm
