// layer_rules.hpp: reads the layer table of game/README.md and its written exceptions, and
// lists every include of game/ that breaks them. The README is the rule: change it, and the
// check follows.
#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace inkworm::layers {

struct Layer {
    int level = 0;
    std::set<std::string> mayInclude;  // folders of game/, without the slash
    bool engineAllowed = true;         // false where the row says "no engine"
};

// One written upward arrow, a list item "`from/` → `to/`": the .cpp files it names in
// backquotes may include `to`.
struct Exception {
    std::string from, to;
    std::set<std::string> files;  // file names as the README writes them (`grid.cpp`)
};

struct LayerRules {
    std::map<std::string, Layer> folders;
    std::vector<Exception> exceptions;
    std::vector<std::string> problems;  // what could not be read in the README
};

LayerRules ReadLayerRules(const std::string& readme);

// Every breach under `game` (the folder holding README.md and the layer folders), one line each
// naming the file and the include; empty when game/ keeps to its README.
std::vector<std::string> LayerFindings(const std::filesystem::path& game);

}  // namespace inkworm::layers
