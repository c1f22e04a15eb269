// game_window_test.cpp: the game as a player meets it in a real window: every board cell in
// its colour where the camera puts it, the head's eyes along the head's top, the tutorial panel on
// level 1, a drag through the window's own mouse that wins level 1 with the win sound, and the
// menu's sound switch, heard and then silenced, through OpenAL Soft's wave writer.
#include <gtest/gtest.h>

#include "engine/core/find.hpp"
#include "engine/render/camera.hpp"
#include "engine/services/localization.hpp"
#include "engine/services/preferences.hpp"
#include "engine/ui/focus.hpp"
#include "engine/ui/rect_box.hpp"
#include "engine/ui/widgets.hpp"
#include "game/art/art.hpp"
#include "game/art/sounds.hpp"
#include "game/art/ui_art.hpp"
#include "game/audio/audio_controller.hpp"
#include "game/board/grid.hpp"
#include "game/board/grid_cell.hpp"
#include "game/data/player_data.hpp"
#include "game/flow/game_controller.hpp"
#include "game/snake/input_controller.hpp"
#include "game/snake/snake.hpp"
#include "game/snake/snake_cells.hpp"
#include "game/ui/dialog.hpp"
#include "game/ui/dialogs.hpp"
#include "game/ui/play_screen.hpp"
#include "game/ui/pop_up_text.hpp"
#include "tests/game_desktop/game_window_fixture.hpp"

