// play_scene_layout_test.cpp: the real play scene laid out in every language on the narrowest
// phone (upright and turned), a tall phone with a notch and the desktop window: every floating
// message stays in the free room beside the board, clear of the cells and of the screen's
// buttons, at most two lines and readable; every text of the screens and the dialogs keeps at
// least 12 pixels (CSS pixels on the web) and fits its box; the turned menu uses its height.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/find.hpp"
#include "engine/render/camera.hpp"
#include "engine/services/localization.hpp"
#include "engine/ui/widgets.hpp"
#include "game/board/grid.hpp"
#include "game/data/player_data.hpp"
#include "game/flow/game_controller.hpp"
#include "game/flow/scene_controller.hpp"
#include "game/tutorial/tutorial_controller.hpp"
#include "game/ui/dialog.hpp"
#include "game/ui/dialogs.hpp"
#include "game/ui/play_screen.hpp"
#include "game/ui/pop_up_text.hpp"
#include "tests/flow/flow_fixture.hpp"

namespace {

using inkworm::Dialog;
using inkworm::GameController;
using inkworm::PlayerData;

struct Shape {
    const char* name;
    glm::ivec2 size;
    engine::ScreenInsets insets;
    // The screen's pixels are CSS pixels: the narrowest phones are 360 of them across.
};
const Shape kShapes[] = {
    {"phone 360x640", {360, 640}, {}},
    {"phone 640x360", {640, 360}, {}},
    {"notched phone 390x844", {390, 844}, {0, 0, 47, 34}},
    {"notched phone 844x390", {844, 390}, {47, 47, 0, 21}},
    {"desktop window 540x960", {540, 960}, {}},
};
constexpr float kLeastPixels = 12;

struct Case {
    std::string language;
    Shape shape;
};

std::string Name(const testing::TestParamInfo<Case>& info) {
    std::string name = info.param.language + "_" + info.param.shape.name;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

std::vector<Case> Cases() {
    std::vector<Case> cases;
    for (const char* language : {"en", "de", "ru"})
        for (const Shape& shape : kShapes) cases.push_back({language, shape});
    return cases;
}

struct Rect {
    glm::vec2 lo, hi;
    bool Overlaps(const Rect& o) const {
        return lo.x < o.hi.x - 0.5f && o.lo.x < hi.x - 0.5f && lo.y < o.hi.y - 0.5f &&
               o.lo.y < hi.y - 0.5f;
    }
};
std::ostream& operator<<(std::ostream& os, const Rect& r) {
    return os << "(" << r.lo.x << "," << r.lo.y << ")..(" << r.hi.x << "," << r.hi.y << ")";
}

Rect FrameRect(const engine::UiFrame& f) {
    return {glm::min(f.Min(), f.Max()), glm::max(f.Min(), f.Max())};
}

class Layout : public flow_test::FlowTest, public testing::WithParamInterface<Case> {
  protected:
    void SetUp() override {
        FlowTest::SetUp();
        h_.platform.SetScreenSize(GetParam().shape.size);
        h_.platform.SetSafeInsets(GetParam().shape.insets);
        engine::Localization::SetLanguage(GetParam().language);
    }
    void TearDown() override {
        engine::Localization::SetLanguage("en");
        FlowTest::TearDown();
    }
    void StartLevel(int level) {
        PlayerData::SetLevelNumber(level);
        inkworm::SceneController::LoadScene(inkworm::kPlaySceneName);
        h_.Step();
        h_.Step();
        ASSERT_NE(GameController::Instance.get(), nullptr);
        ASSERT_NE(GameController::Instance->grid, nullptr);
    }
    // The board's squares (the corridor's included), in screen pixels.
    Rect Board() const {
        const engine::Camera* cam = engine::Camera::main();
        const inkworm::Grid& grid = *GameController::Instance->grid;
        Rect r{glm::vec2(1e9f), glm::vec2(-1e9f)};
        for (float x : {-0.5f, grid.columns - 0.5f})
            for (float y : {-0.5f, grid.rows - 0.5f}) {
                const glm::vec2 p(cam->WorldToScreenPoint({x, y, 0}));
                r.lo = glm::min(r.lo, p);
                r.hi = glm::max(r.hi, p);
            }
        return r;
    }
    // Every button and text of the play screen.
    std::vector<std::pair<std::string, Rect>> Hud() const {
        std::vector<std::pair<std::string, Rect>> out;
        for (auto* screen : engine::FindObjectsOfType<inkworm::PlayScreen>())
            for (engine::SceneObject* o : screen->gameObject().children())
                if (o->activeInHierarchy())
                    if (auto* box = o->GetComponent<engine::RectBox>())
                        out.emplace_back(o->name(), FrameRect(box->frame()));
        return out;
    }
    // Each text's lines, size and place as drawn this frame, in screen pixels.
    struct Drawn {
        std::string text;
        int lines = 0;
        float pixels = 0;
        Rect rect;
    };
    std::vector<Drawn> WorldTexts() {
        std::vector<Drawn> out;
        const engine::Camera* cam = engine::Camera::main();
        const float perUnit =
            static_cast<float>(GetParam().shape.size.y) / (2 * cam->orthographicSize);
        for (const engine::DrawItem& item : h_.drawList().world) {
            // The outline's dark copies go under the white text.
            if (item.kind != engine::DrawItem::Kind::Text || item.color.r < 0.5f ||
                item.color.a <= 0.01f)
                continue;
            Drawn d;
            d.text = item.text;
            d.pixels = item.fontSize * perUnit;
            float widest = 0;
            std::stringstream lines(item.text);
            for (std::string line; std::getline(lines, line); ++d.lines)
                widest = std::max(widest, engine::EstimateTextWidth(line, item.fontSize));
            const glm::vec2 at(cam->WorldToScreenPoint({item.position.x, item.position.y, 0}));
            const glm::vec2 half(widest * perUnit / 2,
                                 d.lines * item.fontSize * engine::kUiLineHeight * perUnit / 2);
            d.rect = {at - half, at + half};
            out.push_back(d);
        }
        return out;
    }
};

// The win texts (with the level number in), the two failures and the clipboard note, shown as
// the game shows them, on the two small fixed boards and on generated ones of several shapes:
// through the whole animation no line covers a board square or a button of the play screen or
// leaves the screen, and upright none takes a third line; at rest it keeps 12 pixels, and the
// English ones take one line in the desktop window.
TEST_P(Layout, FloatingMessagesStayInTheFreeRoomBesideTheBoard) {
    const glm::vec2 screen(GetParam().shape.size);
    const engine::ScreenInsets in = GetParam().shape.insets;
    const Rect safe{{in.left, in.bottom}, {screen.x - in.right, screen.y - in.top}};
    for (int level : {1, 2, 5, 12, 40, 70}) {
        StartLevel(level);
        std::vector<std::string> texts = {GameController::NoFreeSpaceText(true),
                                          GameController::NoFreeSpaceText(false),
                                          engine::Localization::Get("progressShareCopied")};
        std::stringstream parts(engine::Localization::Get("gameScene_levelComplete"));
        for (std::string part; std::getline(parts, part, '_');)
            texts.push_back(GameController::FormatLevelCompleteText(part, level));
        const Rect board = Board();
        const auto hud = Hud();
        for (const std::string& text : texts) {
            SCOPED_TRACE("level " + std::to_string(level) + ": " + text);
            const glm::vec2 at(engine::Camera::main()->gameObject().position());
            inkworm::PopUpText::instance->Show(text, at);
            int seen = 0;
            for (int frame = 0; frame < 120; ++frame) {
                h_.Step();
                for (const Drawn& d : WorldTexts()) {
                    ++seen;
                    ASSERT_FALSE(d.rect.Overlaps(board))
                        << "frame " << frame << ": " << d.rect << " covers the board " << board;
                    for (const auto& [name, rect] : hud)
                        ASSERT_FALSE(d.rect.Overlaps(rect))
                            << "frame " << frame << ": " << d.rect << " covers " << name;
                    ASSERT_TRUE(d.rect.lo.x >= safe.lo.x && d.rect.lo.y >= safe.lo.y &&
                                d.rect.hi.x <= safe.hi.x && d.rect.hi.y <= safe.hi.y)
                        << "frame " << frame << ": " << d.rect << " leaves the screen";
                    // Beside a turned board the column is narrow; upright, the room is wide.
                    if (screen.y > screen.x) {
                        ASSERT_LE(d.lines, 2) << d.text;
                    }
                }
            }
            ASSERT_GT(seen, 0) << "the message never showed";
        }
        // Standing still, in full: readable, and on one line where a line of it fits.
        for (const std::string& text : texts) {
            SCOPED_TRACE("level " + std::to_string(level) + ": " + text);
            const glm::vec2 at(engine::Camera::main()->gameObject().position());
            inkworm::PopUpText::instance->Show(text, at);
            h_.Seconds(0.5);
            const auto drawn = WorldTexts();
            ASSERT_EQ(drawn.size(), 1u);
            EXPECT_GE(drawn[0].pixels, kLeastPixels);
            if (GetParam().shape.size == glm::ivec2(540, 960) && GetParam().language == "en") {
                EXPECT_EQ(drawn[0].lines, 1) << "the desktop window has room for one line";
            }
        }
    }
}

// Every text of the play screen and of each dialog (its messages written, the lesson panel
// shown with each lesson's words), as laid out on this screen: at least 12 pixels and inside
// its box.
TEST_P(Layout, EveryTextKeepsTwelvePixelsAndFitsItsBox) {
    StartLevel(1);
    PlayerData::SetAllPlayers(300);
    PlayerData::SetPlayersAhead(3);
    for (auto* screen : engine::FindObjectsOfType<inkworm::PlayScreen>())
        screen->tutorialText->SetActive(true);
    for (Dialog* dialog : std::vector<Dialog*>(Dialog::dialogs)) dialog->OpenDialog();
    h_.Seconds(0.6);
    for (auto* d : engine::FindObjectsOfType<inkworm::ProgressInfoDialog>()) d->WriteMessage();
    for (auto* d : engine::FindObjectsOfType<inkworm::RateUsDialog>()) d->WriteMessage();
    h_.Step();
    const auto holds = [](const engine::UiText& label) {
        const engine::UiFrame frame = label.GetComponent<engine::RectBox>()->frame();
        const glm::vec2 box = glm::abs(frame.size);
        const auto fit = label.Fit(box);
        const std::string where = label.gameObject().parent()->name() + "/" +
                                  label.gameObject().name() + ": \"" + label.text + "\"";
        EXPECT_GE(fit.fontSize * std::abs(frame.scale.y), kLeastPixels - 0.01f) << where;
        EXPECT_LE(static_cast<float>(fit.lines.size()) * fit.fontSize * engine::kUiLineHeight,
                  box.y + 0.5f)
            << where;
        for (const auto& line : fit.lines)
            EXPECT_LE(engine::EstimateTextWidth(line, fit.fontSize), box.x + 0.5f) << where;
    };
    int texts = 0;
    for (auto* label : engine::FindObjectsOfType<engine::UiText>()) {
        if (label->text.empty()) continue;
        ++texts;
        holds(*label);
    }
    EXPECT_GT(texts, 20);
    // Each lesson's words in the lesson panel.
    engine::UiText* lesson = inkworm::TutorialController::Instance->lessonText;
    ASSERT_NE(lesson, nullptr);
    for (auto l : {inkworm::TutorialController::Lesson::Painting,
                   inkworm::TutorialController::Lesson::Colours,
                   inkworm::TutorialController::Lesson::Tail}) {
        lesson->text = engine::Localization::Get(inkworm::TutorialController::Term(l));
        holds(*lesson);
    }
    Dialog::CloseAllDialogs();
}

// With and without a quit row (the desktop has one, a page none): the menu's panel, its slide
// done, stays inside the safe area; its title keeps clear of the switches and rows under it;
// and the panel ends a margin below the lowest of them, turned below each of its columns: no
// empty half.
TEST_P(Layout, TheMenuUsesItsPanelUprightAndTurned) {
    const glm::vec2 screen(GetParam().shape.size);
    const engine::ScreenInsets in = GetParam().shape.insets;
    for (bool canQuit : {false, true}) {
        SCOPED_TRACE(canQuit ? "with a quit row" : "without a quit row");
        engine::PlatformFacts facts;
        facts.canQuit = canQuit;
        h_.platform.SetFacts(facts);
        StartLevel(5);
        Dialog::OpenDialog("Menu");
        h_.Seconds(0.6);
        auto* menu = engine::FindObjectOfType<inkworm::MenuDialog>();
        ASSERT_NE(menu, nullptr);
        const engine::UiFrame frame = menu->mDialog->GetComponent<engine::RectBox>()->frame();
        const Rect panel = FrameRect(frame);
        const float unit = std::abs(frame.scale.y);
        EXPECT_TRUE(panel.lo.x >= in.left - 0.5f && panel.lo.y >= in.bottom - 0.5f &&
                    panel.hi.x <= screen.x - in.right + 0.5f &&
                    panel.hi.y <= screen.y - in.top + 0.5f)
            << "the menu leaves the safe area: " << panel;
        const Rect title =
            FrameRect(menu->mDialog->FindChild("Title")->GetComponent<engine::RectBox>()->frame());
        float top = -1e9f, rowsBottom = 1e9f, switchesBottom = 1e9f;
        for (auto* button : engine::FindObjectsOfType<engine::Button>()) {
            bool inMenu = false;
            for (engine::SceneObject* p = &button->gameObject(); p; p = p->parent())
                inMenu = inMenu || p == menu->mDialog;
            if (!inMenu || button->gameObject().name() == "Menu_Close") continue;
            const Rect r = FrameRect(button->GetComponent<engine::RectBox>()->frame());
            top = std::max(top, r.hi.y);
            const bool row = button->gameObject().parent()->name() == "Actions";
            float& bottom = row ? rowsBottom : switchesBottom;
            bottom = std::min(bottom, r.lo.y);
        }
        EXPECT_GE((title.lo.y - top) / unit, 39.5f) << "the title crowds the switches and rows";
        EXPECT_LE((std::min(rowsBottom, switchesBottom) - panel.lo.y) / unit, 120)
            << "the panel is empty below its rows";
        if (screen.x > screen.y) {
            EXPECT_LE((rowsBottom - panel.lo.y) / unit, 120) << "the rows' column ends early";
            EXPECT_LE((switchesBottom - panel.lo.y) / unit, 120)
                << "the switches' column ends early";
        }
        Dialog::CloseAllDialogs();
    }
}

INSTANTIATE_TEST_SUITE_P(LanguagesAndScreens, Layout, testing::ValuesIn(Cases()), Name);

}  // namespace
