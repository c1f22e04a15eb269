// fuzz_balance.cpp: the balance configuration over arbitrary text: it loads all five values or
// leaves every one as it was.
#include <array>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_check.hpp"
#include "game/data/balance.hpp"

namespace {
std::array<std::int32_t, 5> Values() {
    using inkworm::Balance;
    return {Balance::InterstitialADSLevel(), Balance::InterstitialADSStep(),
            Balance::InterstitialADSLevel2(), Balance::RateUsLevel(), Balance::RateUsStep()};
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto before = Values();
    if (!inkworm::Balance::initData(text)) FUZZ_CHECK(Values() == before);
    return 0;
}