namespace game_window {
namespace {

using inkworm::GameController;
using inkworm::PlayerData;

inkworm::Grid& TheGrid() {
    return *GameController::Instance->grid;
}

glm::vec2 HeadSquare() {
    return TheGrid().snakeHead->GridCoordinates();
}

// The colour number 1..6 whose art colour lies in the direction `pixel` departs from the
// background: an empty cell is its colour mixed into the background, so the direction tells
// the colour at any brightness. `share` gets how far along the way the pixel is.
int ColourOf(glm::vec3 pixel, float* share = nullptr) {
    const glm::vec3 bg(inkworm::kBackgroundColor);
    const glm::vec3 d = pixel - bg;
    int best = 0;
    float bestCos = -2;
    for (int c = 1; c <= 6; ++c) {
        const glm::vec3 to = glm::vec3(inkworm::ArtColor(c)) - bg;
        const float cos = glm::dot(d, to) / (glm::length(d) * glm::length(to) + 1e-6f);
        if (cos > bestCos) {
            bestCos = cos;
            best = c;
            if (share) *share = glm::dot(d, to) / glm::dot(to, to);
        }
    }
    return best;
}

bool White(glm::vec3 p) {
    return p.r > 0.85f && p.g > 0.85f && p.b > 0.85f;
}

bool Near(glm::vec3 p, glm::vec4 want, float tolerance = 0.06f) {
    return glm::length(p - glm::vec3(want)) < tolerance;
}

void Save(const engine::Image& img, const std::string& name) {
    engine::WritePng(std::string(INKWORM_TEST_OUTPUT_DIR) + "/" + name, img);
}

// The menu dialog, found while it is hidden too.
inkworm::MenuDialog* TheMenu() {
    for (inkworm::Dialog* d : inkworm::Dialog::dialogs)
        if (auto* menu = dynamic_cast<inkworm::MenuDialog*>(d)) return menu;
    return nullptr;
}

// A point inside the named UI object's frame, `inset` pixels in from its left edge, halfway up.
glm::vec2 LeftInside(const std::string& name, float inset = 12) {
    engine::SceneObject* o = engine::FindObject(name);
    if (!o) return {-1, -1};
    const engine::UiFrame& f = o->GetComponent<engine::RectBox>()->frame();
    glm::vec2 lo = glm::min(f.Min(), f.Max()), hi = glm::max(f.Min(), f.Max());
    return {lo.x + inset, (lo.y + hi.y) / 2};
}

TEST_F(GameWindow, BoardCellsHeadAndTutorialShowWhereTheGamePutsThem) {
    for (int level : {1, 2}) {
        SCOPED_TRACE("level " + std::to_string(level));
        services_test::TempFolder folder;
        if (!Boot(level, false, folder))
            GTEST_SKIP() << "no display with OpenGL: run under xvfb-run";
        // Before the tutorial's hand comes in at half a second, with no fade left over the board.
        Run(0.3);
        EXPECT_EQ(engine::FindObject("Fader"), nullptr);
        engine::Image img = Shot();
        Save(img, "level_" + std::to_string(level) + ".png");

        int cells = 0;
        inkworm::Grid& grid = TheGrid();
        for (int x = 0; x < grid.Width(); ++x) {
            for (int y = 0; y < grid.Height(); ++y) {
                inkworm::GridCell* cell = grid.CellAt(x, y);
                if (!cell || dynamic_cast<inkworm::SnakeCells*>(cell)) continue;
                ++cells;
                // Near the four corners, clear of the mark in the middle and the walls at the
                // edges: every one reads as the cell's colour, dimmed as an empty cell is.
                for (glm::vec2 corner : {glm::vec2(-0.3f, -0.3f), glm::vec2(0.3f, -0.3f),
                                         glm::vec2(-0.3f, 0.3f), glm::vec2(0.3f, 0.3f)}) {
                    float share = 0;
                    glm::vec3 p = PixelAt(img, ScreenOf(glm::vec2(x, y) + corner));
                    EXPECT_EQ(ColourOf(p, &share), cell->typeNumber)
                        << "cell " << x << "," << y << " corner " << corner.x << "," << corner.y;
                    EXPECT_GT(share, 0.15f) << "cell " << x << "," << y;
                    EXPECT_LT(share, 0.7f) << "cell " << x << "," << y << " looks painted";
                }
            }
        }
        EXPECT_GE(cells, 2);

        // The eyes' whites sit along the top of the head square, left and right (a little left
        // of each pupil), and on no other segment.
        const glm::vec2 head = HeadSquare();
        const auto eyeWhite = [](float side) { return glm::vec2(side * 0.18f - 0.045f, 0.215f); };
        for (float side : {-1.0f, 1.0f})
            EXPECT_TRUE(White(PixelAt(img, ScreenOf(head + eyeWhite(side)))))
                << "no eye at " << head.x << "," << head.y << " side " << side;
        int bodies = 0;
        for (inkworm::SnakeCells* segment : grid.snakeHead->snakeBodyPartList) {
            if (segment->isSnakeHead || segment->isSnakeTail) continue;
            ++bodies;
            const glm::vec2 at = segment->GridCoordinates();
            for (float side : {-1.0f, 1.0f})
                EXPECT_FALSE(White(PixelAt(img, ScreenOf(at + eyeWhite(side)))))
                    << "eyes on the segment at " << at.x << "," << at.y;
            EXPECT_EQ(ColourOf(PixelAt(img, ScreenOf(at + glm::vec2(-0.28f, -0.28f)))),
                      segment->typeNumber);
        }
        EXPECT_EQ(bodies > 0, level == 2);

        // On a fresh save the lesson panel replaces the level header on level 1 (painting) and
        // level 2 (the colours).
        Run(0.7);
        img = Shot();
        Save(img, "tutorial_" + std::to_string(level) + ".png");
        auto* screen = engine::FindObjectOfType<inkworm::PlayScreen>();
        ASSERT_NE(screen, nullptr);
        EXPECT_TRUE(screen->tutorialText->activeSelf());
        EXPECT_FALSE(screen->mHeader->activeSelf());
        EXPECT_TRUE(Near(PixelAt(img, LeftInside("TutorialText")), inkworm::kUiPanel));
    }
}

TEST_F(GameWindow, DraggingTheHeadThroughTheWindowWinsLevelOneWithTheWinSound) {
    services_test::TempFolder folder;
    if (!Boot(1, true, folder)) GTEST_SKIP() << "no display with OpenGL: run under xvfb-run";
    Run(1);
    // A reference, not an address: the next controller may be made where this one stood.
    const engine::Ref<GameController> first = GameController::Instance;
    // Level 1's solution: the head from (0,0) right to (1,0), then up to (1,1).
    const glm::vec2 path[] = {{0, 0}, {1, 0}, {1, 1}};
    MouseTo(ScreenOf(path[0]));
    MouseDown();
    for (int leg = 0; leg < 2; ++leg)
        for (int step = 1; step <= 8; ++step)
            MouseTo(ScreenOf(glm::mix(path[leg], path[leg + 1], step / 8.0f)));
    MouseUp();
    ASSERT_TRUE(RunUntil([] { return PlayerData::LevelNumber() == 2; }, 1))
        << "no win; the head stands at " << HeadSquare().x << "," << HeadSquare().y;
    // Game time here runs as fast as the frames go, far ahead of the sound device; the win
    // sound must play out before the reload takes its source away.
    ASSERT_TRUE(WaitForSilence()) << "a sound still plays after a minute";

    // After the fade the play scene comes back on level 2.
    EXPECT_TRUE(RunUntil(
        [first] {
            auto* screen = engine::FindObjectOfType<inkworm::PlayScreen>();
            return GameController::Instance.get() != first.get() && screen &&
                   screen->mLevel->text == "2";
        },
        5));
    EXPECT_EQ(TheGrid().snakeHead->snakeBodyPartList.size() > 2, true);

    const engine::AudioClip magic = inkworm::SynthesizeSound("Magic");
    const engine::AudioClip click = inkworm::SynthesizeSound("Click1");
    // On a busy machine the mixer runs behind the game: the win sound is in the recording once
    // the mixer has played it out.
    ASSERT_TRUE(WaitForSilence()) << "a sound still plays after a minute";
    Shut();
    Recording rec = ReadWave(INKWORM_WAVE_FILE);
    if (rec.samples.empty()) GTEST_SKIP() << "OpenAL could not open its wave writer";
    ASSERT_EQ(rec.sampleRate, inkworm::kSoundSampleRate);
    EXPECT_GT(Peak(rec), 0.05f);
    // The drag's grab and steps sound before it; the win sound is found among them.
    const float asMagic = FindClip(rec, magic.samples), asClick = FindClip(rec, click.samples);
    EXPECT_GT(asMagic, 0.9f);
    EXPECT_LT(asClick, 0.5f);
}

TEST_F(GameWindow, MenuClickIsHeardItsSoundSwitchSilencesTheGameAndStaysStored) {
    services_test::TempFolder folder;
    if (!Boot(2, true, folder)) GTEST_SKIP() << "no display with OpenGL: run under xvfb-run";
    Run(0.5);
    auto* menu = TheMenu();
    ASSERT_NE(menu, nullptr);
    engine::Image before = Shot();

    ASSERT_TRUE(WaitForSilence());
    const double clickedAt = MixedSeconds();
    ASSERT_GE(clickedAt, 0) << "the sound device keeps no clock";
    ClickAt(UiCentre("Menu"));
    ASSERT_TRUE(RunUntil([menu] { return menu->isOpened; }, 1)) << "the menu button did nothing";
    Run(0.6);  // slid in
    engine::Image open = Shot();
    Save(open, "menu.png");
    EXPECT_TRUE(Near(PixelAt(open, LeftInside("Panel")), inkworm::kUiPanel));
    // The dim darkens the board around the panel.
    const glm::vec2 corner{8, 8};
    EXPECT_LT(glm::length(PixelAt(open, corner)),
              0.7f * glm::length(PixelAt(before, corner)) + 1e-3f);
    EXPECT_FALSE(menu->soundsOnOffIcon->gameObject().activeSelf());

    // The menu's click has played out before the switch, so whatever sounds after it is the
    // switch's doing.
    ASSERT_TRUE(WaitForSilence());
    const double switchedAt = MixedSeconds();
    ClickAt(UiCentre("Menu_Sound"));
    Run(0.2);
    EXPECT_FALSE(PlayerData::IsMusicOn());
    ASSERT_TRUE(menu->soundsOnOffIcon->gameObject().activeSelf());
    float db = 0;
    auto* audio = engine::FindObjectOfType<inkworm::AudioController>();
    ASSERT_NE(audio, nullptr);
    ASSERT_TRUE(audio->mainMixer->GetFloat("soundsVol", db));
    EXPECT_EQ(db, -80);
    // The off slash shows in its warning colour over the sound icon.
    engine::Image off = Shot();
    Save(off, "menu_sound_off.png");
    const engine::UiFrame& slash =
        menu->soundsOnOffIcon->gameObject().GetComponent<engine::RectBox>()->frame();
    int slashPixels = 0;
    for (float x = slash.Min().x; x < slash.Max().x; x += 1)
        for (float y = slash.Min().y; y < slash.Max().y; y += 1)
            slashPixels += Near(PixelAt(off, {x, y}), inkworm::kUiDanger, 0.12f);
    EXPECT_GT(slashPixels, 20);

    ClickAt(UiCentre("Menu_Close"));
    EXPECT_TRUE(RunUntil([menu] { return !menu->isOpened; }, 1));
    Run(0.3);
    // Silenced clicks still play out: once they have, a click that was heard would be recorded.
    ASSERT_TRUE(WaitForSilence());
    Shut();

    const engine::AudioClip click = inkworm::SynthesizeSound("Click1");
    Recording rec = ReadWave(INKWORM_WAVE_FILE);
    if (rec.samples.empty()) GTEST_SKIP() << "OpenAL could not open its wave writer";
    const auto sample = [&](double t) { return static_cast<size_t>(t * rec.sampleRate); };
    EXPECT_EQ(Peak(rec, 0, sample(clickedAt)), 0) << "sound before any click";
    EXPECT_GT(Peak(rec, sample(clickedAt), sample(switchedAt)), 0.05f);
    EXPECT_GT(MatchClip(rec, click.samples, sample(clickedAt)), 0.9f);
    // The switch's own click and the close button's are silenced.
    EXPECT_EQ(Peak(rec, sample(switchedAt)), 0);

    // A new run on the same save starts muted: the menu's click is not heard.
    ASSERT_TRUE(Boot(2, true, folder));
    EXPECT_FALSE(PlayerData::IsMusicOn());
    Run(0.5);
    menu = TheMenu();
    ClickAt(UiCentre("Menu"));
    ASSERT_TRUE(RunUntil([menu] { return menu->isOpened; }, 1));
    EXPECT_TRUE(menu->soundsOnOffIcon->gameObject().activeSelf());
    Run(0.3);
    ASSERT_TRUE(WaitForSilence());
    Shut();
    rec = ReadWave(INKWORM_WAVE_FILE);
    ASSERT_FALSE(rec.samples.empty());
    EXPECT_EQ(Peak(rec), 0);
}

// Narrowed and then widened through the X server, the window shows the whole board each
// time: every cell's colour at all four of its corners, inside the window.
TEST_F(GameWindow, ResizingTheWindowRefitsTheWholeBoard) {
    services_test::TempFolder folder;
    resizable_ = true;
    // Level 40's board is seven squares wide.
    if (!Boot(40, false, folder)) GTEST_SKIP() << "no display with OpenGL: run under xvfb-run";
    for (glm::ivec2 size : {glm::ivec2(300, 900), glm::ivec2(900, 400)}) {
        SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
        ASSERT_TRUE(ResizeTo(size));
        const engine::Image img = Shot();
        Save(img, "resized_" + std::to_string(size.x) + ".png");
        ASSERT_EQ(img.width, size.x);
        inkworm::Grid& grid = TheGrid();
        int cells = 0;
        for (int x = 0; x < grid.Width(); ++x) {
            for (int y = 0; y < grid.Height(); ++y) {
                inkworm::GridCell* cell = grid.CellAt(x, y);
                if (!cell || dynamic_cast<inkworm::SnakeCells*>(cell)) continue;
                ++cells;
                for (glm::vec2 corner : {glm::vec2(-0.3f, -0.3f), glm::vec2(0.3f, 0.3f)}) {
                    const glm::vec2 at = ScreenOf(glm::vec2(x, y) + corner);
                    EXPECT_TRUE(at.x >= 0 && at.y >= 0 && at.x < size.x && at.y < size.y)
                        << "cell " << x << "," << y << " is off the window";
                    EXPECT_EQ(ColourOf(PixelAt(img, at)), cell->typeNumber)
                        << "cell " << x << "," << y;
                }
            }
        }
        EXPECT_GT(cells, 4);
        for (inkworm::SnakeCells* segment : grid.snakeHead->snakeBodyPartList) {
            const glm::vec2 at = ScreenOf(segment->GridCoordinates());
            EXPECT_TRUE(at.x >= 0 && at.y >= 0 && at.x < size.x && at.y < size.y)
                << "a segment is off the window";
        }
    }
}

// The button held on the head a little way along while the window is resized: the drag ends
// there as a release does (the head settles back), and the button, still down, moves nothing
// in the new layout.
TEST_F(GameWindow, ResizingTheWindowMidDragEndsTheDragAsARelease) {
    services_test::TempFolder folder;
    resizable_ = true;
    if (!Boot(1, false, folder)) GTEST_SKIP() << "no display with OpenGL: run under xvfb-run";
    Run(0.6);
    auto* input = engine::FindObjectOfType<inkworm::InputController>();
    ASSERT_NE(input, nullptr);
    MouseTo(ScreenOf({0, 0}));
    MouseDown();
    ASSERT_NE(input->draggedFigure.get(), nullptr) << "the press did not take the head";
    for (int step = 1; step <= 3; ++step) MouseTo(ScreenOf({0.1f * step, 0}));
    ASSERT_NE(input->draggedFigure.get(), nullptr);
    ASSERT_TRUE(ResizeTo({480, 640}));
    EXPECT_EQ(input->draggedFigure.get(), nullptr) << "the drag went on in the new layout";
    Run(0.5);
    EXPECT_NEAR(HeadSquare().x, 0, 1e-3f);
    const glm::vec3 settled = TheGrid().snakeHead->gameObject().position();
    EXPECT_NEAR(settled.x, 0, 1e-3f);
    EXPECT_NEAR(settled.y, 0, 1e-3f);
    MouseUp();
    Run(0.5);
    EXPECT_EQ(TheGrid().snakeHead->gameObject().position(), settled);
    EXPECT_EQ(PlayerData::LevelNumber(), 1);
}

// The longest fail text on a 540-wide window: nothing of it is drawn in the side margins, and
// its white letters sit on their dark outline, whatever board colour is under them.
TEST_F(GameWindow, FloatingTextStaysInsideTheWindowWithAnOutline) {
    services_test::TempFolder folder;
    resizable_ = true;
    if (!Boot(40, false, folder)) GTEST_SKIP() << "no display with OpenGL: run under xvfb-run";
    ASSERT_TRUE(ResizeTo({540, 960}));
    for (const char* language : {"en", "de", "ru"}) {
        SCOPED_TRACE(language);
        engine::Localization::SetLanguage(language);
        const engine::Image before = Shot();
        const glm::vec3 at = engine::Camera::main()->gameObject().position();
        inkworm::PopUpText::instance->Show(GameController::NoFreeSpaceText(true), {at.x, at.y});
        Run(0.25);  // the pop's largest size
        const engine::Image img = Shot();
        Save(img, std::string("fail_text_") + language + ".png");
        int inMargins = 0, edges = 0, outlined = 0;
        for (int y = 0; y < img.height; ++y) {
            for (int x = 0; x < img.width; ++x) {
                // The text's pixels: white now, not before it showed (the eyes, the tail's ring).
                if (!White(PixelAt(img, {x + 0.5f, y + 0.5f})) ||
                    White(PixelAt(before, {x + 0.5f, y + 0.5f})))
                    continue;
                if (x < 0.04f * img.width || x > 0.96f * img.width) {
                    ++inMargins;
                    continue;
                }
                // The left edge of a letter's stroke: a dark rim lies within three pixels.
                if (White(PixelAt(img, {x - 0.5f, y + 0.5f}))) continue;
                ++edges;
                for (int d = 1; d <= 3; ++d) {
                    if (glm::length(PixelAt(img, {x - d + 0.5f, y + 0.5f})) < 0.3f) {
                        ++outlined;
                        break;
                    }
                }
            }
        }
        EXPECT_GT(edges, 200) << "no text";
        EXPECT_EQ(inMargins, 0);
        EXPECT_GT(outlined, 0.75f * static_cast<float>(edges));  // about a quarter without
        Run(2);
    }
    engine::Localization::SetLanguage("en");
}

}  // namespace
// The keyboard alone, through the X server: Tab and Enter open and close the menu, Left is
// refused at the board's edge, Right and W win level 1, and level 2 is what the save holds.
TEST_F(GameWindow, KeyPressesAloneWinLevelOneAndLevelTwoIsStored) {
    services_test::TempFolder folder;
    if (!Boot(1, false, folder)) GTEST_SKIP() << "no display with OpenGL: run under xvfb-run";
    Run(0.5);
    inkworm::MenuDialog* menu = engine::FindObjectOfType<inkworm::MenuDialog>(true);
    ASSERT_NE(menu, nullptr);
    PressKey("Tab", engine::Key::Tab);
    PressKey("Return", engine::Key::Enter);
    ASSERT_TRUE(RunUntil([menu] { return menu->isOpened; }, 1)) << "Tab, Enter: the menu";
    // The focus went into the menu, onto its first button in reading order: the close cross
    // at the top right.
    Run(0.1);
    const engine::UiFocus* focus = engine::FindObjectOfType<engine::UiFocus>();
    ASSERT_NE(focus, nullptr);
    ASSERT_NE(focus->focused(), nullptr);
    EXPECT_EQ(focus->focused()->gameObject().name(), "Menu_Close");
    PressKey("Return", engine::Key::Enter);
    ASSERT_TRUE(RunUntil([menu] { return !menu->isOpened; }, 2)) << "the menu closes";
    Run(0.6);

    PressKey("Left", engine::Key::Left);
    EXPECT_EQ(HeadSquare(), glm::vec2(0, 0));
    PressKey("Right", engine::Key::Right);
    EXPECT_EQ(HeadSquare(), glm::vec2(1, 0));
    PressKey("w", engine::Key::W);
    ASSERT_TRUE(RunUntil([] { return PlayerData::LevelNumber() == 2; }, 1))
        << "no win; the head stands at " << HeadSquare().x << "," << HeadSquare().y;
    Shut();
    engine::Preferences::Reload();  // what a new run finds on disk
    EXPECT_EQ(PlayerData::LevelNumber(), 2);
}

}  // namespace game_window
