// http_limits.hpp: the limits every request is read under, shared by the server and the fuzz
// target so that both parse exactly alike.
#pragma once

#include <cstddef>

#include "server/beast.hpp"
#include "server/rank_api.hpp"

namespace inkworm::rank {

inline constexpr std::size_t kMaxHeaderBytes = 8 * 1024;

template <class Parser>
void ApplyRequestLimits(Parser& parser) {
    parser.header_limit(kMaxHeaderBytes);
    parser.body_limit(kMaxBodyBytes);
}

}  // namespace inkworm::rank
