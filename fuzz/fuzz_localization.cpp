// fuzz_localization.cpp: a language table of arbitrary bytes beside the shipped English one:
// every lookup of the game's terms gives a text, never a crash.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/services/localization.hpp"
#include "engine/services/resources.hpp"
#include "fuzz/fuzz_check.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The registry keeps the pointer, so the table lives in a buffer of our own.
    static std::vector<std::uint8_t> table;
    table.assign(data, data + size);
    engine::Resources::Register("localization/zz", table.data(), table.size());
    engine::Localization::Reset();
    engine::Localization::SetLanguage("zz");
    for (const char* term : {"gameScene_levelComplete", "gameScene_noFreeSpace", "rateUsInfo",
                             "progressInfo", "progressInfo2", "", "no_such_term"}) {
        const std::string text = engine::Localization::Get(term);
        if (!engine::Localization::Has(term)) FUZZ_CHECK(text == term);
    }
    engine::Resources::Unregister("localization/zz");
    return 0;
}
