// pasted_text.hpp: clipboard text turned into the Text events typing would have produced, so a
// backend's paste reaches every text field the same way as the keyboard does.
#pragma once

#include <string_view>
#include <vector>

#include "engine/core/input_event.hpp"

namespace engine {

// Appends one Text event per character of `utf8`. Malformed bytes, control characters and line
// breaks are dropped: the game's text fields are one line, and typing never sends those either.
void AppendPastedText(std::string_view utf8, std::vector<InputEvent>& events);

}  // namespace engine
