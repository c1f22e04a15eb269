// preferences.cpp: the preference store and its file backend. The file is a header line,
// one escaped "key<TAB>value" line per entry, and an end line with the entry count and a
// checksum of everything before it, so a cut or garbled file is always noticed.
#include "engine/services/preferences.hpp"

#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>

#include "engine/core/log.hpp"
#include "engine/services/data_folder.hpp"
#include "engine/services/file_io.hpp"

namespace engine {
namespace {

// Keeps one process-wide map in memory and exchanges it with a backend as a whole: the first use
// loads it, edits touch only the map, and Save hands the full map back. For the file backend,
// Format and Parse mirror each other through Escape, Unescape and EndLine, so a change on one side
// needs its match on the other. Parse compares this header exactly, so Load treats a file with any
// other header as damaged and tries to move it aside.
constexpr const char* kHeader = "inkworm-preferences 1\n";

// The result is stored in files, so changing these steps makes every saved file fail Parse.
// Reading bytes as unsigned gives the same value whether or not the platform's char is signed.
std::uint64_t Fnv1a(std::string_view s) {
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned char c : s) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

// Escaping tabs and newlines keeps them free to act as separators, and escaping the backslash
// itself keeps the result reversible: a real tab and a typed backslash followed by "t" stay
// distinct.
std::string Escape(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (char c : s) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::optional<std::string> Unescape(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\\') {
            out += s[i];
            continue;
        }
        // A lone backslash at the end has nothing to escape, so the text is refused before s[i]
        // could read past it.
        if (++i == s.size()) return std::nullopt;
        switch (s[i]) {
            case '\\':
                out += '\\';
                break;
            case 't':
                out += '\t';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            default:
                return std::nullopt;
        }
    }
    return out;
}

// Parse rebuilds this line and compares it as text, so a change in spacing, digit case or zero
// padding makes older files fail.
std::string EndLine(size_t count, std::string_view body) {
    // With a 20-digit count the line needs 4 + 20 + 1 + 16 + 1 characters and a terminator, 43
    // bytes in all.
    char buf[64];
    std::snprintf(buf, sizeof buf, "end %zu %016llx\n", count,
                  static_cast<unsigned long long>(Fnv1a(body)));
    return buf;
}

struct Store {
    std::unique_ptr<PreferenceBackend> backend;
    PreferenceMap values;
};

// Gives the store without loading anything, so SetBackend can install a backend before the default
// file is touched.
Store& RawStore() {
    static Store store;
    return store;
}

Store& TheStore() {
    Store& store = RawStore();
    if (!store.backend) {
        store.backend = std::make_unique<FilePreferenceBackend>(Preferences::DefaultFilePath());
        store.values = store.backend->Load();
    }
    return store;
}

}  // namespace

// The map iterates in key order, so equal maps give identical text.
std::string FilePreferenceBackend::Format(const PreferenceMap& values) {
    std::string body = kHeader;
    for (const auto& [k, v] : values) {
        body += Escape(k);
        body += '\t';
        body += Escape(v);
        body += '\n';
    }
    return body + EndLine(values.size(), body);
}

bool FilePreferenceBackend::Parse(const std::string& text, PreferenceMap& out, std::string& why) {
    // Entries are built in a local map and moved out after the last check, so a failed parse
    // leaves out empty.
    out.clear();
    if (text.rfind(kHeader, 0) != 0) {
        why = "unknown header";
        return false;
    }
    // The end line is the last line; anything after it, or its absence, means damage.
    if (text.empty() || text.back() != '\n') {
        why = "no end line (file cut short)";
        return false;
    }
    // Starting at size - 2 steps over the final newline to the one before the end line. The header
    // check guarantees enough text for the subtraction not to wrap. For an empty store this finds
    // the header's own newline, and body is just the header.
    size_t endStart = text.rfind('\n', text.size() - 2);
    if (endStart == std::string::npos || endStart + 1 < std::char_traits<char>::length(kHeader)) {
        why = "no end line (file cut short)";
        return false;
    }
    std::string body = text.substr(0, endStart + 1);
    std::string endLine = text.substr(endStart + 1);
    PreferenceMap values;
    size_t pos = std::char_traits<char>::length(kHeader);
    while (pos < body.size()) {
        // body ends in a newline, so this finds one for every pos inside it.
        size_t nl = body.find('\n', pos);
        std::string_view line(body.data() + pos, nl - pos);
        pos = nl + 1;
        size_t tab = line.find('\t');
        auto key = Unescape(line.substr(0, tab));
        // A line without a tab has no value and is refused, while an empty key or value beside a
        // tab is accepted.
        auto value = tab == std::string_view::npos ? std::nullopt : Unescape(line.substr(tab + 1));
        if (!key || !value) {
            why = "malformed entry line";
            return false;
        }
        values[*key] = std::move(*value);
    }
    // Repeated keys collapse in the map, so two lines for one key give a count of 1 and do not
    // match an end line that says 2.
    if (endLine != EndLine(values.size(), body)) {
        why = "checksum or entry count does not match";
        return false;
    }
    out = std::move(values);
    return true;
}

