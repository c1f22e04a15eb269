// layer_rules_test.cpp: game/ keeps to the layer table of its README, and the check reads the
// README's table and exceptions as they are written (small trees of its own show each breach).
#include "tests/layers/layer_rules.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using inkworm::layers::LayerFindings;

namespace {

// Puts one finding on each line for the failure messages.
std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) text += line + "\n";
    return text;
}

// A game/ folder of its own: a README and the given files (path -> text).
class LayerTree : public testing::Test {
  protected:
    // Below the test binary's own data folder (support/test_main.cpp), removed with it.
    void SetUp() override {
        root_ = fs::path(std::getenv("INKWORM_DATA_DIR")) / "game";
        // Clears what an earlier test left at the same path; an absent folder is no error.
        fs::remove_all(root_);
    }

    // Creates the parent folders first, as ofstream makes none. The stream is a temporary, so the
    // file is closed and complete when the statement ends, before LayerFindings reads it.
    void Write(const std::string& path, const std::string& text) {
        fs::create_directories((root_ / path).parent_path());
        std::ofstream(root_ / path) << text;
    }

    fs::path root_;
};

// Holds the forms the reader must cope with: a parenthesis after a folder name, a folder without
// backquotes, "no engine" in the third cell, and an exception whose second file stands on a
// continuation line.
const char* kReadme = R"(# game/
| layer | folder | what it holds | may include |
| --- | --- | --- | --- |
| 2 | `top/` | the top | everything below |
| 1 | `mid/` | the middle | low (and see exception 1) |
| 0 | `low/` | plain C++, no engine | nothing of the game |

## Arrows upward
1. `mid/` → `top/` (`back.cpp` reaches up,
   as does `also.cpp`).
)";

// One small tree and the findings it must give; the README is the same for all cases.
struct Case {
    const char* what;
    std::map<std::string, std::string> files;
    std::vector<std::string> expected;  // a piece of each finding; none: no finding
};

}  // namespace

// Runs the check on the real source tree, so a forbidden include, or a README row or exception
// that no longer fits, fails here with every finding listed.
TEST(GameLayers, EveryIncludeOfGameKeepsToTheLayerTableOfItsReadme) {
    const auto findings = LayerFindings(fs::path(INKWORM_SOURCE_DIR) / "game");
    EXPECT_TRUE(findings.empty()) << Joined(findings);
}

// The number of findings is compared too, so each tree must be in order apart from what it shows.
// That is why the cases carry empty files, which keep a folder from being reported as without
// code, and both back.cpp and also.cpp, which keep the exception from being stale.
TEST_F(LayerTree, EachBreachOfTheTableIsFoundAndEachKeptRuleIsNot) {
    const std::string back = "#include \"game/top/t.hpp\"\n";
    const std::vector<Case> cases = {
        {"downward includes, the engine where allowed, and both excused files",
         {{"top/t.cpp", "#include \"game/mid/m.hpp\"\n#include \"game/low/l.hpp\"\n"},
          {"mid/m.hpp", "#include \"game/low/l.hpp\"\n#include \"engine/core/engine.hpp\"\n"},
          {"mid/back.cpp", back},
          {"mid/sub/also.cpp", back},
          {"low/l.hpp", "#include <vector>\n"}},
         {}},
        {"an upward include not written down",
         {{"top/t.cpp", ""},
          {"mid/back.cpp", back},
          {"mid/also.cpp", back},
          {"low/l.cpp", "#include <map>\n  #  include \"game/mid/m.hpp\"\n"}},
         {"game/low/l.cpp:2 includes game/mid/m.hpp: low/ may not include mid/"}},
        {"an excused arrow taken by a header or by a file the README does not name",
         {{"top/t.cpp", ""},
          {"mid/back.cpp", back},
          {"mid/also.cpp", back},
          {"mid/back.hpp", back},
          {"mid/other.cpp", back},
          {"low/l.cpp", ""}},
         {"game/mid/back.hpp:1", "game/mid/other.cpp:1"}},
        {"the engine where the row says none, and app/ anywhere",
         {{"top/t.cpp", "#include \"app/game/main.hpp\"\n"},
          {"mid/back.cpp", back},
          {"mid/also.cpp", back},
          {"low/l.cpp", "#include \"engine/core/engine.hpp\"\n"}},
         {"low/ is written to need no engine", "nothing in game/ includes app/"}},
        {"a folder missing from the table, a row without a folder, a stale exception",
         {{"top/t.cpp", ""}, {"mid/back.cpp", back}, {"extra/e.cpp", ""}},
         {"also.cpp for including top/ from mid/", "lists low/, which holds no code",
          "game/extra/ holds code but has no row"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this, files of the previous case would stay and add findings or hide missing
        // ones.
        fs::remove_all(root_);
        Write("README.md", kReadme);
        for (const auto& [path, text] : c.files) Write(path, text);
        const auto findings = LayerFindings(root_);
        // Catches surplus findings, which the search for expected pieces alone would let pass.
        ASSERT_EQ(findings.size(), c.expected.size()) << Joined(findings);
        for (const std::string& piece : c.expected) {
            bool seen = false;
            // Looks through all findings because directory iteration has no fixed order, so their
            // positions cannot be relied on.
            for (const auto& f : findings) seen = seen || f.find(piece) != std::string::npos;
            EXPECT_TRUE(seen) << "no finding with \"" << piece << "\" in:\n" << Joined(findings);
        }
    }
}

// Shows that the excuse comes from the README text alone: the same include in back.cpp that passes
// above is a breach once the item is gone.
TEST_F(LayerTree, ARemovedExceptionIsNoLongerExcused) {
    std::string readme = kReadme;
    // Cuts from the list item to the end. The table's row for mid has a bar after its 1, not a
    // point, so the search does not stop there.
    readme = readme.substr(0, readme.find("1. `mid/`"));
    Write("README.md", readme);
    // Empty files are enough for top and low to count as holding code, which leaves the include in
    // back.cpp as the single finding.
    Write("top/t.cpp", "");
    Write("low/l.cpp", "");
    Write("mid/back.cpp", "#include \"game/top/t.hpp\"\n");
    const auto findings = LayerFindings(root_);
    ASSERT_EQ(findings.size(), 1u) << Joined(findings);
    EXPECT_NE(findings[0].find("game/mid/back.cpp:1"), std::string::npos) << findings[0];
}
