// balance.cpp: reading the balance configuration. Values may be JSON numbers or strings of
// digits; a number with a fraction counts only when it is whole (3.0 reads as 3).
#include "game/data/balance.hpp"

#include <cmath>
#include <limits>
#include <optional>

#include "engine/core/log.hpp"
#include "engine/services/address_opener.hpp"
#include "engine/services/data_folder.hpp"
#include "engine/services/json_text.hpp"
#include "engine/services/number_culture.hpp"
#include "engine/services/resources.hpp"
#include "game/data/text_forms.hpp"

namespace inkworm {
namespace {

// Gives a value only when it fits 32 bits exactly. Nothing is rounded or clamped; other values
// come back as nullopt, which initData turns into a logged failure.
std::optional<std::int32_t> WholeNumber(const nlohmann::json& value) {
    if (value.is_string()) return TextForm::ToInt(value.get_ref<const std::string&>());
    if (value.is_number_integer()) {
        // Unsigned numbers beyond int64 arrive as number_unsigned; both fit in this check.
        if (value.is_number_unsigned()) {
            // The nlohmann parser keeps non-negative integers as unsigned, so an ordinary 5 takes
            // this branch and a -5 goes on to the signed one below.
            auto u = value.get<std::uint64_t>();
            if (u > std::uint64_t(std::numeric_limits<std::int32_t>::max())) return std::nullopt;
            return std::int32_t(u);
        }
        auto i = value.get<std::int64_t>();
        if (i < std::numeric_limits<std::int32_t>::min() ||
            i > std::numeric_limits<std::int32_t>::max())
            return std::nullopt;
        return std::int32_t(i);
    }
    if (value.is_number_float()) {
        double d = value.get<double>();
        // These checks must come before the cast, since converting a NaN, an infinity or an
        // out-of-range double to an integer is undefined. 2.5 fails the trunc comparison.
        if (!std::isfinite(d) || d != std::trunc(d) ||
            d < std::numeric_limits<std::int32_t>::min() ||
            d > std::numeric_limits<std::int32_t>::max())
            return std::nullopt;
        return std::int32_t(d);
    }
    return std::nullopt;
}

}  // namespace

std::string Balance::PathToBalance() {
    return engine::DataFolder::Path() + "/balance.json";
}

bool Balance::InitData() {
    // Numbers are written and read in the "C" form everywhere in the game.
    engine::NumberCulture::UseClassic();
    // Start-up always takes the built-in configuration; the data-folder file is for tools.
    if (!initData(GetJsonString(true))) return false;
    // Set only once initData has stored all five values, so a failed load does not mark the data
    // as ready.
    Init = true;
    return true;
}

std::string Balance::RankUrl() {
    // Until an initData call succeeds, jsonData is a JSON null, and the answer is empty.
    if (!jsonData.is_object()) return {};
    auto it = jsonData.find("RankUrl");
    if (it == jsonData.end() || !it->is_string()) return {};
    return it->get<std::string>();
}

std::string Balance::RateUrl() {
    if (!jsonData.is_object()) return {};
    auto it = jsonData.find("RateUrl");
    // A missing, non-text or empty entry returns quietly; only a non-empty text that is not a web
    // address reaches the warning below.
    if (it == jsonData.end() || !it->is_string() || it->get<std::string>().empty()) return {};
    std::string url = it->get<std::string>();
    if (engine::AddressOpener::IsWebAddress(url)) return url;
    engine::Log::Warning("Balance: \"RateUrl\" is not an http or https address; no rate button");
    return {};
}

std::string Balance::GetJsonString(bool fromResources) {
    if (!fromResources && engine::DataFolder::Exists("/balance.json")) {
        // A file that exists but cannot be read gives an empty text and does not fall back to the
        // built-in resource, so the problem shows as an error.
        if (auto text = engine::DataFolder::ReadFile("/balance.json")) return *text;
        engine::Log::Error("Balance: cannot read " + PathToBalance());
        return {};
    }
    if (auto text = engine::Resources::LoadText("balance")) return *text;
    engine::Log::Error("Balance: no built-in resource \"balance\"");
    return {};
}

bool Balance::initData(const std::string& jsonString) {
    auto doc = engine::ParseJson(jsonString, false);
    if (doc.is_discarded() || !doc.is_object()) {
        engine::Log::Error("Balance: the configuration is not a JSON object");
        return false;
    }
    // The position of a key here is its index in values, and the assignments at the end rely on
    // it. A new or moved key needs the array size, the loop bound and those assignments changed
    // with it.
    static const char* const kKeys[] = {"InterstitialADSLevel", "InterstitialADSStep",
                                        "InterstitialADSLevel2", "RateUsLevel", "RateUsStep"};
    // Values collect here first, so a bad fifth key returns before any static has changed, even
    // though four were already read.
    std::int32_t values[5] = {};
    for (int i = 0; i < 5; ++i) {
        auto it = doc.find(kKeys[i]);
        if (it == doc.end()) {
            engine::Log::Error(std::string("Balance: the key \"") + kKeys[i] + "\" is missing");
            return false;
        }
        auto v = WholeNumber(*it);
        if (!v) {
            engine::Log::Error(std::string("Balance: the value of \"") + kKeys[i] +
                               "\" is not a whole number");
            return false;
        }
        values[i] = *v;
    }
    // Nothing below can reject the configuration any more. The document is kept together with the
    // numbers, so RankUrl and RateUrl answer from the same text as the thresholds.
    jsonData = std::move(doc);
    s_interstitialADSLevel = values[0];
    s_interstitialADSStep = values[1];
    s_interstitialADSLevel2 = values[2];
    s_rateUsLevel = values[3];
    s_rateUsStep = values[4];
    return true;
}

}  // namespace inkworm
