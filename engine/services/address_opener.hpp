// address_opener.hpp: opens a web address in the player's browser (a new tab on the web, the
// system's opener on the desktop). A backend that can open one installs a handler; only
// http and https addresses are handed to it.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

class AddressOpener {
  public:
    // True once the address was handed on; false with `error` set when it was not.
    using Handler = std::function<bool(const std::string& address, std::string& error)>;
    static void SetHandler(Handler handler);
    static bool IsAvailable();
    // An absolute http or https address with a host, of printable ASCII without spaces.
    static bool IsWebAddress(std::string_view address);
    // Refuses anything IsWebAddress refuses, before any handler sees it.
    static bool Open(const std::string& address, std::string& error);
};

}  // namespace engine
