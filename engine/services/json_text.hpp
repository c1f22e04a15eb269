// json_text.hpp: JSON text read into a document. nlohmann::json::parse builds both its plain
// and its filtering (callback) reader in every program that calls it, even with no callback;
// the game never filters, so it reads through the plain one alone.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace engine {

// As nlohmann::json::parse(text, nullptr, allowExceptions): malformed text (or anything after
// the value) throws nlohmann::json::parse_error, or reads as a discarded value without
// exceptions.
inline nlohmann::json ParseJson(const std::string& text, bool allowExceptions) {
    nlohmann::json result;
    nlohmann::detail::json_sax_dom_parser<nlohmann::json> reader(result, allowExceptions);
    if (!nlohmann::json::sax_parse(text, &reader) || reader.is_errored())
        return nlohmann::json(nlohmann::json::value_t::discarded);
    return result;
}

}  // namespace engine
