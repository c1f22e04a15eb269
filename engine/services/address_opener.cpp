// address_opener.cpp: the opener's handler slot and the address check in front of it.
#include "engine/services/address_opener.hpp"

#include <algorithm>

namespace engine {
namespace {

AddressOpener::Handler& TheHandler() {
    static AddressOpener::Handler handler;
    return handler;
}

}  // namespace

void AddressOpener::SetHandler(Handler handler) {
    TheHandler() = std::move(handler);
}

bool AddressOpener::IsAvailable() {
    return static_cast<bool>(TheHandler());
}

bool AddressOpener::IsWebAddress(std::string_view address) {
    std::string_view rest;
    for (std::string_view scheme : {"https://", "http://"}) {
        if (address.size() > scheme.size() &&
            std::equal(scheme.begin(), scheme.end(), address.begin(), [](char want, char c) {
                return (c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c) == want;
            })) {
            rest = address.substr(scheme.size());
            break;
        }
    }
    // A host must follow the scheme; a second slash would make it a path ("http:///x").
    if (rest.empty() || rest.front() == '/' || rest.front() == '?' || rest.front() == '#')
        return false;
    // No space or control character (an opener may split on them), nothing beyond ASCII.
    return std::all_of(address.begin(), address.end(), [](char c) { return c > ' ' && c < 0x7f; });
}

bool AddressOpener::Open(const std::string& address, std::string& error) {
    if (!IsWebAddress(address)) {
        error = "not an http or https address";
        return false;
    }
    if (!TheHandler()) {
        error = "this platform cannot open a web address";
        return false;
    }
    return TheHandler()(address, error);
}

}  // namespace engine
