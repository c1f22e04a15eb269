// saved_text.hpp: the one-line text form of a saved position, for a store of strings:
// "1:3,1 2,1 2,2" is a started head that entered (3,1), (2,1) and (2,2); "0:" a snake as it
// was laid.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "game/rules/position.hpp"

namespace inkworm::rules {

std::string SavedPositionText(const SavedPosition& saved);
// Empty for any text that is not of that form (so a damaged entry is dropped, not guessed at).
std::optional<SavedPosition> ParseSavedPosition(std::string_view text);

}  // namespace inkworm::rules
