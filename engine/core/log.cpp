// log.cpp: stderr output and the list of live captures.
#include "engine/core/log.hpp"

#include <algorithm>
#include <cstdio>

namespace engine {
namespace {
// The list is built on first use, so a capture constructed during static initialization still
// finds it ready. It holds plain pointers and owns none of them.
std::vector<LogCapture*>& Captures() {
    static std::vector<LogCapture*> captures;
    return captures;
}
LogLevel g_printLevel = LogLevel::Info;
bool g_quiet = false;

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
}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
    // Captures are filled before the print filter, each with its own copy, since the viewed text
    // may not outlive the call.
    for (LogCapture* c : Captures()) c->lines_.push_back({level, std::string(text)});
    if (!g_quiet && level >= g_printLevel) {
        // The precision bounds the read, because a string_view need not end in a null character.
        std::fprintf(stderr, "[%s] %.*s\n", Prefix(level), static_cast<int>(text.size()),
                     text.data());
    }
}

bool Log::Wants(LogLevel level) {
    // Mirrors the conditions in Write; change both together, or callers will skip lines that would
    // have been output.
    return !Captures().empty() || (!g_quiet && level >= g_printLevel);
}

void Log::SetPrintLevel(LogLevel level) {
    g_printLevel = level;
}
void Log::SetQuiet(bool quiet) {
    g_quiet = quiet;
}

LogCapture::LogCapture() {
    Captures().push_back(this);
}
LogCapture::~LogCapture() {
    // Removal is by pointer value, so captures may end in any order.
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
