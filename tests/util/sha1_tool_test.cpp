// sha1_tool_test.cpp: the SHA-1 digest against the FIPS 180 vectors and OpenSSL, and the
// salted list digest.
#include "game/util/sha1_tool.hpp"

#include <gtest/gtest.h>
#include <openssl/sha.h>

#include <random>

#include "engine/core/log.hpp"

using inkworm::SHA1Tool;

namespace {

// Checks the tool's SHA-1 against fixed digests and against OpenSSL, then the salted digest of a
// list built on top of it. This helper formats OpenSSL's bytes with the tool's own ToHex, so those
// comparisons test the digest alone; the literal strings in the vector test are what pin down the
// hex form.
std::string OpenSslHex(const std::string& bytes) {
    unsigned char d[SHA_DIGEST_LENGTH];
    ::SHA1(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), d);
    std::array<std::uint8_t, 20> a{};
    std::copy(d, d + 20, a.begin());
    return SHA1Tool::ToHex(a);
}

TEST(SHA1Tool, MatchesTheStandardVectors) {
    // The third input is 56 bytes long: with the marker byte and the 8-byte length it needs 65,
    // one more than a 64-byte block, so the padding spills into a second block.
    const std::pair<std::string, const char*> vectors[] = {
        {"abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {"", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
        {"abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrl"
         "mnopqrsmnopqrstnopqrstu",
         "a49b2446a02c645bf419f995b67091253a04a259"},
        {std::string(1000000, 'a'), "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
    };
    for (const auto& [input, digest] : vectors) {
        EXPECT_EQ(SHA1Tool::ToHex(SHA1Tool::Digest(input)), digest) << input.size() << " bytes";
    }
}

TEST(SHA1Tool, AgreesWithOpenSslAcrossBlockBoundaries) {
    // A fixed seed gives the same bytes on each run, so a failing length can be reproduced.
    std::mt19937 rng(7);
    // The range covers both sides of each padding limit: 55 + 1 + 8 fills one block exactly, while
    // 56 needs a second, and the same happens again 64 and 128 bytes later.
    for (size_t n = 0; n <= 200; ++n) {
        std::string bytes(n, '\0');
        for (auto& c : bytes) c = static_cast<char>(rng());
        ASSERT_EQ(SHA1Tool::ToHex(SHA1Tool::Digest(bytes)), OpenSslHex(bytes)) << n << " bytes";
    }
}

// What is signed is the player's id and level: none of it may reach the log.
TEST(SHA1Tool, DigestsTheInputUnchangedAndLogsNothingOfIt) {
    engine::LogCapture log;
    const std::string id = "0123456789abcdef0123456789ABCDEF";
    const std::string digest = SHA1Tool::SHA1("Hello WORLD");
    EXPECT_EQ(digest, OpenSslHex("Hello WORLD"));
    EXPECT_NE(digest, OpenSslHex("hello world"));
    // SHA1 also leaves its raw digest in the static hash, so the value is shared state and is read
    // here before any further call.
    EXPECT_EQ(SHA1Tool::ToHex(SHA1Tool::hash), digest);
    SHA1Tool::GetHash(std::vector<std::string>{id, "17"});
    // front() is evaluated only when the check fails, and then there is at least one line to show.
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;
    const std::string utf8 = "Grüße";
    EXPECT_EQ(SHA1Tool::SHA1(utf8), OpenSslHex(utf8));
}

TEST(SHA1Tool, SaltIsFortyLowerCaseHexDigits) {
    const std::string& salt = SHA1Tool::SALT();
    ASSERT_EQ(salt.size(), 40u);
    for (char c : salt) EXPECT_TRUE((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')) << c;
}

TEST(SHA1Tool, GetHashSaltsTheJoinedValues) {
    auto expected = [](const std::string& joined) {
        // The outer digest is taken over hex text, not raw bytes: 40 digits for the joined values
        // followed by 40 for the salt, 80 characters in all.
        return OpenSslHex(OpenSslHex(joined) + OpenSslHex(SHA1Tool::SALT()));
    };
    EXPECT_EQ(SHA1Tool::GetHash(std::vector<std::string>{}), "");
    EXPECT_EQ(SHA1Tool::GetHash({}), "");
    // A list holding one empty string is not an empty list: it gets a real digest, while no values
    // at all give an empty result.
    EXPECT_EQ(SHA1Tool::GetHash(std::vector<std::string>{""}), expected(""));
    EXPECT_NE(SHA1Tool::GetHash(std::vector<std::string>{""}), "");
    // The values are joined without a separator, so both lists become "abc" and share a digest;
    // the split between values is not part of what is hashed.
    EXPECT_EQ(SHA1Tool::GetHash(std::vector<std::string>{"ab", "c"}),
              SHA1Tool::GetHash(std::vector<std::string>{"a", "bc"}));
    EXPECT_EQ(SHA1Tool::GetHash(std::vector<std::string>{"ab", "c"}), expected("abc"));
    EXPECT_NE(SHA1Tool::GetHash(std::vector<std::string>{"abc"}), OpenSslHex("abc"))
        << "the salt takes part";
}

}  // namespace
