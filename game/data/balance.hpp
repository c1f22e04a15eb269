// balance.hpp: the tuning values (advertising and rate-us thresholds), loaded once at
// start-up from the built-in resource "balance".
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

namespace inkworm {

class Balance {
  public:
    static inline bool Init = false;

    static std::int32_t InterstitialADSLevel() { return s_interstitialADSLevel; }
    static std::int32_t InterstitialADSStep() { return s_interstitialADSStep; }
    static std::int32_t InterstitialADSLevel2() { return s_interstitialADSLevel2; }
    static std::int32_t RateUsLevel() { return s_rateUsLevel; }
    static std::int32_t RateUsStep() { return s_rateUsStep; }
    // The rank service's address for builds that have no environment to read it from (the
    // web): the optional text "RankUrl"; empty when missing or not a text.
    static std::string RankUrl();
    // Where the rate button sends the player: the optional text "RateUrl", an http or https
    // address; empty (no rate button) when missing, empty or anything else (logged).
    static std::string RateUrl();
    // The data folder followed by "/balance.json".
    static std::string PathToBalance();

    // Fixes number formatting to the "C" form and loads the built-in configuration. A failure
    // is logged, leaves every value as it was and `Init` false; the game runs on.
    static bool InitData();

    // The configuration text: the built-in resource when `fromResources` is true or there is
    // no file at PathToBalance, else that file. Empty when neither can be read.
    static std::string GetJsonString(bool fromResources);
    // Parses the text and sets all five values, or none of them; false (logged) on failure.
    static bool initData(const std::string& jsonString);

  private:
    static inline std::int32_t s_interstitialADSLevel = 0;
    static inline std::int32_t s_interstitialADSStep = 0;
    static inline std::int32_t s_interstitialADSLevel2 = 0;
    static inline std::int32_t s_rateUsLevel = 0;
    static inline std::int32_t s_rateUsStep = 0;
    static inline nlohmann::json jsonData;
};

}  // namespace inkworm
