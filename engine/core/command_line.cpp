// command_line.cpp: reading a command line against its options, and the help and refusals.
#include "engine/core/command_line.hpp"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <utility>

namespace engine {

// Matches a program's arguments against options registered beforehand and writes the accepted
// values straight into the caller's variables. The registering calls return the object so they
// chain, and each wraps its target in a function that answers an empty string for success or the
// reason for a refusal. Both Read overloads feed ReadWords, which stops at the first refusal and
// prints it through Refuse. Targets are held by reference, so they must outlive the last Read, and
// values taken before a refusal stay written.
CommandLine::CommandLine(std::string program, std::vector<std::string> usage)
    : program_(std::move(program)), usage_(std::move(usage)) {}

CommandLine& CommandLine::Option(CommandOption option) {
    options_.push_back(std::move(option));
    return *this;
}

CommandLine& CommandLine::Switch(std::string name, bool& on, std::string help) {
    // The empty value name is what tells ReadWords not to consume the next argument. The target is
    // only ever set to true, so the caller must initialise it.
    return Option({std::move(name), "", std::move(help), [&on](std::string_view) {
                       on = true;
                       return std::string();
                   }});
}

CommandLine& CommandLine::Text(std::string name, std::string value, std::string& out,
                               std::string help) {
    return Option({std::move(name), std::move(value), std::move(help), [&out](std::string_view v) {
                       out = std::string(v);
                       return std::string();
                   }});
}

CommandLine& CommandLine::Number(std::string name, std::string value, long long min, long long max,
                                 long long& out, std::string help) {
    // The explicit template argument picks the template overload; a plain call would prefer this
    // non-template one and recurse without end.
    return Number<long long>(std::move(name), std::move(value), min, max, out, std::move(help));
}

CommandLine& CommandLine::Words(std::function<std::string(std::string_view, int)> take) {
    words_ = std::move(take);
    return *this;
}

CommandLine& CommandLine::Note(std::string line) {
    notes_.push_back(std::move(line));
    return *this;
}

CommandLine::Outcome CommandLine::Read(std::span<char* const> args) {
    // The views borrow the caller's characters, which need to last only for this call, since
    // given_ and Text store copies.
    return ReadWords(std::vector<std::string_view>(args.begin(), args.end()));
}

CommandLine::Outcome CommandLine::Read(const std::vector<std::string>& args) {
    return ReadWords(std::vector<std::string_view>(args.begin(), args.end()));
}

CommandLine::Outcome CommandLine::ReadWords(const std::vector<std::string_view>& args) {
    // Forgetting the previous reading lets the same object read again without refusing its options
    // as given twice.
    given_.clear();
    // Help is looked for before any value is taken, so it leaves the targets untouched. It wins
    // even where it stands as another option's value.
    for (std::string_view arg : args)
        if (arg == "--help" || arg == "-h") {
            PrintHelp();
            return Outcome::Help;
        }
    int words = 0;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        // "--" options only: "-5" is a word (a number), for the reader of words to judge.
        if (arg.size() < 3 || arg.substr(0, 2) != "--") {
            if (!words_) {
                Refuse("", Quoted(arg) + " is not an option of " + program_);
                return Outcome::Refused;
            }
            if (const std::string why = words_(arg, words++); !why.empty()) {
                Refuse("", why);
                return Outcome::Refused;
            }
            continue;
        }
        const CommandOption* option = nullptr;
        // The walk has no early exit, so of two options registered under one name the later is
        // used.
        for (const CommandOption& o : options_)
            if (o.name == arg) option = &o;
        if (!option) {
            Refuse(arg, "no such option");
            return Outcome::Refused;
        }
        if (!option->repeatable && Given(arg)) {
            Refuse(arg, "given twice");
            return Outcome::Refused;
        }
        // Recorded before the value is checked, so Given also answers true for an option whose
        // value was then refused.
        given_.emplace_back(arg);
        std::string_view value;
        if (!option->value.empty()) {
            if (i + 1 >= args.size()) {
                Refuse(arg, "needs a value (" + option->value + ")");
                return Outcome::Refused;
            }
            // The next argument is taken whatever it looks like, even if it starts with "--";
            // advancing i keeps it from being read again as a word.
            value = args[++i];
        }
        if (const std::string why = option->take(value); !why.empty()) {
            Refuse(arg, why);
            return Outcome::Refused;
        }
    }
    return Outcome::Run;
}

bool CommandLine::Given(std::string_view name) const {
    for (const std::string& g : given_)
        if (g == name) return true;
    return false;
}

int CommandLine::Refuse(std::string_view subject, std::string_view reason) const {
    std::string text = program_ + ": ";
    if (!subject.empty()) text.append(subject).append(": ");
    text.append(reason).append("\n");
    for (std::size_t i = 0; i < usage_.size(); ++i)
        text.append(i == 0 ? "usage: " : "       ").append(program_ + " " + usage_[i] + "\n");
    text.append("(" + program_ + " --help lists the options)\n");
    std::fputs(text.c_str(), stderr);
    return 2;
}

void CommandLine::PrintHelp() const {
    std::string text;
    for (std::size_t i = 0; i < usage_.size(); ++i)
        text.append(i == 0 ? "usage: " : "       ").append(program_ + " " + usage_[i] + "\n");
    std::size_t width = 0;
    // The extra 1 is the space before the value name: "--level" with "L" needs 9 columns, so a
    // bare "--mute" is padded from 6 to 9.
    for (const CommandOption& o : options_)
        width = std::max(width, o.name.size() + (o.value.empty() ? 0 : o.value.size() + 1));
    if (!options_.empty()) text.append("options:\n");
    for (const CommandOption& o : options_) {
        std::string left = o.name + (o.value.empty() ? "" : " " + o.value);
        left.resize(width, ' ');
        text.append("  " + left + "  " + o.help + "\n");
    }
    for (const std::string& note : notes_) text.append(note + "\n");
    std::fputs(text.c_str(), stdout);
}

std::string CommandLine::Quoted(std::string_view text) {
    // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) about "\"" + std::string.
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted.push_back('"');
    quoted.append(text);
    quoted.push_back('"');
    return quoted;
}

std::string CommandLine::ReadWholeNumber(std::string_view text, long long min, long long max,
                                         long long& out) {
    long long n = 0;
    // Parsing stops at the first character that doesn't fit, so "12x" leaves end short of the text
    // and is refused. Leading spaces and "+" are refused too.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
    const std::string shown = Quoted(text);
    if (text.empty() || end != text.data() + text.size() ||
        (error != std::errc() && error != std::errc::result_out_of_range))
        return shown + " is not a whole number";
    // A number too big for long long still has all its digits consumed, so it's reported as out of
    // range rather than not a number. The error is tested first because n then keeps its 0, which
    // could lie within the bounds.
    if (error == std::errc::result_out_of_range || n < min || n > max)
        return shown + " is out of range (" + std::to_string(min) + " to " + std::to_string(max) +
               ")";
    // Reached only on success, so a refused text leaves the caller's value as it was.
    out = n;
    return "";
}

}  // namespace engine
