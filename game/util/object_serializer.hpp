// object_serializer.hpp: saves an object to bytes or XML and reads it back (cereal; a type
// opts in with a serialize(Archive&) member). "Nothing" (an empty file, an empty graph)
// reads as std::nullopt.
#pragma once

#include <cereal/archives/portable_binary.hpp>
#include <cereal/archives/xml.hpp>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>

#include "engine/services/file_io.hpp"
#include "engine/services/resources.hpp"
#include "game/util/bounded_binary_input.hpp"
#include "game/util/json_serializer.hpp"
#include "game/util/xml_numbers.hpp"

namespace inkworm {

// Failures (missing file, malformed bytes or XML) throw: std::runtime_error for files,
// cereal::Exception for the content, also for a size in the bytes that the bytes left cannot
// hold. XML numbers are written and read in the "C" form whatever the process's locale.
template <class T>
class ObjectSerializer {
  public:
    static void BinarySerialize(const T& obj, const std::string& path) {
        std::ostringstream out(std::ios::binary);
        {
            cereal::PortableBinaryOutputArchive archive(out);
            archive(true, obj);
        }
        JsonSerializer::WriteText(path, out.str());
    }

    static std::optional<T> BinaryDeserialize(const std::string& path) {
        auto bytes = engine::ReadWholeFile(path);
        if (!bytes) throw std::runtime_error("cannot read the file " + path);
        return FromBytes(*bytes);
    }

    static std::optional<T> BinaryDeserializeFromResources(const std::string& path) {
        auto bytes = engine::Resources::LoadBytes(path);
        if (!bytes) return std::nullopt;
        return FromBytes(std::string(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
    }

    static void XMLSerialize(const T& obj, const std::string& path) {
        JsonSerializer::WriteText(path, XMLSerializeToString(obj));
    }

    // A missing file is created empty and reads as nothing.
    static std::optional<T> XMLDeserialize(const std::string& path) {
        if (!engine::FileExists(path)) {
            JsonSerializer::WriteText(path, {});
            return std::nullopt;
        }
        std::string text = JsonSerializer::ReadText(path);
        if (text.empty()) return std::nullopt;
        return XMLDeserializeFromString(text);
    }

    static std::string XMLSerializeToString(const T& obj) {
        std::ostringstream out;
        {
            cereal::XMLOutputArchive archive(out);
            UseClassicNumbers(archive);
            archive(cereal::make_nvp("value", obj));
        }
        return out.str();
    }

    static std::optional<T> XMLDeserializeFromString(const std::string& xml) {
        ClassicNumbersOnThisThread classic;
        std::istringstream in(xml);
        cereal::XMLInputArchive archive(in);
        if (archive.getNodeName() == nullptr) return std::nullopt;
        T obj{};
        archive(cereal::make_nvp("value", obj));
        return obj;
    }

  private:
    static std::optional<T> FromBytes(const std::string& bytes) {
        if (bytes.empty()) return std::nullopt;
        BoundedBinaryInputArchive archive(bytes);
        bool present = false;
        archive(present);
        if (!present) return std::nullopt;
        T obj{};
        archive(obj);
        return obj;
    }
};

}  // namespace inkworm
