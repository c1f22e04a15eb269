// json_serializer.hpp: saves plain data objects and arrays of them as JSON text or files and
// reads them back (nlohmann/json; a type opts in with NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE or
// its own to_json/from_json). Arrays travel wrapped as {"Items": [...]}.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/services/json_text.hpp"

namespace inkworm {

template <class T>
struct Wrapper {
    std::vector<T> items;
};

template <class T>
void to_json(nlohmann::json& j, const Wrapper<T>& w) {
    j = nlohmann::json{{"Items", w.items}};
}

template <class T>
void from_json(const nlohmann::json& j, Wrapper<T>& w) {
    j.at("Items").get_to(w.items);
}

class JsonSerializer {
  public:
    // Failures (unreadable file, malformed text, a value of the wrong shape) throw: a
    // std::runtime_error for the file, nlohmann::json::exception for the text.
    template <class T>
    static void JSONSerialize(const T& obj, const std::string& path, bool prettyPrint) {
        WriteText(path, Dump(nlohmann::json(obj), prettyPrint));
    }
    template <class T>
    static T JSONDeserialize(const std::string& path) {
        return JSONDeserializeFromString<T>(ReadText(path));
    }
    template <class T>
    static T JSONDeserializeFromString(const std::string& str) {
        return engine::ParseJson(str, true).get<T>();
    }

    template <class T>
    static std::string ToJson(const std::vector<T>& array, bool prettyPrint) {
        return Dump(nlohmann::json(Wrapper<T>{array}), prettyPrint);
    }
    template <class T>
    static std::vector<T> FromJson(const std::string& json) {
        return engine::ParseJson(json, true).get<Wrapper<T>>().items;
    }
    template <class T>
    static void JSONArraySerialize(const std::vector<T>& array, const std::string& path,
                                   bool prettyPrint) {
        WriteText(path, ToJson(array, prettyPrint));
    }
    template <class T>
    static std::vector<T> JSONArrayDeserialize(const std::string& path) {
        return FromJson<T>(ReadText(path));
    }
    template <class T>
    static std::vector<T> JSONArrayDeserializeFromString(const std::string& str) {
        return FromJson<T>(str);
    }

    // The whole file as UTF-8 text (a UTF-8 byte order mark is dropped); throws when missing.
    static std::string ReadText(const std::string& path);
    // Replaces the whole file atomically; throws std::runtime_error on failure.
    static void WriteText(const std::string& path, const std::string& text);

  private:
    static std::string Dump(const nlohmann::json& j, bool prettyPrint) {
        return j.dump(prettyPrint ? 4 : -1);
    }
};

}  // namespace inkworm
