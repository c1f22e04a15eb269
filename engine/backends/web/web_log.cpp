// web_log.cpp: the log's printer for the browser page.
// Serves: engine::Log on the web backend
// Limits: the level comes from the address once, when the page starts
// Depends on: emscripten.h
#include "engine/backends/web/web_log.hpp"

#include <emscripten.h>

#include <string_view>

#include "engine/core/log.hpp"

namespace {

// clang-format off
EM_JS(void, inkworm_console_line, (int level, const char* text, int length), {
    var line = UTF8ToString(text, length);
    if (level >= 3) console.error(line);
    else if (level == 2) console.warn(line);
    else if (level == 1) console.info(line);
    else console.debug(line);
});

// The index of ?log=NAME among debug, info, warning, error; -1 without one.
EM_JS(int, inkworm_log_query, (), {
    if (typeof location === "undefined") return -1;
    var asked = new URLSearchParams(location.search || "").get("log");
    return ["debug", "info", "warning", "error"].indexOf(asked || "");
});
// clang-format on

void PrintToConsole(engine::LogLevel level, std::string_view text) {
    inkworm_console_line(static_cast<int>(level), text.data(), static_cast<int>(text.size()));
}

}  // namespace

namespace engine {

void UseConsoleLog() {
    static_assert(static_cast<int>(LogLevel::Debug) == 0 && static_cast<int>(LogLevel::Error) == 3);
    Log::SetPrinter(&PrintToConsole);
    if (const int asked = inkworm_log_query(); asked >= 0)
        Log::SetPrintLevel(static_cast<LogLevel>(asked));
}

}  // namespace engine