std::string FilePreferenceBackend::AsideName(const std::string& base,
                                             const std::function<bool(const std::string&)>& taken) {
    for (int n = 1; n < 10000; ++n) {
        std::string candidate = base + "." + std::to_string(n) + ".corrupt";
        if (!taken(candidate)) return candidate;
    }
    return {};
}

PreferenceMap FilePreferenceBackend::Load() {
    PreferenceMap values;
    // Cleared on each load, so a Reload can lift the ban on saving once the file is readable
    // again.
    leaveAlone_ = false;
    int error = 0;
    auto text = ReadWholeFile(path_, &error);
    if (!text && error == ENOENT) return values;  // a new player
    if (!text) {
        leaveAlone_ = true;
        Log::Error("Preference store " + path_ + " cannot be read (" + std::strerror(error) +
                   "); playing with defaults, and the file is left as it is");
        return values;
    }
    std::string why;
    if (Parse(*text, values, why)) return values;

    // Keep the damaged file for whoever wants to look at it; never delete a player's data.
    const std::string aside = AsideName(path_, [](const std::string& p) {
        // lstat does not follow links, so even a dangling link counts as taken; rename would
        // otherwise replace it.
        struct stat st {};
        return ::lstat(p.c_str(), &st) == 0;
    });
    // After a successful rename leaveAlone_ stays false, and the next Save creates a fresh file at
    // path_. If no name is free or the rename fails, saving is blocked so the damaged file
    // survives.
    if (!aside.empty() && std::rename(path_.c_str(), aside.c_str()) == 0) {
        Log::Error("Preference store " + path_ + " is damaged (" + why + "); moved aside to " +
                   aside + ", starting with an empty store");
    } else {
        leaveAlone_ = true;
        Log::Error("Preference store " + path_ + " is damaged (" + why +
                   ") and could not be moved aside; starting with an empty store that is "
                   "not saved over it");
    }
    return {};
}

bool FilePreferenceBackend::Save(const PreferenceMap& values) {
    if (leaveAlone_) return false;  // said once, when it was loaded
    std::string error;
    if (WriteFileAtomically(path_, Format(values), &error)) return true;
    Log::Error("Preference store not saved: " + error);
    return false;
}

bool Preferences::Has(const std::string& key) {
    return TheStore().values.count(key) != 0;
}

// Uses find, not operator[], because reading a missing key would otherwise add an empty entry that
// Has reports and Save writes.
std::string Preferences::Get(const std::string& key) {
    auto& values = TheStore().values;
    auto it = values.find(key);
    return it == values.end() ? std::string() : it->second;
}

void Preferences::Set(const std::string& key, std::string value) {
    TheStore().values[key] = std::move(value);
}

void Preferences::Delete(const std::string& key) {
    TheStore().values.erase(key);
}

void Preferences::DeleteAll() {
    TheStore().values.clear();
}

bool Preferences::Save() {
    auto& store = TheStore();
    return store.backend->Save(store.values);
}

// The backend must not be null, since it is loaded at once. The old one is destroyed without a
// save.
void Preferences::SetBackend(std::unique_ptr<PreferenceBackend> backend) {
    auto& store = RawStore();
    store.backend = std::move(backend);
    store.values = store.backend->Load();
}

void Preferences::Reload() {
    // If this is the first use, TheStore has just loaded the default file and the next line loads
    // it a second time.
    auto& store = TheStore();
    store.values = store.backend->Load();
}

// The reference holds only until the next SetBackend, which destroys this backend.
PreferenceBackend& Preferences::Backend() {
    return *TheStore().backend;
}

std::string Preferences::DefaultFilePath() {
    return DataFolder::PathOf("/preferences.txt");
}

}  // namespace engine
