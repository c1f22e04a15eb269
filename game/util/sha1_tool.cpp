// sha1_tool.cpp: a compact SHA-1 (FIPS 180-4). Written here because the web build has no
// crypto library; the tests check it against the standard vectors and OpenSSL.
#include "game/util/sha1_tool.hpp"

#include <cctype>
#include <cstdlib>

#include "engine/core/log.hpp"

namespace inkworm {
namespace {

// Computes SHA-1 digests of bytes in memory and builds the salted hex digest from them. Digest
// runs Block over each 64-byte piece and then over a padded tail, carrying five words from block
// to block. SHA1 and GetHash also leave their result in the shared `hash`, while Digest and ToHex
// work only on their arguments and locals.
std::uint32_t Rotl(std::uint32_t x, int n) {
    // n must stay within 1 to 31, because shifting 32 bits by 32 is undefined; the callers pass 1,
    // 5 and 30.
    return (x << n) | (x >> (32 - n));
}

// Reads exactly 64 bytes from p and updates h in place, so blocks must come in message order.
void Block(std::uint32_t h[5], const std::uint8_t* p) {
    std::uint32_t w[80];
    for (int i = 0; i < 16; ++i)
        w[i] = std::uint32_t(p[4 * i]) << 24 | std::uint32_t(p[4 * i + 1]) << 16 |
               std::uint32_t(p[4 * i + 2]) << 8 | std::uint32_t(p[4 * i + 3]);
    for (int i = 16; i < 80; ++i) w[i] = Rotl(w[i - 3] ^ w[i - 8] ^ w[i - 14] ^ w[i - 16], 1);
    std::uint32_t a = h[0], b = h[1], c = h[2], d = h[3], e = h[4];
    for (int i = 0; i < 80; ++i) {
        std::uint32_t f, k;
        if (i < 20) {
            f = (b & c) | (~b & d);
            k = 0x5A827999;
        } else if (i < 40) {
            f = b ^ c ^ d;
            k = 0x6ED9EBA1;
        } else if (i < 60) {
            f = (b & c) | (b & d) | (c & d);
            k = 0x8F1BBCDC;
        } else {
            f = b ^ c ^ d;
            k = 0xCA62C1D6;
        }
        // Unsigned 32-bit addition wraps, which SHA-1 relies on; a wider type would change the
        // digest.
        std::uint32_t t = Rotl(a, 5) + f + e + k + w[i];
        e = d;
        d = c;
        c = Rotl(b, 30);
        b = a;
        a = t;
    }
    h[0] += a;
    h[1] += b;
    h[2] += c;
    h[3] += d;
    h[4] += e;
}

bool IsSalt(std::string_view s) {
    if (s.size() != 40) return false;
    for (char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

}  // namespace

std::array<std::uint8_t, 20> SHA1Tool::Digest(std::string_view bytes) {
    std::uint32_t h[5] = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0};
    const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.data());
    size_t n = bytes.size();
    // For 150 bytes, full is 128 and the remaining 22 go to the tail.
    size_t full = n / 64 * 64;
    for (size_t i = 0; i < full; i += 64) Block(h, p + i);
    // The tail: the rest of the bytes, a 1 bit, zeros, and the bit length in 64 bits.
    std::uint8_t tail[128] = {};
    size_t rest = n - full;
    for (size_t i = 0; i < rest; ++i) tail[i] = p[full + i];
    tail[rest] = 0x80;
    // The 0x80 byte and the 8 length bytes need 9 places: 55 left-over bytes fill 64 exactly, 56
    // need a second block.
    size_t tailSize = rest < 56 ? 64 : 128;
    std::uint64_t bits = std::uint64_t(n) * 8;
    // The lowest byte goes last: a 3-byte input has 24 bits, so tail[63] is 24.
    for (int i = 0; i < 8; ++i) tail[tailSize - 1 - size_t(i)] = std::uint8_t(bits >> (8 * i));
    Block(h, tail);
    if (tailSize == 128) Block(h, tail + 64);
    std::array<std::uint8_t, 20> out{};
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 4; ++j) out[size_t(4 * i + j)] = std::uint8_t(h[i] >> (24 - 8 * j));
    return out;
}

std::string SHA1Tool::ToHex(const std::array<std::uint8_t, 20>& digest) {
    static const char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(40);
    for (auto b : digest) {
        out += kHex[b >> 4];
        out += kHex[b & 15];
    }
    return out;
}

const std::string& SHA1Tool::SALT() {
    // Runs once, at the first call; later changes to the environment variable have no effect.
    static const std::string salt = [] {
        const char* v = std::getenv("INKWORM_SHA1_SALT");
        if (v && IsSalt(v)) return std::string(v);
        // An unset or empty variable falls back without a warning.
        if (v && *v)
            engine::Log::Warning(
                "INKWORM_SHA1_SALT is not 40 lower-case hex digits; using the built-in salt");
        return std::string(kDefaultSalt);
    }();
    return salt;
}

std::string SHA1Tool::SHA1(std::string_view input) {
    // Nothing is logged: the input carries the player's id.
    hash = Digest(input);
    return ToHex(hash);
}

std::string SHA1Tool::GetHash(std::span<const std::string> values) {
    // Returns before `hash` is touched, so it still holds the previous digest.
    if (values.empty()) return {};
    std::string joined;
    for (const auto& v : values) joined += v;
    std::string d1 = SHA1(joined);
    // Both halves are hex text, so this digest covers 80 characters, not 40 raw bytes. It replaces
    // the value SHA1 has just left in `hash`.
    hash = Digest(d1 + ToHex(Digest(SALT())));
    return ToHex(hash);
}

// Equals GetHash only if `digest` is the lower-case hex SHA1 of the joined values and `salt` is
// the same text as SALT().
std::string SHA1Tool::SaltedDigest(std::string_view digest, std::string_view salt) {
    // Leaves `hash` alone: the rank service calls this from several threads at once.
    return ToHex(Digest(std::string(digest) + ToHex(Digest(salt))));
}

}  // namespace inkworm
