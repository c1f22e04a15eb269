// web_log.hpp: the log in the browser's console, each line at its own level, and the page's
// address choosing how much is printed.
#pragma once

namespace engine {

// Sends the log's printed lines to console.debug/info/warn/error by their level (the plain
// stderr of the page reaches the console as warnings, whatever the line); `?log=info` (or
// debug, warning, error) in the page's address sets the print level for this visit.
void UseConsoleLog();

}  // namespace engine
