// log.hpp: the engine's log. Lines go to stderr (or the platform's console) and to any capture
// a test installs, so tests can assert on what was logged. A developer build prints info lines
// and up, a release build warnings and errors only; INKWORM_LOG=debug|info|warning|error in the
// environment chooses otherwise.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
  public:
    static void Debug(std::string_view text) { Write(LogLevel::Debug, text); }
    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }
    static void Write(LogLevel level, std::string_view text);
    // Whether a line of this level would be printed or captured: a line logged every frame
    // is worth building only then.
    static bool Wants(LogLevel level);

    // Lines below this level are not printed (they still reach captures). Default: Info in a
    // developer build, Warning in a release build (NDEBUG), or what INKWORM_LOG names.
    static void SetPrintLevel(LogLevel level);
    // Silences printing to stderr entirely (bots and benchmarks); captures still see lines.
    static void SetQuiet(bool quiet);
    // "debug", "info", "warning" or "error"; nothing for any other text.
    static std::optional<LogLevel> ParseLevel(std::string_view name);
    // Where printed lines go instead of stderr (the browser's console, by level).
    using Printer = void (*)(LogLevel level, std::string_view text);
    static void SetPrinter(Printer printer);
};

// Collects every line logged while it lives; nests (each capture sees every line).
class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& Lines() const { return lines_; }
    int Count(LogLevel level) const;
    bool Contains(std::string_view fragment) const;
    void Clear() { lines_.clear(); }

  private:
    friend class Log;
    std::vector<LogLine> lines_;
};

}  // namespace engine
