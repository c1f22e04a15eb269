// test_query.hpp: Module.inkwormQuery(what) for the browser tests: where the snake's head, its
// tail, a board square or a named object is on the page, and the stored level.
#pragma once

namespace inkworm {

void ExposeTestQuery();

}  // namespace inkworm
