// preference_text.hpp: the preference store's text form, shared by the file and the browser's
// storage. A header line, one escaped "key<TAB>value" line per entry, each followed by a check
// line of its own, and an end line with the line count and a checksum of everything before it.
// The check lines are ordinary entries to a game that knows only the end line, so older games
// read what this one writes; this one reads back every entry that passes its own check.
#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>

namespace engine {

using PreferenceMap = std::map<std::string, std::string>;

struct DecodedPreferences {
    PreferenceMap values;  // the entries that passed their checks
    // Keys whose entry was there but failed its check, or whose check line has no entry.
    std::set<std::string> badKeys;
    // Lines that could not be read as an entry at all (an unknown header counts as one).
    int unreadableLines = 0;
    int strayLines = 0;  // text after the end line
    // The whole text passed its end line (after CRLF line ends and a byte-order mark are
    // undone, which change no entry).
    bool whole = false;
    // Something was found that Format never writes: a bad line, a missing or wrong end line,
    // text after it, a missing last line end.
    bool damaged = false;
    // The text has check lines, so an entry without one is not to be trusted.
    bool checked = false;
    // The header's version; above 1 the text comes from a newer game.
    int version = 1;
    std::string why;  // the first damage found, for the log

    // Lines were dropped: bad entries, unreadable or stray lines.
    bool DroppedSomething() const {
        return !badKeys.empty() || unreadableLines > 0 || strayLines > 0;
    }
};

// A damaged store read with its spare copy behind it.
struct RecoveredPreferences {
    PreferenceMap values;
    size_t fromSpare = 0;  // entries taken from the spare copy
    // Entries of the store that came back from neither; `lostUnknown`: lines that may have
    // held entries, with no whole spare to cover them.
    size_t lost = 0;
    bool lostUnknown = false;
    // Lines of the store are dropped (so it is to be kept aside before it is replaced), as
    // against damage that costs no line (a missing last line end).
    bool dropsLines = false;

    bool LostAnything() const { return lost > 0 || lostUnknown; }
};

class PreferenceText {
  public:
    static std::string Format(const PreferenceMap& values);
    // Reads whatever can be read; never fails.
    static DecodedPreferences Decode(std::string_view text);
    // The entries of a damaged store `main` that passed their checks, and the rest from
    // `spare` (the same content, written just before the store; null when there is none).
    static RecoveredPreferences Recover(DecodedPreferences main, const DecodedPreferences* spare);
};

}  // namespace engine
