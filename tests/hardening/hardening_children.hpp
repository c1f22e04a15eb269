// hardening_children.hpp: the child processes the hardening tests start from their own binary,
// and the flags that select them.
#pragma once

#include <string>

namespace hardening {

inline constexpr const char* kCopyFlag = "--game-copy";

// This test binary's own path, for starting children.
const std::string& SelfPath();

// The child of the two-copies test: argv after the flag is folder, name, first level, rounds.
[[noreturn]] void RunCopy(const std::string& folder, const std::string& name, int first,
                          int rounds);

}  // namespace hardening
