// beast.hpp: Boost.Asio and Boost.Beast for the rank service. <utility> comes first: under
// C++20, Boost 1.74's Asio uses std::exchange without including it.
#pragma once

// clang-format off
#include <utility>
#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
// clang-format on
