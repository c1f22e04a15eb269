// encryptor.cpp: XOR scrambling and a strict Base64 codec (padding required, no line breaks).
#include "game/data/encryptor.hpp"

#include <stdexcept>

namespace inkworm {
namespace {

// A character's position here is its six-bit value; Sextet holds the same mapping in reverse, so
// the two must change together.
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Gives 0 to 63, or -1 for a character outside the alphabet. '=' also gives -1, which is how
// FromBase64 refuses padding in the wrong place.
int Sextet(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

std::vector<std::uint8_t> Bytes(std::string_view s) {
    return {s.begin(), s.end()};
}

}  // namespace

// XOR undoes itself, so the same call with the same key both scrambles and restores. The early
// return also keeps key[j] from reading an empty vector.
void Encryptor::Encode(std::vector<std::uint8_t>& bytes, const std::vector<std::uint8_t>& key) {
    if (key.empty()) return;
    size_t j = 0;
    for (auto& b : bytes) {
        b ^= key[j];
        if (++j == key.size()) j = 0;
    }
}

std::string Encryptor::Encrypt(std::string_view value, std::string_view key) {
    auto b = Bytes(value);
    Encode(b, Bytes(key));
    return ToBase64(b);
}

// Takes Encrypt's steps in reverse: Base64 is undone first, then the XOR. A wrong key is not
// noticed here; it just gives different bytes.
std::string Encryptor::Decrypt(std::string_view value, std::string_view key) {
    auto b = FromBase64(value);
    Encode(b, Bytes(key));
    return std::string(b.begin(), b.end());
}

std::string Encryptor::ToBase64(const std::vector<std::uint8_t>& bytes) {
    std::string out;
    // Rounds up to whole groups of three bytes, each giving four characters: 4 bytes need (4 + 2)
    // / 3 * 4 = 8.
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t i = 0; i < bytes.size(); i += 3) {
        // Packs up to three bytes into 24 bits, the first one highest; absent bytes stay zero and
        // their characters become '='. The single byte 77 gives sextets 19 and 16, so "TQ==".
        std::uint32_t n = std::uint32_t(bytes[i]) << 16;
        if (i + 1 < bytes.size()) n |= std::uint32_t(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size()) n |= bytes[i + 2];
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += i + 1 < bytes.size() ? kAlphabet[(n >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? kAlphabet[n & 63] : '=';
    }
    return out;
}

std::vector<std::uint8_t> Encryptor::FromBase64(std::string_view text) {
    if (text.size() % 4 != 0)
        throw std::invalid_argument("Base64 text length is not a multiple of 4");
    std::vector<std::uint8_t> out;
    out.reserve(text.size() / 4 * 3);
    for (size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        int pad = 0;
        // Padding counts only at the end of the final group. Any other '=', as in "ab=c", reaches
        // Sextet and throws.
        if (last && text[i + 3] == '=') pad = text[i + 2] == '=' ? 2 : 1;
        std::uint32_t n = 0;
        for (size_t k = 0; k < 4; ++k) {
            // Padded places add zero bits, so the shifts below stay the same for each group.
            // "TQ==" has pad 2 and yields only the top byte, 77.
            int v = k >= 4 - size_t(pad) ? 0 : Sextet(text[i + k]);
            if (v < 0) throw std::invalid_argument("not Base64 text");
            n = (n << 6) | std::uint32_t(v);
        }
        out.push_back(std::uint8_t(n >> 16));
        if (pad < 2) out.push_back(std::uint8_t(n >> 8));
        if (pad < 1) out.push_back(std::uint8_t(n));
    }
    return out;
}

}  // namespace inkworm
