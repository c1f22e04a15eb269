// localization.hpp: term -> text in the current language. Tables are the built-in JSON
// resources "localization/<language>" (an object of term: text); English is the fallback
// for a missing language or term. The language comes from INKWORM_LANG, else the system
// locale (LC_ALL, LC_MESSAGES, LANG), unless SetLanguage chose one.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Localization {
  public:
    // The term's text; the English text when the current table lacks it; the term itself
    // when no table has it, so a missing text shows up on screen instead of a blank.
    static std::string Get(std::string_view term);
    static bool Has(std::string_view term);

    // A two-letter code ("en", "de"); a code without a table falls back to English.
    static void SetLanguage(const std::string& code);
    static std::string Language();
    static std::vector<std::string> Languages();

    // The language that the environment asks for, as a two-letter code ("en" for C/POSIX).
    static std::string SystemLanguage();
    // Forgets the choice and the loaded tables (tables are read again on the next lookup).
    static void Reset();
};

}  // namespace engine
