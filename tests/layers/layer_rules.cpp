// layer_rules.cpp: the README's layer table and exceptions read as rules, and the includes of
// game/ held to them.
#include "tests/layers/layer_rules.hpp"

#include <fstream>
#include <regex>
#include <sstream>

namespace inkworm::layers {
namespace fs = std::filesystem;

namespace {

// Strips spaces and tabs only. The early return is needed because a blank string has no first
// character to keep, and substr would throw on npos.
std::string Trim(const std::string& s) {
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

// Splits a table row at its bars: "| 2 | `top/` | the top | everything below |" gives the four
// cells 2, `top/`, the top and everything below, each trimmed.
std::vector<std::string> Cells(const std::string& row) {
    std::vector<std::string> cells;
    std::stringstream in(row);
    std::string cell;
    std::getline(in, cell, '|');  // before the first bar
    while (std::getline(in, cell, '|')) cells.push_back(Trim(cell));
    // Blanks after the closing bar read as one more, empty cell. Without this the row would count
    // five cells and be passed over.
    if (!cells.empty() && cells.back().empty()) cells.pop_back();
    return cells;
}

// A file that cannot be opened gives an empty text, which ReadLayerRules then reports as a README
// without a layer table.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Decides both which files have their includes read and whether a folder counts as holding code at
// all.
bool IsSource(const fs::path& path) {
    return path.extension() == ".cpp" || path.extension() == ".hpp";
}

}  // namespace

// Works in three steps over the same lines: collect the rows, resolve each "may include" cell,
// then read the exceptions. The cells wait in `wanted` because "everything below" and folder names
// can only be resolved once every row's level is known.
LayerRules ReadLayerRules(const std::string& readme) {
    LayerRules rules;
    std::map<std::string, std::string> wanted;  // folder -> its "may include" cell
    std::vector<std::string> lines;
    {
        std::stringstream in(readme);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
    }

    // | layer | `folder/` | what it holds | may include |
    static const std::regex folderCell(R"(^`([a-z_]+)/`$)");
    for (const std::string& line : lines) {
        // Only a bar in the very first column starts a row, so an indented table is not read.
        if (line.rfind('|', 0) != 0) continue;
        const auto cells = Cells(line);
        std::smatch folder;
        // The heading row and the dashes drop out here, as their first cell is not a number. The
        // size test must come first, since the later ones index the cells, and the digits test
        // keeps stoi from meeting other text.
        if (cells.size() != 4 || cells[0].empty() ||
            cells[0].find_first_not_of("0123456789") != std::string::npos ||
            !std::regex_match(cells[1], folder, folderCell))
            continue;
        Layer layer;
        layer.level = std::stoi(cells[0]);
        // The words may stand in either of the last two cells; the include check later reads only
        // this flag.
        layer.engineAllowed = (cells[2] + " " + cells[3]).find("no engine") == std::string::npos;
        rules.folders[folder[1]] = layer;
        wanted[folder[1]] = cells[3];
    }
    // Makes an unreadable README a finding of its own, even where game/ holds no code to complain
    // about.
    if (rules.folders.empty()) rules.problems.push_back("game/README.md: no layer table found");

    // Both maps were filled from the same rows, so the lookup by name finds an existing layer and
    // adds none.
    for (auto& [name, cell] : wanted) {
        Layer& layer = rules.folders[name];
        // A parenthesis points at the exceptions below; it names no folder.
        const std::string text = std::regex_replace(cell, std::regex(R"(\([^)]*\))"), "");
        std::stringstream parts(text);
        for (std::string part; std::getline(parts, part, ',');) {
            // "`low/`" and "low" both become low, so the table may write a folder either way.
            part = Trim(std::regex_replace(part, std::regex("[`/]"), ""));
            // These phrases grant no folder of game/. Whether the engine may be included is
            // settled by engineAllowed instead.
            if (part.empty() || part == "engine only" || part == "nothing of the game") continue;
            if (part == "everything below") {
                // Strictly lower levels only: with top 2, mid 1 and low 0, top gets mid and low,
                // while two folders on one level do not get each other.
                for (const auto& [other, below] : rules.folders)
                    if (below.level < layer.level) layer.mayInclude.insert(other);
            } else if (rules.folders.count(part)) {
                layer.mayInclude.insert(part);
            } else {
                // An unknown name is reported rather than skipped, so a misspelt folder shows up
                // as such and not just as forbidden includes.
                rules.problems.push_back("game/README.md: the row of " + name + "/ names \"" +
                                         part + "\", which is no folder of the table");
            }
        }
    }

    // "1. `board/` → `snake/` (`grid.cpp`, ...)" or "- `ui/` → ...": a list item runs to the
    // next item, heading or blank line.
    static const std::regex item(R"(^([0-9]+\.|-) `([a-z_]+)/` → `([a-z_]+)/`)");
    static const std::regex fileName(R"(`([A-Za-z0-9_]+\.(cpp|hpp))`)");
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::smatch m;
        if (!std::regex_search(lines[i], m, item)) continue;
        Exception exception{m[2], m[3], {}};
        // The pattern is anchored at the line's start, so cutting the match's length leaves just
        // the text after the arrow. The length counts bytes, as substr does, so the multi-byte
        // arrow does no harm.
        std::string text = lines[i].substr(static_cast<std::size_t>(m.length(0)));
        for (std::size_t j = i + 1; j < lines.size(); ++j) {
            const std::string& next = lines[j];
            // Any list item ends this one, even one that is no arrow; otherwise its file names
            // would be added to this exception.
            if (Trim(next).empty() || next.rfind('#', 0) == 0 ||
                std::regex_search(next, std::regex(R"(^([0-9]+\.|-) )")))
                break;
            text += " " + next;
        }
        // An item that names no file still becomes an exception, but with an empty set it excuses
        // nothing and is never reported as stale.
        for (std::sregex_iterator f(text.begin(), text.end(), fileName), end; f != end; ++f)
            exception.files.insert((*f)[1]);
        rules.exceptions.push_back(exception);
    }
    return rules;
}

// Reads the rules once, then walks each folder directly under game/, checking includes line by
// line. The table and the exceptions are compared with what was seen only after the whole walk,
// since a missing folder or an unused excuse cannot be known earlier.
std::vector<std::string> LayerFindings(const fs::path& game) {
    const LayerRules rules = ReadLayerRules(ReadFile(game / "README.md"));
    std::vector<std::string> findings = rules.problems;
    // For "game/low/l.hpp" the groups are the whole path, the root game and the folder low.
    // Includes in angle brackets or from other roots do not match and are ignored.
    static const std::regex include(R"(^\s*#\s*include\s*"((game|app|engine)/([a-z_]+)?[^"]*)\")");
    // Which exceptions' files were seen to include what they are excused for.
    std::set<std::pair<std::size_t, std::string>> used;

    std::set<std::string> present;
    for (const auto& entry : fs::directory_iterator(game)) {
        if (!entry.is_directory()) continue;
        const std::string folder = entry.path().filename().string();
        bool hasCode = false;
        // Files in subfolders are judged by the top folder: mid/sub/also.cpp follows the rules of
        // mid.
        for (const auto& file : fs::recursive_directory_iterator(entry.path())) {
            if (!file.is_regular_file() || !IsSource(file.path())) continue;
            // Set before the row lookup, so a folder without a row still counts as holding code
            // and is reported below.
            hasCode = true;
            const auto found = rules.folders.find(folder);
            if (found == rules.folders.end()) continue;
            const Layer& layer = found->second;
            const std::string shown = "game/" + fs::relative(file.path(), game).string();
            const std::string name = file.path().filename().string();
            std::ifstream in(file.path());
            int number = 0;
            for (std::string line; std::getline(in, line);) {
                ++number;
                std::smatch m;
                if (!std::regex_search(line, m, include)) continue;
                const std::string root = m[2], target = m[3];
                const std::string where =
                    shown + ":" + std::to_string(number) + " includes " + m[1].str() + ": ";
                if (root == "app") {
                    findings.push_back(where + "nothing in game/ includes app/");
                } else if (root == "engine") {
                    if (!layer.engineAllowed)
                        findings.push_back(where + folder + "/ is written to need no engine");
                } else if (target != folder && !layer.mayInclude.count(target)) {
                    bool excused = false;
                    // Runs on after a match, so that every exception covering this include is
                    // marked as used and none of them is called stale.
                    for (std::size_t e = 0; e < rules.exceptions.size(); ++e) {
                        const Exception& x = rules.exceptions[e];
                        // The extension is tested as well because the README pattern also accepts
                        // .hpp names; a header is not excused even when an item names it.
                        if (x.from == folder && x.to == target && x.files.count(name) &&
                            file.path().extension() == ".cpp") {
                            excused = true;
                            used.insert({e, name});
                        }
                    }
                    if (!excused)
                        findings.push_back(where + folder + "/ may not include " + target +
                                           "/ (the layer table of game/README.md)");
                }
            }
        }
        // A folder without code needs no row, but if the table lists it, it is missing from
        // `present` and reported below.
        if (!hasCode) continue;
        present.insert(folder);
        if (!rules.folders.count(folder))
            findings.push_back("game/" + folder +
                               "/ holds code but has no row in the layer table of game/README.md");
    }
    for (const auto& [name, layer] : rules.folders)
        if (!present.count(name))
            findings.push_back("game/README.md: the layer table lists " + name +
                               "/, which holds no code");
    // The key pairs the exception's index with the file name, so a file named by two items must
    // use each arrow for itself.
    for (std::size_t e = 0; e < rules.exceptions.size(); ++e)
        for (const std::string& name : rules.exceptions[e].files)
            if (!used.count({e, name}))
                findings.push_back("game/README.md excuses " + name + " for including " +
                                   rules.exceptions[e].to + "/ from " + rules.exceptions[e].from +
                                   "/, but no .cpp file of that name there does: drop it");
    return findings;
}

}  // namespace inkworm::layers
