// descriptor_limit.hpp: how many connections the process's open-file limit leaves room for,
// once the descriptors the store, the threads and the log need are set aside.
#pragma once

#include <cstddef>

namespace inkworm::rank {

// Raises the soft limit on open descriptors to the hard one (a server expects many sockets);
// returns the soft limit then in force.
std::size_t RaiseDescriptorLimit();

// The connections `limit` descriptors allow when `reserve` are kept for everything else.
inline std::size_t ConnectionsAllowed(std::size_t limit, std::size_t reserve) {
    return limit > reserve ? limit - reserve : 0;
}

}  // namespace inkworm::rank
