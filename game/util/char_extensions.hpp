// char_extensions.hpp: reading a decimal digit character.
#pragma once

#include <cstdint>

namespace inkworm {

class CharExtensions {
  public:
    // The digit's value; std::out_of_range naming "value" for any other character.
    static std::int32_t ParseInt32(char16_t value);
    // True for '0'..'9'; `result` is the code minus 48 either way.
    static bool TryParseInt32(char16_t value, std::int32_t& result);
};

}  // namespace inkworm
