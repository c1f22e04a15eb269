// type_name.cpp: readable C++ type names, read from the mangled name that the compiler gives a
// type. Class names are all the engine and the game ask for, and their mangled form is short
// and regular (a length-prefixed name, or N ... E around namespace parts), so it is read here;
// the library's general demangler, which the browser build would otherwise carry whole, is
// not linked. Anything else (templates, local classes, built-in types) keeps its mangled name.
#include "engine/core/type_name.hpp"

#include <cctype>
#include <cstddef>
#include <string_view>

namespace engine {
namespace {

// Reads one <length><identifier> at `at`; false when there is none.
bool ReadSourceName(std::string_view mangled, std::size_t& at, std::string& out) {
    std::size_t length = 0, digits = 0;
    while (at + digits < mangled.size() &&
           std::isdigit(static_cast<unsigned char>(mangled[at + digits]))) {
        length = length * 10 + static_cast<std::size_t>(mangled[at + digits] - '0');
        if (++digits > 4) return false;
    }
    if (digits == 0 || length == 0 || at + digits + length > mangled.size()) return false;
    const std::string_view name = mangled.substr(at + digits, length);
    at += digits + length;
    // The compiler's name for an anonymous namespace, written as the demanglers write it.
    out += name.rfind("_GLOBAL__N", 0) == 0 ? std::string_view("(anonymous namespace)") : name;
    return true;
}

}  // namespace

std::string TypeName(const std::type_info& type) {
    const std::string_view mangled = type.name();
    std::string readable;
    std::size_t at = 0;
    if (!mangled.empty() && mangled[0] == 'N') {
        at = 1;
        if (mangled.substr(at, 2) == "St") readable = "std", at += 2;
        while (at < mangled.size() && mangled[at] != 'E') {
            if (!readable.empty()) readable += "::";
            if (!ReadSourceName(mangled, at, readable)) return std::string(mangled);
        }
        if (at + 1 != mangled.size()) return std::string(mangled);
        return readable;
    }
    if (mangled.substr(0, 2) == "St") readable = "std::", at = 2;  // a class of namespace std
    if (ReadSourceName(mangled, at, readable) && at == mangled.size()) return readable;
    return std::string(mangled);
}

}  // namespace engine
