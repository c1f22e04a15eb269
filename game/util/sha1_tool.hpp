// sha1_tool.hpp: SHA-1 digests as 40 lower-case hex digits, and the salted digest of a list
// of texts used to check that figures were not edited on the way.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace inkworm {

class SHA1Tool {
  public:
    static constexpr const char* kDefaultSalt = "5b2c9e71d04a8f36e1c7b09d4a62f8e35c17d0a9";

    // The salt mixed into GetHash: INKWORM_SHA1_SALT when it is 40 lower-case hex digits,
    // else kDefaultSalt. Both sides of a comparison must use the same one.
    static const std::string& SALT();

    // The digest of the input's bytes unchanged, as hex. It logs nothing: what is signed
    // carries the player's id.
    static std::string SHA1(std::string_view input);
    // SHA-1 of (SHA1(joined values) + SHA-1 of SALT); the empty text for an empty list.
    static std::string GetHash(std::span<const std::string> values);
    // The last two steps of GetHash with a given salt: SHA-1 of
    // (digest + SHA-1 of salt). The rank service checks signatures with it.
    static std::string SaltedDigest(std::string_view digest, std::string_view salt);

    // The 20 bytes of the last digest computed.
    static inline std::array<std::uint8_t, 20> hash{};

    static std::array<std::uint8_t, 20> Digest(std::string_view bytes);
    static std::string ToHex(const std::array<std::uint8_t, 20>& digest);
};

}  // namespace inkworm
