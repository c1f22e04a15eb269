// system_opener.hpp: the desktop's way to open a web address: the system's opener, xdg-open.
// Serves: AddressOpener on the desktop (the rate button)
// Limits: needs xdg-open on PATH (xdg-utils); the address is not checked to have opened
// Depends on: POSIX posix_spawnp
#pragma once

#include <string>

namespace engine {

// Runs `program` with the address as its one argument, without a shell; the child is reaped
// in the background. False with `error` set when it could not be started.
bool RunOpener(const std::string& program, const std::string& address, std::string& error);

// Installs the AddressOpener handler that runs xdg-open.
void InstallSystemOpener();

}  // namespace engine
