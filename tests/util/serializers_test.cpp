// serializers_test.cpp: JSON, byte and XML forms of plain objects, round trips and the
// file behaviours (whole-content replacement, empty files, missing files).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cereal/types/string.hpp>
#include <cereal/types/vector.hpp>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <sstream>

#include "engine/services/file_io.hpp"
#include "engine/services/resources.hpp"
#include "game/util/json_serializer.hpp"
#include "game/util/object_serializer.hpp"
#include "tests/data/data_fixture.hpp"
#include "tests/support/temp_folder.hpp"

using inkworm::JsonSerializer;
using inkworm::ObjectSerializer;
using services_test::Slurp;
using services_test::Spit;

namespace {

// Sends plain records through the JSON, binary and XML serializers, in memory and through files in
// a temporary folder, and compares what comes back using operator==. Record lists its fields once
// for cereal and once for the JSON library, so a new field has to be added to both lists. Several
// tests write a long record and then a short one to the same path, so that leftovers of the first
// would show. The rest feed in missing, empty, cut or hand-built input to fix which cases throw
// and which return no value.
struct Record {
    std::string name;
    int score = 0;
    std::vector<int> moves;
    bool operator==(const Record&) const = default;

    // Cereal uses this one template for reading and writing, so the order of the fields is the
    // binary layout. The hand-built bytes further down depend on name, score, moves. The names
    // matter only to XML, where they become the tags.
    template <class Archive>
    void serialize(Archive& ar) {
        ar(CEREAL_NVP(name), CEREAL_NVP(score), CEREAL_NVP(moves));
    }
};
// The reader this macro generates needs every field to be present, so a missing key throws instead
// of leaving the default.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(Record, name, score, moves)

const Record kLong{
    "a much longer name than the next one, ünïcödé", 123456, {1, 2, 3, 4, 5, 6, 7, 8}};
const Record kShort{"b", -1, {}};

// GoogleTest builds a new fixture for each test, so each one starts with its own folder and file
// names can repeat between tests.
class SerializerFiles : public ::testing::Test {
  protected:
    services_test::TempFolder folder_;
};

TEST(JsonSerializer, ArraysAreWrappedInItems) {
    const std::string text = JsonSerializer::ToJson(std::vector<Record>{kLong, kShort}, false);
    auto doc = nlohmann::json::parse(text);
    ASSERT_TRUE(doc.is_object());
    EXPECT_EQ(doc.size(), 1u);
    ASSERT_TRUE(doc["Items"].is_array());
    EXPECT_EQ(doc["Items"][0]["score"], 123456);
    EXPECT_EQ(doc["Items"][1]["name"], "b");
    EXPECT_EQ(JsonSerializer::FromJson<Record>(text), (std::vector<Record>{kLong, kShort}));
    // An empty list must still be written in its wrapper, or reading it back would fail instead of
    // giving an empty list.
    EXPECT_EQ(JsonSerializer::FromJson<Record>(JsonSerializer::ToJson(std::vector<Record>{}, true)),
              std::vector<Record>{});
}

TEST(JsonSerializer, PrettyPrintIndentsAndReadsTheSame) {
    const std::string pretty = JsonSerializer::ToJson(std::vector<Record>{kShort}, true);
    const std::string compact = JsonSerializer::ToJson(std::vector<Record>{kShort}, false);
    EXPECT_NE(pretty.find('\n'), std::string::npos);
    EXPECT_EQ(compact.find('\n'), std::string::npos);
    EXPECT_EQ(JsonSerializer::FromJson<Record>(pretty), JsonSerializer::FromJson<Record>(compact));
}

TEST(JsonSerializer, MalformedOrMisshapenTextThrows) {
    // The first two do not parse. The bare array has no Items key, lower-case items is a different
    // key, and the last has a number where name needs a string.
    for (const char* bad : {"", "{", "[1,2]", R"({"items": []})", R"({"Items": [{"name": 5}]})"}) {
        EXPECT_THROW(JsonSerializer::FromJson<Record>(bad), nlohmann::json::exception) << bad;
    }
    // Both score and moves are absent here; the valid name does not make the record acceptable.
    EXPECT_THROW(JsonSerializer::JSONDeserializeFromString<Record>(R"({"name": "x"})"),
                 nlohmann::json::exception);
}

TEST_F(SerializerFiles, JsonFilesReplaceTheirWholeContent) {
    const std::string path = folder_ / "sub/record.json";
    // The test does not create the sub folder itself, so the write has to.
    JsonSerializer::JSONSerialize(kLong, path, true);
    JsonSerializer::JSONSerialize(kShort, path, false);
    // Comparing the exact text matters: the first write was longer and indented, so any tail left
    // from it would make the file differ.
    EXPECT_EQ(Slurp(path), nlohmann::json(kShort).dump());
    EXPECT_EQ(JsonSerializer::JSONDeserialize<Record>(path), kShort);

    JsonSerializer::JSONArraySerialize(std::vector<Record>{kLong, kShort}, path, false);
    EXPECT_EQ(JsonSerializer::JSONArrayDeserialize<Record>(path),
              (std::vector<Record>{kLong, kShort}));
    EXPECT_EQ(JsonSerializer::JSONArrayDeserializeFromString<Record>(Slurp(path)),
              (std::vector<Record>{kLong, kShort}));
    // No temporary file may remain beside the target once the writes are done.
    EXPECT_FALSE(engine::FileExists(path + ".tmp"));

    Spit(path,
         "\xEF\xBB\xBF" + nlohmann::json(kShort).dump());  // written by an editor that adds a BOM
    EXPECT_EQ(JsonSerializer::JSONDeserialize<Record>(path), kShort);
    EXPECT_THROW(JsonSerializer::JSONDeserialize<Record>(folder_ / "missing.json"),
                 std::runtime_error);
}

TEST_F(SerializerFiles, TextFilesWithAUtf16MarkAreReadAsUtf8) {
    const std::string path = folder_ / "utf16.json";
    // "é😀" in quotes as UTF-16 little- and big-endian, each with its byte order mark.
    Spit(path, std::string("\xFF\xFE\x22\x00\xE9\x00\x3D\xD8\x00\xDE\x22\x00", 12));
    // The units 3D D8 and 00 DE are D83D and DE00, a surrogate pair: 0x10000 + 0x3D * 0x400 +
    // 0x200 = 0x1F600, the emoji. The explicit length of 12 is needed because the zero bytes would
    // otherwise end the string early.
    EXPECT_EQ(JsonSerializer::ReadText(path), "\"é😀\"");
    Spit(path, std::string("\xFE\xFF\x00\x22\x00\xE9\xD8\x3D\xDE\x00\x00\x22", 12));
    EXPECT_EQ(JsonSerializer::ReadText(path), "\"é😀\"");
    Spit(path, std::string("\xFF\xFE\x00\xD8\x41\x00", 6));  // a lone surrogate
    // D800 is not followed by a low surrogate, so it becomes U+FFFD, bytes EF BF BD, and the A
    // after it is kept. The literal is split because \xBD followed directly by A would be read as
    // one longer hex escape.
    EXPECT_EQ(JsonSerializer::ReadText(path),
              "\xEF\xBF\xBD"
              "A");
}

TEST_F(SerializerFiles, BinaryRoundTripAndEmptyFile) {
    const std::string path = folder_ / "record.bin";
    ObjectSerializer<Record>::BinarySerialize(kLong, path);
    ObjectSerializer<Record>::BinarySerialize(kShort, path);
    EXPECT_EQ(ObjectSerializer<Record>::BinaryDeserialize(path), kShort);

    Spit(path, "");
    // An empty file means no value, while a missing file is an error; callers have to handle the
    // two differently.
    EXPECT_FALSE(ObjectSerializer<Record>::BinaryDeserialize(path).has_value());
    EXPECT_THROW(ObjectSerializer<Record>::BinaryDeserialize(folder_ / "missing.bin"),
                 std::runtime_error);

    ObjectSerializer<Record>::BinarySerialize(kLong, path);
    const std::string bytes = Slurp(path);
    // The file takes 2 + 8 + 49 + 4 + 8 + 32 = 103 bytes, so half of it is 51: the cut falls
    // inside the name, after 41 of its 49 bytes.
    Spit(path, bytes.substr(0, bytes.size() / 2));
    EXPECT_ANY_THROW(ObjectSerializer<Record>::BinaryDeserialize(path));
}

TEST_F(SerializerFiles, BinaryFromBuiltInResources) {
    const std::string path = folder_ / "record.bin";
    ObjectSerializer<Record>::BinarySerialize(kLong, path);
    // Register takes a bare pointer and the entry is not removed afterwards, so the bytes are
    // static to stay valid after the test.
    static const std::string bytes = Slurp(path);
    engine::Resources::Register("test/record", reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                bytes.size());
    engine::Resources::Register("test/empty", reinterpret_cast<const std::uint8_t*>(""), 0);
    EXPECT_EQ(ObjectSerializer<Record>::BinaryDeserializeFromResources("test/record"), kLong);
    EXPECT_FALSE(
        ObjectSerializer<Record>::BinaryDeserializeFromResources("test/empty").has_value());
    // An unknown resource gives no value, unlike a missing file, which makes BinaryDeserialize
    // throw.
    EXPECT_FALSE(ObjectSerializer<Record>::BinaryDeserializeFromResources("test/none").has_value());
}

TEST_F(SerializerFiles, XmlRoundTripsAndReplacesALongerFile) {
    const std::string xml = ObjectSerializer<Record>::XMLSerializeToString(kLong);
    EXPECT_NE(xml.find("<score>123456</score>"), std::string::npos) << xml;
    EXPECT_EQ(ObjectSerializer<Record>::XMLDeserializeFromString(xml), kLong);

    const std::string path = folder_ / "record.xml";
    ObjectSerializer<Record>::XMLSerialize(kLong, path);
    ObjectSerializer<Record>::XMLSerialize(kShort, path);
    EXPECT_EQ(Slurp(path), ObjectSerializer<Record>::XMLSerializeToString(kShort));
    EXPECT_EQ(ObjectSerializer<Record>::XMLDeserialize(path), kShort);
}

TEST_F(SerializerFiles, XmlOfAMissingFileCreatesItEmptyAndReadsNothing) {
    const std::string path = folder_ / "new.xml";
    // Unlike the JSON and binary readers, this one does not throw for a missing file. It leaves an
    // empty file behind, and the second read finds that file and again returns nothing.
    EXPECT_FALSE(ObjectSerializer<Record>::XMLDeserialize(path).has_value());
    EXPECT_TRUE(engine::FileExists(path));
    EXPECT_EQ(Slurp(path), "");
    EXPECT_FALSE(ObjectSerializer<Record>::XMLDeserialize(path).has_value());
    // A well-formed document whose root is empty counts as no value. An empty string passed to the
    // same method throws instead, as MalformedXmlThrows checks.
    EXPECT_FALSE(
        ObjectSerializer<Record>::XMLDeserializeFromString("<?xml version=\"1.0\"?><cereal/>")
            .has_value());
}

// The values are chosen to expose locale effects: fractions show a decimal comma, and an int of
// seven digits shows digit grouping. 1234.5 and 0.25 are exact in binary, so they can be compared
// with plain equality after the round trip.
struct Numbers {
    float f = 0;
    int i = 0;
    std::vector<double> d;
    template <class Archive>
    void serialize(Archive& ar) {
        ar(CEREAL_NVP(f), CEREAL_NVP(i), CEREAL_NVP(d));
    }
};

TEST(ObjectSerializer, XmlNumbersAreInTheCFormUnderACommaLocale) {
    data_test::CommaLocale german;
    if (!german.Active())
        GTEST_SKIP() << "no German locale could be installed or built (localedef)";
    const std::string xml =
        ObjectSerializer<Numbers>::XMLSerializeToString({1234.5f, 1234567, {0.25, -1e6}});
    EXPECT_NE(xml.find("<f>1234.5</f>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<i>1234567</i>"), std::string::npos) << xml;
    EXPECT_NE(xml.find(">0.25<"), std::string::npos) << xml;
    EXPECT_NE(xml.find(">-1000000<"), std::string::npos) << xml;

    const auto back = ObjectSerializer<Numbers>::XMLDeserializeFromString(xml);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->f, 1234.5f);
    EXPECT_EQ(back->i, 1234567);
    EXPECT_EQ(back->d, (std::vector<double>{0.25, -1e6}));
    char probe[16];
    // snprintf follows the C locale of the process, so the comma proves that the serializer did
    // not leave another locale set.
    std::snprintf(probe, sizeof probe, "%.1f", 0.5);
    EXPECT_STREQ(probe, "0,5") << "the process keeps its own locale";
}

