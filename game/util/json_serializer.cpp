// json_serializer.cpp: whole-text file access shared by the serializers.
#include "game/util/json_serializer.hpp"

#include <stdexcept>

#include "engine/services/file_io.hpp"

namespace inkworm {

std::string JsonSerializer::ReadText(const std::string& path) {
    auto text = engine::ReadWholeFile(path);
    if (!text) throw std::runtime_error("cannot read the file " + path);
    if (text->rfind("\xEF\xBB\xBF", 0) == 0) text->erase(0, 3);
    return std::move(*text);
}

void JsonSerializer::WriteText(const std::string& path, const std::string& text) {
    std::string error;
    if (!engine::WriteFileAtomically(path, text, &error)) throw std::runtime_error(error);
}

}  // namespace inkworm
