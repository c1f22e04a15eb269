// fuzz_base64_decrypt.cpp: Base64 reading and Encryptor::Decrypt over arbitrary text. Reading
// is lenient (unused low bits of the last digit are ignored), so the checks are on the bytes:
// what decodes encodes to a text that decodes to the same bytes, and values round-trip.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.hpp"
#include "game/data/encryptor.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    // The first byte picks how much of the input is the key.
    const std::size_t keyLength = size ? data[0] % 24 : 0;
    const std::string_view key = input.substr(size ? 1 : 0, keyLength);
    const std::string_view text = input.substr(std::min(size, 1 + keyLength));

    try {
        const auto bytes = inkworm::Encryptor::FromBase64(text);
        FUZZ_CHECK(inkworm::Encryptor::FromBase64(inkworm::Encryptor::ToBase64(bytes)) == bytes);
    } catch (const std::invalid_argument&) {
    }
    try {
        const std::string plain = inkworm::Encryptor::Decrypt(text, key);
        FUZZ_CHECK(inkworm::Encryptor::Decrypt(inkworm::Encryptor::Encrypt(plain, key), key) ==
                   plain);
    } catch (const std::invalid_argument&) {
    }
    FUZZ_CHECK(inkworm::Encryptor::Decrypt(inkworm::Encryptor::Encrypt(text, key), key) == text);
    return 0;
}
