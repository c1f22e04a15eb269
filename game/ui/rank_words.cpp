// rank_words.cpp: the rank's texts from the language tables.
#include "game/ui/rank_words.hpp"

#include <algorithm>
#include <string_view>
#include <vector>

#include "engine/services/localization.hpp"

namespace inkworm::rank_words {
namespace {

// Builds the rank sentences from language terms, looked up by key on each call, with marks such as
// "{0}" replaced by values. Message and ShareText first ask whether the figures are known, then
// choose a term and fill it with percentages, counts and ages from the helpers. Filling replaces
// the first mark found and leaves a text without one unchanged.
std::string Fill(std::string text, std::string_view mark, const std::string& value) {
    if (auto at = text.find(mark); at != std::string::npos) text.replace(at, mark.size(), value);
    return text;
}

std::string Term(const char* term) {
    return engine::Localization::Get(term);
}

// Which of a term's ";"-separated plural forms a count takes, by the language's rule.
std::size_t PluralForm(std::int64_t n) {
    if (engine::Localization::Language() == "ru") {
        const std::int64_t ten = n % 10, hundred = n % 100;
        // 1, 21 and 101 take the first form, but 11 and 111 do not.
        if (ten == 1 && hundred != 11) return 0;
        // 3 and 22 take the second form; 12 to 14 fall through to the third, as do 0, 5 and 11.
        if (ten >= 2 && ten <= 4 && (hundred < 12 || hundred > 14)) return 1;
        return 2;
    }
    return n == 1 ? 0 : 1;
}

std::string Counted(const char* term, std::int64_t n) {
    const std::string forms = Term(term);
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t end; (end = forms.find(';', start)) != std::string::npos; start = end + 1)
        parts.push_back(forms.substr(start, end - start));
    // The piece after the last ";" is added even when there is no ";", so the list has at least
    // one entry and the size minus one below cannot wrap.
    parts.push_back(forms.substr(start));
    // A term with fewer forms than the rule asks for uses its last one: 5 in Russian asks for form
    // 2, and a term with a single form gives form 0.
    const std::size_t form = std::min(PluralForm(n), parts.size() - 1);
    return Fill(parts[form], "{0}", std::to_string(n));
}

}  // namespace

int PercentAheadOfYou(int allPlayers, int playersAhead) {
    // The player is included in playersAhead, so 1 means nobody is higher.
    if (allPlayers <= 0 || playersAhead <= 1) return 0;
    const std::int64_t above = playersAhead - 1;
    // Adding allPlayers - 1 rounds up: 1 player above among 200 gives (100 + 199) / 200 = 1. The
    // 64-bit count keeps the product from overflowing an int.
    return static_cast<int>((100 * above + allPlayers - 1) / allPlayers);
}

int PercentYouAreAheadOf(int allPlayers, int playersAhead) {
    if (allPlayers <= 0 || playersAhead < 1 || playersAhead > allPlayers) return 0;
    // The two shares need not add up to 100, as the player is in neither: third of 4 gives 25 here
    // and 50 in PercentAheadOfYou.
    return static_cast<int>(100 * static_cast<std::int64_t>(allPlayers - playersAhead) /
                            allPlayers);
}

std::string Percent(int whole) {
    return Fill(Term("percent"), "{0}", std::to_string(whole));
}

std::string Age(std::int64_t seconds) {
    // Each unit is cut down to whole ones, so 7199 seconds are 119 minutes and read as 1 hour.
    const std::int64_t minutes = seconds / 60, hours = minutes / 60, days = hours / 24;
    if (days >= 1) return Counted("timeDays", days);
    if (hours >= 1) return Counted("timeHours", hours);
    return Counted("timeMinutes", minutes < 1 ? 1 : minutes);
}

std::string Message(const RankFigures& figures, RankExchange exchange) {
    // The exchange state matters only without usable figures; known ones are shown whatever the
    // service is doing.
    if (!figures.Known()) {
        std::string why;
        switch (exchange) {
            case RankExchange::NoService:
                why = Term("progressNoService");
                break;
            case RankExchange::SharingOff:
                why = Fill(Term("progressSharingOff"), "{0}", Term("ui_share_progress"));
                break;
            case RankExchange::Unreachable:
                why = Term("progressUnreachable");
                break;
            case RankExchange::Asking:
            case RankExchange::Answered:
                why = Term("progressAsking");
                break;
        }
        return Term("progressUnknown") + " " + why;
    }
    std::string text;
    if (figures.playersAhead == 1) {
        text = Term("progressInfo2");
    } else {
        // The count goes straight after the filled term, so the term's wording must lead up to a
        // number. With 200 players and playersAhead at 51, the values are 25 percent and 50.
        text = Fill(Term("progressInfo"), "{0}",
                    Percent(PercentAheadOfYou(figures.allPlayers, figures.playersAhead))) +
               std::to_string(figures.playersAhead - 1);
    }
    // Figures of a minute ago or less are the service's answer to this opening or the last win.
    if (figures.ageSeconds < 0)
        text += " " + Term("progressAgeUnknown");
    else if (figures.ageSeconds >= 60)
        text += " " + Fill(Term("progressAge"), "{0}", Age(figures.ageSeconds));
    return text;
}

std::string ShareText(int level, const RankFigures& figures, const std::string& address) {
    std::string text =
        figures.Known()
            ? Fill(Term("progressShare"), "{1}",
                   Percent(PercentYouAreAheadOf(figures.allPlayers, figures.playersAhead)))
            : Term("progressShareLevel");
    // Both terms use "{0}" for the level, so one fill after the choice serves either.
    text = Fill(text, "{0}", std::to_string(level));
    if (!address.empty()) text += " " + address;
    return text;
}

}  // namespace inkworm::rank_words
