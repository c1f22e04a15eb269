// localization.cpp: loads the language tables from built-in resources on demand.
#include "engine/services/localization.hpp"

#include <cctype>
#include <cstdlib>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/core/log.hpp"
#include "engine/services/json_text.hpp"
#include "engine/services/resources.hpp"

namespace engine {
namespace {

using Table = std::map<std::string, std::string, std::less<>>;

struct State {
    // Get, Has and Language fill this in on first use through the helpers below; Reset empties it.
    std::string language;  // empty until chosen or detected
    std::map<std::string, Table> tables;
};

State& TheState() {
    static State state;
    return state;
}

// Keeps the leading letters in lower case, so "de_DE.UTF-8" and "de-AT" both become "de" and
// "C.UTF-8" becomes "c". Text that starts with anything but a letter gives an empty code.
std::string Normalize(std::string_view code) {
    std::string out;
    for (char c : code) {
        if (!std::isalpha(static_cast<unsigned char>(c))) break;
        out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

// Loads a table once and keeps it, even when it is empty because the resource is absent or
// malformed, so a failed load is neither repeated nor logged again until Reset. The reference
// survives later loads, since map nodes do not move, but not Reset.
const Table& TableFor(const std::string& language) {
    auto& state = TheState();
    auto it = state.tables.find(language);
    if (it != state.tables.end()) return it->second;
    Table table;
    if (auto text = Resources::LoadText("localization/" + language)) {
        // Without exceptions malformed text reads as a discarded value, which the object check
        // below also turns away.
        auto doc = ParseJson(*text, false);
        if (!doc.is_object()) {
            Log::Error("Localization table \"" + language + "\" is not a JSON object; ignored");
        } else {
            for (const auto& [term, value] : doc.items()) {
                // A term whose value is not a string is left out, so Get falls back to English for
                // it.
                if (value.is_string()) table.emplace(term, value.get<std::string>());
            }
        }
    }
    return state.tables.emplace(language, std::move(table)).first->second;
}

std::optional<std::string> Lookup(const std::string& language, std::string_view term) {
    const Table& table = TableFor(language);
    auto it = table.find(term);
    if (it == table.end()) return std::nullopt;
    return it->second;
}

}  // namespace

std::string Localization::SystemLanguage() {
    // The first variable that is not empty decides, even if its code is unusable: LC_ALL=C gives
    // "en" whatever LANG says.
    for (const char* var : {"INKWORM_LANG", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        if (!v || !*v) continue;
        std::string code = Normalize(v);
        if (code.empty() || code == "c" || code == "posix") return "en";
        return code;
    }
    return "en";
}

std::string Localization::Language() {
    auto& state = TheState();
    // The detected code is stored, so later changes to the environment go unnoticed until the
    // language is cleared.
    if (state.language.empty()) state.language = SystemLanguage();
    return state.language;
}

void Localization::SetLanguage(const std::string& code) {
    // A code without leading letters, such as an empty one, clears the choice, and the next
    // Language call detects it again.
    TheState().language = Normalize(code);
}

std::vector<std::string> Localization::Languages() {
    std::vector<std::string> out;
    const std::string prefix = "localization/";
    for (auto& name : Resources::Names(prefix)) out.push_back(name.substr(prefix.size()));
    return out;
}

// Tries the current language, then English, then returns the term itself, so a caller has
// something to show even when both tables lack it.
std::string Localization::Get(std::string_view term) {
    if (auto text = Lookup(Language(), term)) return *text;
    if (auto text = Lookup("en", term)) return *text;
    Log::Warning("Localization has no text for \"" + std::string(term) + "\"");
    return std::string(term);
}

// Also true when only the English table has the term, matching what Get would find, but logs
// nothing on a miss.
bool Localization::Has(std::string_view term) {
    return Lookup(Language(), term) || Lookup("en", term);
}

void Localization::Reset() {
    auto& state = TheState();
    state.language.clear();
    state.tables.clear();
}

}  // namespace engine
