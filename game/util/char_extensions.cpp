// char_extensions.cpp: digit characters to numbers.
#include "game/util/char_extensions.hpp"

#include <stdexcept>

namespace inkworm {

// Turns one UTF-16 digit into its value by offset from code 48, with the throwing form built on
// the one that reports success.
std::int32_t CharExtensions::ParseInt32(char16_t value) {
    std::int32_t result = 0;
    if (!TryParseInt32(value, result))
        throw std::out_of_range("value: the character is not a decimal digit");
    return result;
}

bool CharExtensions::TryParseInt32(char16_t value, std::int32_t& result) {
    // '7' (55) gives 7.
    result = static_cast<std::int32_t>(value) - 48;
    return value >= 48 && value <= 57;
}

}  // namespace inkworm
