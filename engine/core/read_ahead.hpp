// read_ahead.hpp: asks for memory a walk will reach a few steps on. The frame's walks follow
// pointers (list -> object -> components -> the one that draws); in a scene larger than the
// caches each hop waits for memory in turn, and asking a few places ahead lets those waits
// overlap. A hint only: it changes no result, and compilers without it get nothing.
#pragma once

namespace engine {

inline void ReadAhead(const void* p) {
#if defined(__GNUC__) || defined(__clang__)
    __builtin_prefetch(p);
#else
    (void)p;
#endif
}

}  // namespace engine
