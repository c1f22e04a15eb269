// encryptor.hpp: the scrambling of preference names and values: XOR with a repeating key,
// then standard Base64. It keeps saves from being read or edited casually, no more.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace inkworm {

class Encryptor {
  public:
    // XORs `bytes` in place with `key` repeated from its first byte; an empty key changes nothing.
    static void Encode(std::vector<std::uint8_t>& bytes, const std::vector<std::uint8_t>& key);
    static std::string Encrypt(std::string_view value, std::string_view key);
    // Throws std::invalid_argument when `value` is not standard Base64 text.
    static std::string Decrypt(std::string_view value, std::string_view key);

    static std::string ToBase64(const std::vector<std::uint8_t>& bytes);
    static std::vector<std::uint8_t> FromBase64(std::string_view text);
};

}  // namespace inkworm
