// read_ahead.hpp: asks for memory a walk will reach a few steps on. The frame's walks follow
// pointers (list -> object -> components -> the one that draws); in a scene larger than the
// caches each hop waits for memory in turn, and asking a few places ahead lets those waits
// overlap. A hint only: it changes no result, and compilers without it get nothing.
#pragma once

#include <cstddef>

namespace engine {

inline void ReadAhead(const void* p) {
#if defined(__GNUC__) || defined(__clang__)
    __builtin_prefetch(p);
#else
    (void)p;
#endif
}

// Every cache line of the `bytes` from `start`, for a record whose fields span more than one
// (lines of 64 bytes, the common size).
inline void ReadAheadBytes(const void* start, std::size_t bytes) {
    const char* p = static_cast<const char*>(start);
    for (std::size_t at = 0; at < bytes; at += 64) ReadAhead(p + at);
    ReadAhead(p + bytes - 1);
}

}  // namespace engine
