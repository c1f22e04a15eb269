// command_line.hpp: how Inkworm's programs read their command lines: options by name, each
// given at most once, whole numbers within bounds, --help on stdout, and a refusal that names
// the option and the reason before the usage (exit status 2).
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// What reading a value answers: empty when taken, else why it was refused.
using TakeValue = std::function<std::string(std::string_view value)>;

struct CommandOption {
    std::string name;         // "--level"
    std::string value;        // the value's name in --help ("L"); empty for a switch
    std::string help;         // its line in --help
    TakeValue take;           // a switch is given ""
    bool repeatable = false;  // each occurrence is taken in turn; otherwise twice is refused
};

class CommandLine {
  public:
    enum class Outcome { Run, Help, Refused };

    // `usage`: the forms of the command after the program's name, one a line.
    CommandLine(std::string program, std::vector<std::string> usage);

    CommandLine& Option(CommandOption option);
    CommandLine& Switch(std::string name, bool& on, std::string help);
    CommandLine& Text(std::string name, std::string value, std::string& out, std::string help);
    CommandLine& Number(std::string name, std::string value, long long min, long long max,
                        long long& out, std::string help);
    template <class Int>
    CommandLine& Number(std::string name, std::string value, long long min, long long max, Int& out,
                        std::string help) {
        return Option({std::move(name), std::move(value), std::move(help),
                       [&out, min, max](std::string_view text) {
                           long long n = 0;
                           std::string why = ReadWholeNumber(text, min, max, n);
                           if (why.empty()) out = static_cast<Int>(n);
                           return why;
                       }});
    }
    // The words that are not options, in order: `take(word, index)` answers as TakeValue does,
    // its reason naming the word ("FROM: 0 is below 1"). Without it, any such word is refused.
    CommandLine& Words(std::function<std::string(std::string_view word, int index)> take);
    // A line of --help after the options (an environment variable, an example).
    CommandLine& Note(std::string line);

    // Reads the arguments after the program's name (or after a command's name). --help or -h
    // anywhere prints the help to stdout; a refusal prints its reason and the usage to stderr.
    Outcome Read(std::span<char* const> args);
    Outcome Read(const std::vector<std::string>& args);

    bool Given(std::string_view name) const;
    // Prints "program: subject: reason" and the usage to stderr; returns 2.
    int Refuse(std::string_view subject, std::string_view reason) const;
    void PrintHelp() const;  // to stdout

    // The exit status for an outcome other than Run: 0 after --help, 2 after a refusal.
    static int ExitStatus(Outcome outcome) { return outcome == Outcome::Help ? 0 : 2; }

    // `text` in double quotes, for a refusal's reason.
    static std::string Quoted(std::string_view text);
    // "" when `text` is a whole number within [min, max] (written to `out`), else the reason.
    static std::string ReadWholeNumber(std::string_view text, long long min, long long max,
                                       long long& out);

  private:
    Outcome ReadWords(const std::vector<std::string_view>& args);

    std::string program_;
    std::vector<std::string> usage_;
    std::vector<CommandOption> options_;
    std::vector<std::string> notes_;
    std::vector<std::string> given_;
    std::function<std::string(std::string_view, int)> words_;
};

}  // namespace engine