// With the vector as its only field, the element count comes right after the two leading bytes,
// which keeps the hand-built cases short.
struct IntList {
    std::vector<int> items;
    template <class Archive>
    void serialize(Archive& ar) {
        ar(CEREAL_NVP(items));
    }
};

// The byte form: one byte for the writer's byte order (1: little endian), one for "an object
// follows", then the fields; every size is 8 bytes, little endian here.
std::string Bytes(std::initializer_list<std::string> parts) {
    std::string out("\x01\x01", 2);
    for (const auto& p : parts) out += p;
    return out;
}
// Writes the low byte first: Size(3) is 03 followed by seven zero bytes.
std::string Size(std::uint64_t n) {
    std::string out;
    for (int b = 0; b < 8; ++b) out += static_cast<char>((n >> (8 * b)) & 0xff);
    return out;
}

TEST_F(SerializerFiles, BinarySizesLargerThanTheBytesLeftAreClearErrors) {
    const std::string path = folder_ / "claims.bin";
    struct Case {
        const char* what;
        std::string bytes;
        std::function<void()> read;
    };
    // Both readers open the same path, so each case must write its bytes before calling read.
    auto asInts = [&] { ObjectSerializer<IntList>::BinaryDeserialize(path); };
    auto asRecord = [&] { ObjectSerializer<Record>::BinaryDeserialize(path); };
    // Each case claims more than remains. The first is 2 + 8 bytes with nothing after the count;
    // the third wants 3 characters and has 2; the fourth needs 3 * 4 = 12 bytes and has 4. The
    // last gets through the name "n" and a score of 0 before it meets the bad count.
    const Case cases[] = {
        {"10 bytes claiming 2^31 ints", Bytes({Size(1ull << 31)}), asInts},
        {"a name of 2^62 characters", Bytes({Size(1ull << 62), "ab"}), asRecord},
        {"a name one byte longer than the rest", Bytes({Size(3), "ab"}), asRecord},
        {"3 ints in 4 bytes", Bytes({Size(3), std::string(4, '\0')}), asInts},
        {"moves claiming 2^40 after a good name and score",
         Bytes({Size(1), "n", std::string(4, '\0'), Size(1ull << 40)}), asRecord},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Spit(path, c.bytes);
        try {
            c.read();
            ADD_FAILURE() << "read without an error";
        } catch (const cereal::Exception& e) {
            const std::string why = e.what();
            // Only a cereal exception whose text mentions what is left will do. A failed
            // allocation would escape the catch and fail the test, so the size has to be checked
            // before memory is reserved for it.
            EXPECT_TRUE(why.find("left") != std::string::npos) << why;
        }
    }
}

TEST_F(SerializerFiles, BinaryFromABigEndianWriterReadsTheSame) {
    std::ostringstream out(std::ios::binary);
    {
        cereal::PortableBinaryOutputArchive archive(
            out, cereal::PortableBinaryOutputArchive::Options::BigEndian());
        // The leading true writes the byte that says an object follows, which BinaryDeserialize
        // expects before the fields.
        archive(true, kLong);
    }
    // The reader relies on this first byte to decide whether to swap the bytes of sizes and
    // numbers.
    ASSERT_EQ(out.str()[0], '\0') << "the bytes say big endian";
    const std::string path = folder_ / "big_endian.bin";
    Spit(path, out.str());
    EXPECT_EQ(ObjectSerializer<Record>::BinaryDeserialize(path), kLong);
}

TEST(ObjectSerializer, MalformedXmlThrows) {
    // In turn: no root element, an element that is never closed, a value without the expected
    // fields, and text with no markup.
    for (const char* bad :
         {"", "<cereal>", "<cereal><value><score>x</score></value></cereal>", "plain text"}) {
        EXPECT_ANY_THROW(ObjectSerializer<Record>::XMLDeserializeFromString(bad)) << bad;
    }
}

}  // namespace
