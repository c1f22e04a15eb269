// preference_text.cpp: writing and reading the checked text form, entry by entry.
#include "engine/services/preference_text.hpp"

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <vector>

namespace engine {
namespace {

constexpr std::string_view kHeader = "inkworm-preferences 1";
constexpr std::string_view kHeaderStem = "inkworm-preferences ";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// A check line's key: this byte and the entry's key. No key the game writes starts with it.
constexpr char kCheckMark = '\x01';

constexpr std::uint64_t kFnvStart = 1469598103934665603ull;

std::uint64_t Fnv1a(std::string_view s, std::uint64_t h = kFnvStart) {
    for (unsigned char c : s) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

std::string Hex16(std::uint64_t v) {
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
    return buf;
}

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

// The check of one entry: a checksum of its line as written.
std::string EntryCheck(const std::string& key, const std::string& value) {
    return Hex16(Fnv1a(Escape(key) + '\t' + Escape(value)));
}

std::string EndLine(size_t count, std::uint64_t hash) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "end %zu %016llx", count, static_cast<unsigned long long>(hash));
    return buf;
}

// "end <count> <16 hex digits>", the form EndLine writes.
bool LooksLikeEndLine(std::string_view line) {
    if (line.substr(0, 4) != "end ") return false;
    size_t space = line.find(' ', 4);
    if (space == std::string_view::npos || space == 4 || line.size() - space - 1 != 16)
        return false;
    for (size_t i = 4; i < space; ++i)
        if (line[i] < '0' || line[i] > '9') return false;
    for (size_t i = space + 1; i < line.size(); ++i)
        if (!std::isxdigit(static_cast<unsigned char>(line[i]))) return false;
    return true;
}

// The version of "inkworm-preferences <n>", or nullopt for any other line.
std::optional<int> HeaderVersion(std::string_view line) {
    if (line.substr(0, kHeaderStem.size()) != kHeaderStem) return std::nullopt;
    std::string_view digits = line.substr(kHeaderStem.size());
    if (digits.empty() || digits.size() > 6) return std::nullopt;
    int v = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + (c - '0');
    }
    return v;
}

void NoteDamage(DecodedPreferences& out, const char* why) {
    if (!out.damaged) out.why = why;
    out.damaged = true;
}

}  // namespace

std::string PreferenceText::Format(const PreferenceMap& values) {
    std::string body(kHeader);
    body += '\n';
    size_t lines = 0;
    for (const auto& [k, v] : values) {
        if (!k.empty() && k.front() == kCheckMark) continue;  // never one of the store's keys
        body += Escape(k);
        body += '\t';
        body += Escape(v);
        body += '\n';
        body += Escape(kCheckMark + k);
        body += '\t';
        body += EntryCheck(k, v);
        body += '\n';
        lines += 2;
    }
    return body + EndLine(lines, Fnv1a(body)) + '\n';
}

