// player_data.cpp: the player's entries and their defaults. An entry that exists but cannot
// be read (damaged or edited by hand) gives the default and a log line: bad save data must
// never keep a level from starting.
#include "game/data/player_data.hpp"

#include <charconv>
#include <random>
#include <stdexcept>
#include <string>

#include "engine/core/log.hpp"
#include "game/data/data_store.hpp"
#include "game/data/text_forms.hpp"

namespace inkworm {
namespace {

// Only logs. The stored entry stays as it is, so each later read of it warns again until something
// overwrites it.
void ReportDamaged(const std::string& name, const std::string& why) {
    engine::Log::Warning("Player data entry \"" + name + "\" is damaged (" + why +
                         "); using its default");
}

// Gives nullopt both for an entry that was never stored and for one whose reading threw, so
// callers need a single check before using their default. Only the second case is logged.
std::optional<std::string> ReadText(const std::string& name) {
    auto& store = DataStore::Instance();
    if (!store.ContainsKey(name)) return std::nullopt;
    try {
        return store.GetString(name);
    } catch (const std::exception& e) {
        ReportDamaged(name, e.what());
        return std::nullopt;
    }
}

bool ReadBool(const std::string& name, bool fallback) {
    auto text = ReadText(name);
    if (!text) return fallback;
    // The fallback has been dealt with above. Of the text that was read, exactly "true" means on
    // and anything else means off.
    return *text == "true";
}

// Falls back in two cases: ReadText gave nothing, or the text is no 32-bit whole number.
// "3000000000" is past the range, so it is reported and gives the fallback.
std::int32_t ReadInt(const std::string& name, std::int32_t fallback) {
    auto text = ReadText(name);
    if (!text) return fallback;
    auto value = TextForm::ToInt(*text);
    if (!value) {
        ReportDamaged(name, "not a whole number");
        return fallback;
    }
    return *value;
}

void WriteBool(const std::string& name, bool value) {
    DataStore::Instance().SetBool(name, value);
}
void WriteInt(const std::string& name, std::int32_t value) {
    DataStore::Instance().SetInt(name, value);
}

// Level 12 gives "Steps12". A number always follows the word, so no level's entry can clash with
// the plain "Steps" entry that holds the array.
std::string StepsEntry(std::int32_t level) {
    return "Steps" + TextForm::FromInt(level);
}

}  // namespace

bool PlayerData::IsMusicOn() {
    return ReadBool("IsMusicOn", true);
}
void PlayerData::SetIsMusicOn(bool value) {
    WriteBool("IsMusicOn", value);
}
bool PlayerData::IsVibrationOn() {
    return ReadBool("IsVibrationOn", true);
}
void PlayerData::SetIsVibrationOn(bool value) {
    WriteBool("IsVibrationOn", value);
}

std::int32_t PlayerData::LevelNumber() {
    std::int32_t level = ReadInt("LevelNumber", 1);
    // ReadInt accepts any whole number, so 0 or -3 gets this far and has to be caught here. The
    // stored value is not corrected.
    if (level < 1) {
        ReportDamaged("LevelNumber", "level " + TextForm::FromInt(level) + " is below 1");
        return 1;
    }
    return level;
}
void PlayerData::SetLevelNumber(std::int32_t value) {
    // Nothing is checked before storing: a value below 1 goes in as given, and LevelNumber then
    // reads it as 1 with a warning.
    WriteInt("LevelNumber", value);
    // A chosen level starts a run of its own, from the snake's start: what the old run carried
    // and where the snake stood are not for it.
    DataStore::Instance().Delete("RunColours");
    ForgetSavedPosition();
}
// Unlike SetLevelNumber, this leaves "RunColours" and "LevelPosition" alone. Both carry their own
// level number, so their readers pass over what belongs to another level.
void PlayerData::RaiseLevelNumber(std::int32_t value) {
    DataStore::Instance().SetIntRising("LevelNumber", value);
}

std::optional<std::int32_t> PlayerData::CarriedColours(std::int32_t level) {
    auto text = ReadText("RunColours");
    if (!text) return std::nullopt;
    const auto comma = text->find(',');
    // With no comma, substr takes the whole text here and the colour count below stays nullopt, so
    // "7" alone counts as damaged.
    const auto stored = TextForm::ToInt(text->substr(0, comma));
    const auto colours =
        comma == std::string::npos ? std::nullopt : TextForm::ToInt(text->substr(comma + 1));
    // Checked before the level is compared, so a garbled entry is reported whichever level was
    // asked for.
    if (!stored || !colours || *colours < 1) {
        ReportDamaged("RunColours", "not a level and a colour count");
        return std::nullopt;
    }
    // An entry for another level is sound, just not for this one, so nothing is logged: "7,4"
    // gives 4 for level 7 and nullopt for level 8.
    if (*stored != level) return std::nullopt;
    return *colours;
}
void PlayerData::SetCarriedColours(std::int32_t level, std::int32_t colours) {
    DataStore::Instance().SetStringRising(
        "RunColours", TextForm::FromInt(level) + "," + TextForm::FromInt(colours));
}

std::optional<std::string> PlayerData::SavedPosition(std::int32_t level) {
    auto text = ReadText("LevelPosition");
    if (!text) return std::nullopt;
    const auto bar = text->find('|');
    // A prefix that is not a number gives nullopt, which never equals a level, so it is treated
    // like another level's position. Only the first bar splits: "12|a|b" asked for level 12 gives
    // "a|b".
    if (bar == std::string::npos || TextForm::ToInt(text->substr(0, bar)) != level)
        return std::nullopt;
    return text->substr(bar + 1);
}
void PlayerData::SetSavedPosition(std::int32_t level, const std::string& text) {
    DataStore::Instance().SetString("LevelPosition", TextForm::FromInt(level) + "|" + text);
}
void PlayerData::ForgetSavedPosition() {
    if (DataStore::Instance().ContainsKey("LevelPosition"))
        DataStore::Instance().Delete("LevelPosition");
}

bool PlayerData::NeedRateUs() {
    return ReadBool("NeedRateUs", true);
}
void PlayerData::SetNeedRateUs(bool value) {
    WriteBool("NeedRateUs", value);
}
bool PlayerData::NeedTutorial() {
    return ReadBool("NeedTutorial", true);
}
void PlayerData::SetNeedTutorial(bool value) {
    WriteBool("NeedTutorial", value);
}
std::int32_t PlayerData::LessonsDone() {
    return ReadInt("LessonsDone", 0);
}
void PlayerData::SetLessonsDone(std::int32_t value) {
    WriteInt("LessonsDone", value);
}
bool PlayerData::FirstRun() {
    return ReadBool("FirstRun", true);
}
void PlayerData::SetFirstRun(bool value) {
    WriteBool("FirstRun", value);
}
bool PlayerData::IsHint() {
    return ReadBool("IsHint", false);
}
void PlayerData::SetIsHint(bool value) {
    WriteBool("IsHint", value);
}
std::int32_t PlayerData::AllPlayers() {
    return ReadInt("AllPlayers", 1);
}
void PlayerData::SetAllPlayers(std::int32_t value) {
    WriteInt("AllPlayers", value);
}
std::int32_t PlayerData::PlayersAhead() {
    // RankReporter::ApplyAnswer stores nothing below 1 here, so the default 0 cannot be mistaken
    // for a figure from the service.
    return ReadInt("PlayersAhead", 0);
}
void PlayerData::SetPlayersAhead(std::int32_t value) {
    WriteInt("PlayersAhead", value);
}

std::int64_t PlayerData::RanksTime() {
    // Parsed here rather than through ReadInt because the time is a 64-bit value and ReadInt stops
    // at 32 bits.
    const auto text = ReadText("RanksTime");
    std::int64_t value = 0;
    if (!text ||
        std::from_chars(text->data(), text->data() + text->size(), value).ec != std::errc{})
        return 0;
    // A negative time counts as never stored.
    return value > 0 ? value : 0;
}
void PlayerData::SetRanksTime(std::int64_t value) {
    DataStore::Instance().SetString("RanksTime", std::to_string(value));
}

std::string PlayerData::RankPlayerId() {
    // Accepts just the form made below, 32 lower-case hex digits. Any other stored text is
    // replaced by a new id, and the service then sees a different player.
    if (auto id = ReadText("RankPlayerId");
        id && id->size() == 32 && id->find_first_not_of("0123456789abcdef") == std::string::npos)
        return *id;
    // 128 bits from the operating system's random source (getrandom on Linux, the browser's
    // crypto.getRandomValues on the web), never from the game's seeded sequence.
    std::random_device device;
    static const char kHex[] = "0123456789abcdef";
    std::string id;
    // Four 32-bit words of eight digits each give the 32 characters. Digits come out lowest four
    // bits first, so the word 0x1234abcd is added as "dcba4321".
    for (int word = 0; word < 4; ++word) {
        std::uint32_t bits = device();
        for (int i = 0; i < 8; ++i, bits >>= 4) id += kHex[bits & 15];
    }
    // Stored before it is returned, so the next call finds this id instead of making another.
    DataStore::Instance().SetString("RankPlayerId", id);
    return id;
}
bool PlayerData::ShareProgress() {
    return ReadBool("ShareProgress", true);
}
void PlayerData::SetShareProgress(bool value) {
    WriteBool("ShareProgress", value);
}

std::vector<std::int32_t> PlayerData::Steps() {
    auto text = ReadText("Steps");
    if (!text) return {};
    // One bad item makes ToIntArray throw and the whole array is given up. The exception must not
    // leave this method, so it becomes an empty array and a log line.
    try {
        return TextForm::ToIntArray(*text);
    } catch (const std::exception& e) {
        ReportDamaged("Steps", e.what());
        return {};
    }
}
void PlayerData::SetSteps(const std::optional<std::vector<std::int32_t>>& value) {
    DataStore::Instance().SetIntArray("Steps", value);
}

// Replaces the level's count rather than summing: 10 and then 4 for the same level leaves 4.
void PlayerData::AddSteps(std::int32_t level, std::int32_t steps) {
    WriteInt(StepsEntry(level), steps);
}
std::int32_t PlayerData::GetSteps(std::int32_t level) {
    return ReadInt(StepsEntry(level), 0);
}

}  // namespace inkworm
