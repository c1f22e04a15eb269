// log.cpp: stderr output and the list of live captures.
#include "engine/core/log.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace engine {
namespace {
// Hands each log line to every live capture first, then, if quiet mode and the print level allow
// it, to the installed printer or else stderr. Captures, level, printer and quiet flag are shared
// by the whole process. Captures register themselves on construction and must unregister before
// they die, since the list holds bare pointers.
std::vector<LogCapture*>& Captures() {
    static std::vector<LogCapture*> captures;
    return captures;
}
bool g_quiet = false;
Log::Printer g_printer = nullptr;

const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "log";
}

LogLevel DefaultPrintLevel() {
    // An unset or empty variable falls through to the build's default.
    if (const char* name = std::getenv("INKWORM_LOG"); name && *name) {
        if (const auto level = Log::ParseLevel(name)) return *level;
        // Written straight to stderr: Log::Write would call PrintLevel, whose static is still
        // being initialised here.
        std::fprintf(stderr, "[warning] INKWORM_LOG=%s is none of debug, info, warning, error\n",
                     name);
    }
#ifdef NDEBUG
    return LogLevel::Warning;
#else
    return LogLevel::Info;
#endif
}

LogLevel& PrintLevel() {
    static LogLevel level = DefaultPrintLevel();
    return level;
}
}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
    for (LogCapture* c : Captures()) c->lines_.push_back({level, std::string(text)});
    if (g_quiet || level < PrintLevel()) return;
    if (g_printer) {
        g_printer(level, text);
        return;
    }
    // The explicit length is needed because a string_view need not end in a null.
    std::fprintf(stderr, "[%s] %.*s\n", Prefix(level), static_cast<int>(text.size()), text.data());
}

bool Log::Wants(LogLevel level) {
    // Must mirror the conditions in Write, or callers would skip lines that a capture expects.
    return !Captures().empty() || (!g_quiet && level >= PrintLevel());
}

void Log::SetPrintLevel(LogLevel level) {
    PrintLevel() = level;
}

std::optional<LogLevel> Log::ParseLevel(std::string_view name) {
    for (LogLevel level : {LogLevel::Debug, LogLevel::Info, LogLevel::Warning, LogLevel::Error})
        if (name == Prefix(level)) return level;
    return std::nullopt;
}

void Log::SetPrinter(Printer printer) {
    g_printer = printer;
}
void Log::SetQuiet(bool quiet) {
    g_quiet = quiet;
}

LogCapture::LogCapture() {
    Captures().push_back(this);
}
LogCapture::~LogCapture() {
    // Removal by pointer lets captures end in any order.
    std::erase(Captures(), this);
}

int LogCapture::Count(LogLevel level) const {
    return static_cast<int>(std::count_if(lines_.begin(), lines_.end(),
                                          [&](const LogLine& l) { return l.level == level; }));
}

bool LogCapture::Contains(std::string_view fragment) const {
    return std::any_of(lines_.begin(), lines_.end(), [&](const LogLine& l) {
        return l.text.find(fragment) != std::string::npos;
    });
}

}  // namespace engine