DecodedPreferences PreferenceText::Decode(std::string_view text) {
    DecodedPreferences out;
    if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark)
        text.remove_prefix(kByteOrderMark.size());

    std::vector<std::string_view> lines;
    bool cutShort = false;  // the last line has no line end: it may be cut anywhere
    for (size_t pos = 0; pos < text.size();) {
        size_t nl = text.find('\n', pos);
        if (nl == std::string_view::npos) {
            lines.push_back(text.substr(pos));
            NoteDamage(out, "the last line has no line end (file cut short)");
            cutShort = true;
            break;
        }
        std::string_view line = text.substr(pos, nl - pos);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);  // CRLF line ends
        lines.push_back(line);
        pos = nl + 1;
    }
    if (lines.empty()) {
        NoteDamage(out, "the file is empty");
        return out;
    }

    // The whole text is checked as written with its own header, and again as if the header
    // said version 1: a newer game's text passes the first, a flipped bit in our version
    // digit only the second.
    const std::optional<int> version = HeaderVersion(lines[0]);
    if (!version) {
        NoteDamage(out, "unknown header");
        ++out.unreadableLines;
    }
    std::string firstLine(lines[0]);
    firstLine += '\n';
    std::uint64_t asWritten = Fnv1a(firstLine);
    std::uint64_t asVersionOne = Fnv1a(std::string(kHeader) + '\n');

    PreferenceMap raw;
    std::map<std::string, std::string> checks;
    size_t entryLines = 0;
    size_t endAt = lines.size();
    for (size_t i = 1; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        if (LooksLikeEndLine(line)) {
            if (line == EndLine(entryLines, asWritten)) {
                out.whole = true;
                out.version = version.value_or(1);
                endAt = i;
                break;
            }
            if (line == EndLine(entryLines, asVersionOne)) {
                out.whole = true;
                NoteDamage(out, "damaged header");
                endAt = i;
                break;
            }
            NoteDamage(out, "checksum or line count does not match");
            continue;
        }
        std::string withEnd(line);
        withEnd += '\n';
        asWritten = Fnv1a(withEnd, asWritten);
        asVersionOne = Fnv1a(withEnd, asVersionOne);
        ++entryLines;
        const size_t tab = line.find('\t');
        const auto key = Unescape(line.substr(0, tab));
        const auto value =
            tab == std::string_view::npos ? std::nullopt : Unescape(line.substr(tab + 1));
        if (!key || !value) {
            NoteDamage(out, "malformed entry line");
            // Without its tab a line may have been anything; with it, its key is known.
            if (!key || tab == std::string_view::npos)
                ++out.unreadableLines;
            else
                out.badKeys.insert(!key->empty() && key->front() == kCheckMark ? key->substr(1)
                                                                               : *key);
            continue;
        }
        if (cutShort && i + 1 == lines.size()) {
            // A value cut short still reads; nothing but a check line could vouch for it.
            out.badKeys.insert(!key->empty() && key->front() == kCheckMark ? key->substr(1) : *key);
            continue;
        }
        if (!key->empty() && key->front() == kCheckMark)
            checks[key->substr(1)] = *value;
        else
            raw[*key] = *value;
    }
    if (endAt == lines.size()) NoteDamage(out, "no end line (file cut short)");
    for (size_t i = endAt + 1; i < lines.size(); ++i) {
        if (lines[i].empty() && i + 1 == lines.size()) break;
        NoteDamage(out, "text after the end line");
        ++out.strayLines;
    }
    if (!out.whole && version && *version > 1) out.version = *version;

    if (out.whole) {
        // The end line vouches for every line; check lines left stale by an older game that
        // changed an entry are no damage.
        out.values = std::move(raw);
        return out;
    }
    // A text written before entries had checks has none: each line that reads is kept.
    const bool checked = !checks.empty();
    out.checked = checked;
    for (auto& [k, v] : raw) {
        auto c = checks.find(k);
        if (!checked || (c != checks.end() && c->second == EntryCheck(k, v)))
            out.values[k] = std::move(v);
        else
            out.badKeys.insert(k);
    }
    for (const auto& [k, c] : checks)
        if (!raw.count(k)) out.badKeys.insert(k);
    for (const auto& [k, v] : out.values) out.badKeys.erase(k);
    return out;
}

RecoveredPreferences PreferenceText::Recover(DecodedPreferences main,
                                             const DecodedPreferences* spare) {
    RecoveredPreferences out;
    out.values = std::move(main.values);
    out.dropsLines = !main.whole || main.DroppedSomething();
    bool spareWhole = false;
    if (out.dropsLines && spare && spare->version == 1) {
        spareWhole = spare->whole;
        for (const auto& [k, v] : spare->values)
            if (out.values.emplace(k, v).second) ++out.fromSpare;
    }
    // A whole spare holds every entry the store had; without one, a bad key not found in it
    // is lost (or was a damaged key's name).
    if (!spareWhole)
        for (const auto& k : main.badKeys)
            if (!out.values.count(k)) ++out.lost;
    // An unreadable line may have been anything, unless every entry is still paired with its
    // check line.
    out.lostUnknown = main.unreadableLines > 0 && !spareWhole && !main.checked;
    return out;
}

}  // namespace engine
