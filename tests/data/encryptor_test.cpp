// encryptor_test.cpp: the scrambling of store names and values, checked against texts
// scrambled by hand with the store key.
#include "game/data/encryptor.hpp"

#include <gtest/gtest.h>

#include "game/data/data_store.hpp"

using inkworm::Encryptor;

namespace {

// Checks the scrambling against fixed texts as well as by round trips, because a changed format
// that still undid itself would pass a round trip and yet lose existing entries. Encrypt XORs the
// text with the repeating key and writes Base64, and Decrypt reverses both steps. The key is
// spelled out here and compared with the store's default, so a change to that default fails a
// test.
const std::string kKey = "kQ7%pL2!vR9#mT4z";

TEST(Encryptor, ScramblesWithTheRepeatingKeyIntoBase64) {
    struct Case {
        const char *plain, *scrambled;
    };
    const Case cases[] = {
        {"", ""},
        {"true", "HyNCQA=="},
        {"LevelNumber", "JzRBQBwCR0wUN0s="},
        {"3,-1,20", "WH0aFFx+Ag=="},
        {"1,2,3;4,5,6", "Wn0FCUN3Bg1Dfg8="},
        {"Hello, Inkworm! 0123", "IzRbSR9gEmgYOU5MHzkVWltgBRY="},  // longer than the key: it wraps
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Encryptor::Encrypt(c.plain, kKey), c.scrambled) << c.plain;
        EXPECT_EQ(Encryptor::Decrypt(c.scrambled, kKey), c.plain) << c.plain;
    }
    EXPECT_EQ(inkworm::DataStore::kDefaultStoreKey, kKey);
}

TEST(Encryptor, Base64IsTheStandardAlphabetWithFill) {
    const std::pair<std::string, std::string> vectors[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {"\xfb\xff\xbf", "+/+/"},
    };
    for (const auto& [plain, b64] : vectors) {
        EXPECT_EQ(Encryptor::ToBase64({plain.begin(), plain.end()}), b64);
        auto back = Encryptor::FromBase64(b64);
        EXPECT_EQ(std::string(back.begin(), back.end()), plain);
    }
}

TEST(Encryptor, DecryptRefusesWhatIsNotBase64) {
    // Decoding is strict: whole groups of four, fill only at the very end, and no blanks or line
    // breaks.
    for (const char* bad : {"abc", "ab=c", "a===", "====", "Zm9v\n", "Zm 9", "Zg==Zg==", "é123"}) {
        EXPECT_THROW(Encryptor::Decrypt(bad, kKey), std::invalid_argument) << bad;
    }
}

TEST(Encryptor, RoundTripsAnyTextAndKeepsDistinctNamesApart) {
    // The explicit length keeps the leading zero byte; without it the string would end there.
    const std::string texts[] = {"IsMusicOn", "IsMusicOn ", "Steps1",
                                 "Steps12",   "Grüße 世界", std::string("\0x", 2)};
    for (const auto& t : texts) EXPECT_EQ(Encryptor::Decrypt(Encryptor::Encrypt(t, kKey), kKey), t);
    for (const auto& a : texts) {
        for (const auto& b : texts) {
            if (a != b) {
                EXPECT_NE(Encryptor::Encrypt(a, kKey), Encryptor::Encrypt(b, kKey));
            }
        }
    }
}

TEST(Encryptor, EncodeRestartsTheKeyAndAnEmptyKeyChangesNothing) {
    std::vector<std::uint8_t> bytes = {1, 2, 3, 4, 5};
    // Works in place: 1 ^ 0xff is 0xfe, 2 ^ 0x0f is 0x0d, then the key starts over with 3 ^ 0xff.
    Encryptor::Encode(bytes, {0xff, 0x0f});
    EXPECT_EQ(bytes, (std::vector<std::uint8_t>{0xfe, 0x0d, 0xfc, 0x0b, 0xfa}));
    Encryptor::Encode(bytes, {});
    EXPECT_EQ(bytes, (std::vector<std::uint8_t>{0xfe, 0x0d, 0xfc, 0x0b, 0xfa}));
}

}  // namespace
