// system_opener.cpp: xdg-open started with posix_spawnp: the address is one argument of its
// own, never a shell's words, so nothing in it can run as a command.
#include "engine/backends/desktop/system_opener.hpp"

#include <spawn.h>
#include <sys/wait.h>

#include <cstring>
#include <thread>

#include "engine/services/address_opener.hpp"

extern char** environ;

namespace engine {

bool RunOpener(const std::string& program, const std::string& address, std::string& error) {
    std::string arg0 = program, arg1 = address;
    char* argv[] = {arg0.data(), arg1.data(), nullptr};
    pid_t pid = 0;
    if (int failed = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ)) {
        error = program + ": " + std::strerror(failed);
        return false;
    }
    // The opener may wait for the browser it starts: its end is waited for off the game's
    // thread, so no finished child lingers.
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    return true;
}

void InstallSystemOpener() {
    AddressOpener::SetHandler([](const std::string& address, std::string& error) {
        return RunOpener("xdg-open", address, error);
    });
}

}  // namespace engine
