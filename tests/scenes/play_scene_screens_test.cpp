// play_scene_screens_test.cpp: the play scene's screens built headless: buttons clicked through
// scripted pointers, the menu's switches, the progress and rate-us messages, the progress bar, the
// button names and texts that fit their boxes in every language, the menu panel's and the hint
// button's proportions.
#include <gtest/gtest.h>

#include "engine/core/find.hpp"
#include "engine/render/camera.hpp"
#include "engine/services/accessibility.hpp"
#include "engine/services/address_opener.hpp"
#include "engine/services/share.hpp"
#include "engine/services/wall_clock.hpp"
#include "engine/ui/widgets.hpp"
#include "game/board/grid.hpp"
#include "game/data/balance.hpp"
#include "game/data/player_data.hpp"
#include "game/data/rank_reporter.hpp"
#include "game/flow/game_controller.hpp"
#include "game/flow/initiate.hpp"
#include "game/scenes/play_scene.hpp"
#include "game/ui/dialogs.hpp"
#include "game/ui/play_screen.hpp"
#include "game/ui/pop_up_text.hpp"
#include "game/ui/rank_words.hpp"
#include "tests/ui/ui_fixture.hpp"

namespace ui_test {

void UiTest::Click(const std::string& name) {
    engine::SceneObject* o = engine::FindObject(name);
    ASSERT_NE(o, nullptr) << name;
    h_.Step();  // lays the screens out
    glm::vec2 p = o->GetComponent<engine::RectBox>()->frame().Center();
    h_.platform.Press(p);
    h_.Step();
    h_.platform.Release(p);
    h_.Step();
}

namespace {

using inkworm::ActionController;
using inkworm::Dialog;
using inkworm::PlayerData;

class Screens : public UiTest {
  protected:
    void Load() {
        h_.engine.LoadSceneNow("ScreensOnly");
        ActionController::Action_ButtonClick.Add(
            this, "log", [this](const std::string& n) { clicks_.push_back(n); });
    }
    template <class D>
    D* Find() {
        return engine::FindObjectOfType<D>(true);
    }
    std::vector<std::string> clicks_;
};

TEST_F(Screens, MenuButtonOpensTheMenuWithTheClickSoundName) {
    Load();
    Click("Menu");
    EXPECT_EQ(clicks_, (std::vector<std::string>{"Menu"}));
    ASSERT_EQ(Dialog::activeDialogs.size(), 1u);
    EXPECT_EQ(Dialog::activeDialogs[0]->mDialogName, "Menu");
    h_.Seconds(0.6);
    // The menu's dim now covers the header buttons.
    Click("ProgressInfo");
    EXPECT_EQ(Dialog::activeDialogs.size(), 1u);
    Click("Menu_Close");
    EXPECT_TRUE(Dialog::activeDialogs.empty());
}

TEST_F(Screens, MenuIconsFollowTheStoredSwitches) {
    PlayerData::SetIsMusicOn(false);
    Load();
    std::vector<bool> sounds;
    ActionController::ChangeSoundsState.Add(this, "log",
                                            [&sounds](bool on) { sounds.push_back(on); });
    auto* menu = Find<inkworm::MenuDialog>();
    ASSERT_NE(menu, nullptr);
    auto shown = [](engine::UiImage* icon) { return icon->gameObject().activeSelf(); };

    Dialog::OpenDialog("Menu");
    EXPECT_TRUE(shown(menu->soundsOnOffIcon));
    EXPECT_FALSE(shown(menu->vibroOnOffIcon));
    h_.Seconds(0.6);
    Click("Menu_Sound");
    EXPECT_TRUE(PlayerData::IsMusicOn());
    EXPECT_FALSE(shown(menu->soundsOnOffIcon));
    EXPECT_EQ(sounds, (std::vector<bool>{true}));

    Click("Menu_Vibration");
    EXPECT_FALSE(PlayerData::IsVibrationOn());
    EXPECT_TRUE(shown(menu->vibroOnOffIcon));
    Click("Menu_Vibration");
    EXPECT_TRUE(PlayerData::IsVibrationOn());
    EXPECT_FALSE(shown(menu->vibroOnOffIcon));
    EXPECT_EQ(sounds.size(), 1u);  // vibration raises nothing

    // A switch changed elsewhere shows at the next opening.
    menu->CloseDialog();
    PlayerData::SetIsVibrationOn(false);
    Dialog::OpenDialog("Menu");
    EXPECT_TRUE(shown(menu->vibroOnOffIcon));
}

// Quitting is offered only where the game can close itself; either way the panel ends as far
// below its last row as beside it, and a quit where the platform cannot close does nothing.
TEST_F(Screens, MenuOffersQuitOnlyWhereThePlatformCanQuitAndFitsItsRows) {
    for (bool canQuit : {false, true}) {  // a quit once asked for stays asked for
        SCOPED_TRACE(canQuit ? "can quit" : "cannot quit");
        engine::PlatformFacts facts;
        facts.canQuit = canQuit;
        h_.platform.SetFacts(facts);
        Load();
        Dialog::OpenDialog("Menu");
        h_.Seconds(0.6);  // the panel has slid into place
        EXPECT_EQ(engine::FindObject("Menu_Exit") != nullptr, canQuit);
        const engine::UiFrame panel =
            Find<inkworm::MenuDialog>()->mDialog->GetComponent<engine::RectBox>()->frame();
        const engine::UiFrame last = engine::FindObject(canQuit ? "Menu_Exit" : "Menu_Restart")
                                         ->GetComponent<engine::RectBox>()
                                         ->frame();
        const float side = last.Min().x - panel.Min().x;
        EXPECT_GT(side, 0);
        EXPECT_NEAR(last.Min().y - panel.Min().y, side, 1);
        Find<inkworm::MenuDialog>()->Exit();
        h_.Step();
        EXPECT_EQ(h_.engine.QuitRequested(), canQuit);
        EXPECT_EQ(h_.platform.quitCalled(), canQuit);
        Dialog::CloseAllDialogs();
    }
}

// The hint's caption reads like the other buttons' (it once got a sliver of its button and
// shrank to a smudge), and in developer builds it keeps clear of the debug button.
TEST_F(Screens, HintCaptionIsFullSizeAndClearOfTheDebugButton) {
    // The tallest phone shape: the canvas is then as narrow as it ever gets.
    h_.platform.SetScreenSize({540, 1400});
    PlayerData::SetLevelNumber(5);  // level 1 has no hint
    for (const std::string& language : engine::Localization::Languages()) {
        engine::Localization::SetLanguage(language);
        Load();
        inkworm::scene_parts::BuildDebug();
        h_.Step();
        engine::SceneObject* hint = engine::FindObject("Hint");
        ASSERT_NE(hint, nullptr);
        auto* caption = hint->FindChild("Caption")->GetComponent<engine::UiText>();
        // The menu's buttons are made the same way; the menu is closed, so it is reached
        // through its dialog.
        engine::SceneObject* restart =
            Find<inkworm::MenuDialog>()->mDialog->FindChild("Actions")->FindChild("Menu_Restart");
        auto* menuCaption = restart->FindChild("Caption")->GetComponent<engine::UiText>();
        const auto fit = caption->Fit(caption->GetComponent<engine::RectBox>()->frame().size);
        EXPECT_GE(fit.fontSize, 0.9f * menuCaption->fontSize) << language;
#ifdef INKWORM_DEBUG_BUILD
        const engine::UiFrame button = hint->GetComponent<engine::RectBox>()->frame();
        engine::SceneObject* debug = engine::FindObject("DebugOpenButton");
        ASSERT_NE(debug, nullptr);
        const engine::UiFrame dbg = debug->GetComponent<engine::RectBox>()->frame();
        EXPECT_GT(button.Min().x - dbg.Max().x, 20) << language;
#endif
    }
}

// Every rank state the dialog can meet, in each language: what the service said (with the age
// of old figures), or that the rank is not known yet and why. Whole percentages in the
// language's form; a tie is not ahead.
TEST_F(Screens, TheProgressMessageSaysWhatIsKnownAndNoMore) {
    using inkworm::RankExchange;
    using inkworm::RankFigures;
    struct Case {
        const char* language;
        RankFigures figures;
        RankExchange exchange;
        std::string expected;
    };
    const RankFigures none{1, 0, -1};
    const Case cases[] = {
        {"en", none, RankExchange::NoService,
         "Your rank is not known yet. This copy of the game has no rank service."},
        {"en", none, RankExchange::SharingOff,
         "Your rank is not known yet. Turn on \"Share progress for ranking\" in the menu to learn "
         "it."},
        {"en", none, RankExchange::Asking,
         "Your rank is not known yet. Asking the rank service..."},
        {"en", none, RankExchange::Unreachable,
         "Your rank is not known yet. The rank service cannot be reached right now."},
        {"en",
         {3, 9, 0},
         RankExchange::Answered,  // figures that cannot be: none known
         "Your rank is not known yet. Asking the rank service..."},
        // A lone player, and one level with the only other player: nobody is ahead.
        {"en",
         {1, 1, 0},
         RankExchange::Answered,
         "No player we know of is ahead of you. Keep it up!"},
        {"en",
         {2, 1, 30},
         RankExchange::Asking,
         "No player we know of is ahead of you. Keep it up!"},
        {"en",
         {200, 51, 0},
         RankExchange::Answered,
         "25% of all players are ahead of you. Players ahead of you: 50"},
        // One of 300 is a third of a percent: rounded up, a player ahead never reads 0%.
        {"en",
         {300, 2, 59},
         RankExchange::Answered,
         "1% of all players are ahead of you. Players ahead of you: 1"},
        {"en",
         {300, 3, 61},
         RankExchange::Unreachable,
         "1% of all players are ahead of you. Players ahead of you: 2 These figures are from 1 "
         "minute ago."},
        {"en",
         {10, 4, -1},
         RankExchange::Unreachable,
         "30% of all players are ahead of you. Players ahead of you: 3 These are the last figures "
         "we have."},
        {"de",
         {300, 3, 3 * 3600 + 5},
         RankExchange::Unreachable,
         "1\u00a0% aller Spieler liegen vor dir. Spieler vor dir: 2 Stand vor 3 Stunden."},
        {"de",
         {3, 2, 86400},
         RankExchange::Unreachable,
         "34\u00a0% aller Spieler liegen vor dir. Spieler vor dir: 1 Stand vor 1 Tag."},
        {"ru",
         {200, 51, 2 * 86400},
         RankExchange::Unreachable,
         "25\u00a0% всех игроков опережают вас. Игроков впереди вас: 50 Данные получены 2 дня "
         "назад."},
        {"ru",
         {4, 1, 21 * 60},
         RankExchange::Answered,
         "Насколько нам известно, никто вас не опережает. Так держать! Данные получены 21 минуту "
         "назад."},
        {"ru",
         {4, 1, 11 * 60},
         RankExchange::Answered,
         "Насколько нам известно, никто вас не опережает. Так держать! Данные получены 11 минут "
         "назад."},
        {"ru", none, RankExchange::SharingOff,
         "Ваш рейтинг пока неизвестен. Включите «Участвовать в рейтинге» в меню, чтобы его "
         "узнать."},
    };
    for (const Case& c : cases) {
        engine::Localization::SetLanguage(c.language);
        EXPECT_EQ(inkworm::rank_words::Message(c.figures, c.exchange), c.expected)
            << c.language << " " << c.figures.allPlayers << "/" << c.figures.playersAhead;
    }
    engine::Localization::SetLanguage("en");
}

// Opened again after its fade, or during it (the panel is still up and never becomes active
// anew), each dialog writes its message for the data of that moment.
TEST_F(Screens, MessageDialogsWriteTheirMessageEachTimeTheyOpen) {
    Load();
    auto* progress = Find<inkworm::ProgressInfoDialog>();
    Click("ProgressInfo");
    EXPECT_EQ(progress->info->text,
              "Your rank is not known yet. This copy of the game has no rank service.");
    for (double fade : {0.6, 0.2}) {
        progress->CloseDialog();
        h_.Seconds(fade);
        PlayerData::SetAllPlayers(200);
        PlayerData::SetPlayersAhead(fade > 0.5 ? 51 : 101);
        Click("ProgressInfo");
        EXPECT_EQ(progress->info->text,
                  std::string(fade > 0.5 ? "25" : "50") +
                      "% of all players are ahead of you. Players ahead of you: " +
                      (fade > 0.5 ? "50" : "100") + " These are the last figures we have.")
            << "reopened " << fade << " s after closing";
        h_.Seconds(0.6);
    }

    auto* rate = Find<inkworm::RateUsDialog>();
    const std::string all = engine::Localization::Get("rateUsInfo");
    rate->OpenDialog();
    h_.Seconds(0.6);
    rate->CloseDialog();
    h_.Seconds(0.2);
    ASSERT_TRUE(rate->gameObject().activeSelf()) << "still fading out";
    rate->info->text = "stale";
    rate->OpenDialog();
    EXPECT_NE(rate->info->text, "stale");
    EXPECT_NE(all.find(rate->info->text), std::string::npos) << rate->info->text;
}

TEST_F(Screens, LaterClosesTheRateDialogAndStoresNothing) {
    Load();
    auto* rate = Find<inkworm::RateUsDialog>();
    int later = 0;
    ActionController::RateUsDialogLaterClick.Add(this, "l", [&later] { ++later; });
    const bool before = PlayerData::NeedRateUs();

    rate->OpenDialog();
    const std::string all = engine::Localization::Get("rateUsInfo");
    EXPECT_FALSE(rate->info->text.empty());
    EXPECT_NE(all.find(rate->info->text), std::string::npos);
    EXPECT_EQ(rate->info->text.find(';'), std::string::npos);
    h_.Seconds(0.6);
    Click("RateUs_Later");
    EXPECT_EQ(later, 1);
    EXPECT_FALSE(rate->isOpened);
    EXPECT_EQ(PlayerData::NeedRateUs(), before);
}

// The dialogs open, bottom to top.
std::vector<std::string> Stack() {
    std::vector<std::string> names;
    for (const Dialog* d : Dialog::activeDialogs) names.push_back(d->mDialogName);
    return names;
}

using Names = std::vector<std::string>;

// The pause note over the menu: "Back" shows the menu, "Continue" returns to the level, the
// menu's own cross (above the note's panel) closes both, and a menu row below the panel opens
// its dialog in place of the note.
TEST_F(Screens, ThePauseNoteLeadsBackToTheMenuOrOnToTheLevel) {
    Load();
    const auto openBoth = [this] {
        h_.Seconds(0.6);
        Dialog::OpenDialog("Menu");
        Dialog::OpenDialog("BackToMenu");
        h_.Seconds(0.6);
        log_.clear();
    };
    openBoth();
    Click("BackToMenu_Back");
    EXPECT_EQ(Stack(), (Names{"Menu"}));
    Dialog::CloseAllDialogs();

    openBoth();
    Click("BackToMenu_Continue");
    EXPECT_EQ(Stack(), Names{});
    EXPECT_EQ(log_, (Names{"closed BackToMenu", "closed Menu", "all closed"}));

    openBoth();
    Click("Menu_Close");
    EXPECT_EQ(Stack(), Names{});
    EXPECT_EQ(log_, (Names{"closed Menu", "closed BackToMenu", "all closed"}));

    openBoth();
    Click("Menu_Restart");
    EXPECT_EQ(Stack(), (Names{"Menu", "RestartLevel"}));
}

TEST_F(Screens, HeaderShowsTheLoadedLevelAndLevelOneShowsTheTutorialText) {
    PlayerData::SetLevelNumber(2);
    Load();
    auto* screen = Find<inkworm::PlayScreen>();
    EXPECT_TRUE(screen->mHeader->activeSelf());
    EXPECT_FALSE(screen->tutorialText->activeSelf());
    ActionController::LoadLevel.Raise(2);
    EXPECT_EQ(screen->mLevel->text, "2");

    PlayerData::SetLevelNumber(1);
    h_.engine.LoadSceneNow("ScreensOnly");
    screen = Find<inkworm::PlayScreen>();
    EXPECT_FALSE(screen->mHeader->activeSelf());
    EXPECT_TRUE(screen->tutorialText->activeSelf());
}

TEST_F(Screens, RestartButtonRaisesRestartWithTheStoredLevel) {
    PlayerData::SetLevelNumber(5);
    Load();
    std::vector<int> restarts;
    ActionController::RestartLevel.Add(this, "log", [&restarts](int n) { restarts.push_back(n); });
    Click("Restart");
    EXPECT_EQ(restarts, (std::vector<int>{5}));
    EXPECT_EQ(clicks_, (std::vector<std::string>{"Restart"}));
}

// The back key (the phone's back, Escape on a keyboard) on every platform, and the pad's B: on
// the bare board back opens the menu with the pause note on top; with dialogs open each press
// closes the one on top, and B on the bare board does nothing.
TEST_F(Screens, BackAndPadBCloseTheDialogOnTopOneAtATime) {
    for (const bool android : {false, true}) {
        engine::PlatformFacts facts;
        facts.isAndroid = facts.isMobile = android;
        h_.platform.SetFacts(facts);
        Load();
        const auto tap = [this](engine::Key key) {
            h_.platform.KeyPress(key);
            h_.Step();
            h_.platform.KeyRelease(key);
            h_.Step();
        };
        struct Press {
            engine::Key key;
            Names after;
        };
        const std::vector<Press> presses = {
            {engine::Key::PadB, {}},
            {engine::Key::Back, {"Menu", "BackToMenu"}},
            {engine::Key::Back, {"Menu"}},
            {engine::Key::Back, {}},
            {engine::Key::Back, {"Menu", "BackToMenu"}},
            {engine::Key::PadB, {"Menu"}},
            {engine::Key::PadB, {}},
        };
        for (std::size_t i = 0; i < presses.size(); ++i) {
            tap(presses[i].key);
            EXPECT_EQ(Stack(), presses[i].after) << "press " << i << (android ? " on Android" : "");
            h_.Seconds(0.6);  // the closing fade
        }
        // Above the menu another dialog is closed first, as its cross would close it.
        Click("Menu");
        Click("Menu_Tutorial");
        tap(engine::Key::Back);
        EXPECT_EQ(Stack(), (Names{"Menu"}));
        EXPECT_EQ(clicks_.back(), "Tutorial_Close");
        Dialog::CloseAllDialogs();
        h_.Seconds(0.6);
    }
}

TEST_F(Screens, EveryTextFitsItsBoxInEveryLanguage) {
    for (const std::string& language : engine::Localization::Languages()) {
        for (glm::ivec2 screen : {glm::ivec2(540, 960), glm::ivec2(960, 540)}) {
            h_.platform.SetScreenSize(screen);
            engine::Localization::SetLanguage(language);
            h_.engine.LoadSceneNow("ScreensOnly");
            for (auto* dialog : Dialog::dialogs) dialog->gameObject().SetActive(true);
            inkworm::PlayerData::SetAllPlayers(300);
            inkworm::PlayerData::SetPlayersAhead(3);
            for (auto* screen : engine::FindObjectsOfType<inkworm::PlayScreen>())
                screen->tutorialText->SetActive(true);
            for (auto* d : engine::FindObjectsOfType<inkworm::ProgressInfoDialog>())
                d->WriteMessage();
            for (auto* d : engine::FindObjectsOfType<inkworm::RateUsDialog>()) d->WriteMessage();
            h_.Step();
            for (auto* label : engine::FindObjectsOfType<engine::UiText>()) {
                glm::vec2 box = label->GetComponent<engine::RectBox>()->frame().size;
                auto fit = label->Fit(box);
                std::string where = language + ": \"" + label->text + "\"";
                EXPECT_GT(fit.fontSize, label->minFontSize) << where;
                EXPECT_LE(
                    static_cast<float>(fit.lines.size()) * fit.fontSize * engine::kUiLineHeight,
                    box.y)
                    << where;
                for (const auto& line : fit.lines)
                    EXPECT_LE(engine::EstimateTextWidth(line, fit.fontSize), box.x) << where;
            }
        }
    }
}

// On every phone shape, upright and turned, with and without a notch's insets: each button of
// the play screen and of every dialog is at least 44 pixels (CSS pixels on the web) both ways
// and inside the safe area; the play screen's buttons stay off the board, and turned, the
// board takes the height between the side columns.
TEST_F(UiTest, ButtonsAreThumbSizedInsideTheSafeAreaAndOffTheBoardOnEveryPhoneShape) {
    inkworm::RegisterGame();
    PlayerData::SetLevelNumber(40);
    struct Shape {
        glm::ivec2 size;
        engine::ScreenInsets insets;
    };
    const Shape shapes[] = {
        {{360, 640}, {}}, {{390, 844}, {0, 0, 47, 34}},  {{412, 915}, {}},
        {{640, 360}, {}}, {{844, 390}, {47, 47, 0, 21}}, {{915, 412}, {}},
    };
    for (const Shape& shape : shapes) {
        const glm::vec2 screen(shape.size);
        const engine::ScreenInsets& in = shape.insets;
        SCOPED_TRACE(std::to_string(shape.size.x) + "x" + std::to_string(shape.size.y) +
                     (in.left + in.top > 0 ? " with insets" : ""));
        h_.platform.SetScreenSize(shape.size);
        h_.platform.SetSafeInsets(in);
        h_.engine.LoadSceneNow("PlayScene");
        h_.Frames(2);
        const glm::vec2 safeLo(in.left, in.bottom), safeHi(screen.x - in.right, screen.y - in.top);
        const auto inside = [&](const engine::UiFrame& f, const std::string& what) {
            const glm::vec2 lo = glm::min(f.Min(), f.Max()), hi = glm::max(f.Min(), f.Max());
            EXPECT_GE(hi.x - lo.x, 44) << what;
            EXPECT_GE(hi.y - lo.y, 44) << what;
            EXPECT_TRUE(lo.x >= safeLo.x - 0.5f && lo.y >= safeLo.y - 0.5f &&
                        hi.x <= safeHi.x + 0.5f && hi.y <= safeHi.y + 0.5f)
                << what << " leaves the safe area: " << lo.x << "," << lo.y << " .. " << hi.x << ","
                << hi.y;
        };
        // The board with its corridor, in screen pixels.
        const engine::Camera* cam = engine::Camera::main();
        const inkworm::Grid& grid = *inkworm::GameController::Instance->grid;
        glm::vec2 boardLo(1e9f), boardHi(-1e9f);
        for (float x : {-0.5f, grid.columns - 0.5f})
            for (float y : {-0.5f, grid.rows - 0.5f}) {
                const glm::vec2 p(cam->WorldToScreenPoint({x, y, 0}));
                boardLo = glm::min(boardLo, p);
                boardHi = glm::max(boardHi, p);
            }
        for (const char* name : {"Menu", "Restart", "ProgressInfo", "Hint"}) {
            const engine::UiFrame f = engine::FindObjectOfType<inkworm::PlayScreen>()
                                          ->gameObject()
                                          .FindChild(name)
                                          ->GetComponent<engine::RectBox>()
                                          ->frame();
            inside(f, name);
            const glm::vec2 lo = glm::min(f.Min(), f.Max()), hi = glm::max(f.Min(), f.Max());
            EXPECT_TRUE(hi.x <= boardLo.x || lo.x >= boardHi.x || hi.y <= boardLo.y ||
                        lo.y >= boardHi.y)
                << name << " covers the board";
        }
        if (screen.x > screen.y) {
            EXPECT_GT(boardHi.y - boardLo.y, 0.8f * (safeHi.y - safeLo.y))
                << "the board does not take the height";
        }
        for (Dialog* dialog : std::vector<Dialog*>(Dialog::dialogs)) {
            dialog->OpenDialog();
            h_.Seconds(0.6);  // slid in
            int buttons = 0;
            for (auto* button : engine::FindObjectsOfType<engine::Button>()) {
                engine::SceneObject& o = button->gameObject();
                bool inDialog = false;
                for (engine::SceneObject* p = &o; p; p = p->parent())
                    inDialog = inDialog || p == &dialog->gameObject();
                if (!inDialog) continue;
                ++buttons;
                inside(o.GetComponent<engine::RectBox>()->frame(), o.name());
            }
            EXPECT_GT(buttons, 0) << dialog->mDialogName;
            Dialog::CloseAllDialogs();
            h_.Seconds(0.6);
        }
    }
}

TEST(ProgressBar, ClampsTheFillToTheBar) {
    engine::HeadlessEngine h;
    auto& o = engine::SceneObject::Create("Bar");
    auto& fill = o.AddComponent<engine::RectBox>();
    fill.sizeDelta = {400, 30};
    inkworm::ProgressBar* bar = nullptr;
    {
        engine::BuildScope scope;
        bar = &o.AddComponent<inkworm::ProgressBar>();
        bar->mProgress = &fill;
    }
    struct Case {
        float progress, width;
    };
    for (Case c : {Case{1.5f, 400}, Case{-0.2f, 0}, Case{0.25f, 100}, Case{1, 400}}) {
        bar->ChangeProgress(c.progress);
        EXPECT_FLOAT_EQ(fill.sizeDelta.x, c.width) << c.progress;
        EXPECT_FLOAT_EQ(fill.sizeDelta.y, 30) << c.progress;
    }
}

// A button that was given no name still raises the click event, with the fixed name "NoName", so
// listeners must expect it.
TEST_F(UiTest, UnnamedCustomButtonSendsNoName) {
    std::vector<std::string> names;
    ActionController::Action_ButtonClick.Add(
        this, "log", [&names](const std::string& n) { names.push_back(n); });
    auto& o = engine::SceneObject::Create("Plain");
    auto& button = o.AddComponent<engine::Button>();
    o.AddComponent<inkworm::CustomButton>();
    button.Click();
    EXPECT_EQ(names, (std::vector<std::string>{"NoName"}));
}

}  // namespace
}  // namespace ui_test

namespace ui_test {
namespace {

using inkworm::Dialog;

// Confirmed from the menu: every dialog closes at once (the menu does not come back), the
// screen is covered as the restart button covers it, and the level reloads once, half a
// second on, under the cover, which then clears in the new scene.
TEST_F(UiTest, MenuRestartClosesEveryDialogCoversTheScreenAndReloadsOnceHalfASecondLater) {
    inkworm::RegisterGame();
    h_.engine.LoadSceneNow("PlayScene");
    h_.Frames(2);
    int loads = 0;
    float alphaAtLoad = -1;
    engine::Scenes::Loaded().Subscribe([&](const std::string&) {
        ++loads;
        alphaAtLoad = inkworm::Initiate::Current() ? inkworm::Initiate::Current()->alpha : -1;
    });
    Dialog::OpenDialog("Menu");
    auto* restart = engine::FindObjectOfType<inkworm::RestartDialog>(true);
    ASSERT_NE(restart, nullptr);
    restart->OpenDialog();
    log_.clear();
    restart->Restart();
    EXPECT_FALSE(restart->isOpened);
    EXPECT_TRUE(Dialog::activeDialogs.empty());
    EXPECT_EQ(log_, (std::vector<std::string>{"closed RestartLevel", "closed Menu", "all closed"}));
    ASSERT_NE(inkworm::Initiate::Current(), nullptr);
    h_.Seconds(0.4);
    EXPECT_EQ(loads, 0);
    EXPECT_FLOAT_EQ(inkworm::Initiate::Current()->alpha, 1);
    h_.Seconds(0.3);
    EXPECT_EQ(loads, 1);
    EXPECT_FLOAT_EQ(alphaAtLoad, 1);
    h_.Seconds(2);
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(inkworm::Initiate::Current(), nullptr);
    EXPECT_FALSE(inkworm::Initiate::areWeFading);
    EXPECT_TRUE(Dialog::activeDialogs.empty());
    engine::Scenes::Loaded().Clear();
}

}  // namespace
}  // namespace ui_test

namespace ui_test {
namespace {

using inkworm::Dialog;
using inkworm::PlayerData;
using inkworm::RankReporter;

TEST_F(UiTest, TheRankingSwitchIsOnUntilPressedAndTogglesItsSlash) {
    h_.engine.LoadSceneNow("ScreensOnly");
    const std::string id = PlayerData::RankPlayerId();
    auto* menu = engine::FindObjectOfType<inkworm::MenuDialog>(true);
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(menu->shareProgressOnOffIcon, nullptr);
    menu->OpenDialog();
    h_.Seconds(0.6);
    EXPECT_TRUE(PlayerData::ShareProgress());
    EXPECT_FALSE(menu->shareProgressOnOffIcon->gameObject().activeSelf());
    Click("Menu_ShareProgress");
    EXPECT_FALSE(PlayerData::ShareProgress());
    EXPECT_TRUE(menu->shareProgressOnOffIcon->gameObject().activeSelf());
    Click("Menu_ShareProgress");
    EXPECT_TRUE(PlayerData::ShareProgress());
    EXPECT_FALSE(menu->shareProgressOnOffIcon->gameObject().activeSelf());
    // Switching deletes nothing: the same anonymous id stays.
    EXPECT_EQ(PlayerData::RankPlayerId(), id);
}

// An answer while the dialog is up rewrites the message, and a screen reader hears the new one;
// the figures' age follows the calendar.
TEST_F(UiTest, AnOpenProgressDialogTakesNewFiguresAsTheyComeAndSaysThem) {
    std::int64_t now = 1'700'000'000;
    engine::WallClock::SetSource([&now] { return now; });
    h_.engine.LoadSceneNow("ScreensOnly");
    auto* progress = engine::FindObjectOfType<inkworm::ProgressInfoDialog>(true);
    ASSERT_NE(progress, nullptr);
    progress->OpenDialog();
    h_.Frames(2);
    EXPECT_EQ(progress->info->text,
              "Your rank is not known yet. This copy of the game has no rank service.");
    engine::Accessibility::ClearHistory();
    ASSERT_TRUE(RankReporter::ApplyAnswer(R"({"allPlayers":200,"playersAhead":51})"));
    const std::string fresh = "25% of all players are ahead of you. Players ahead of you: 50";
    EXPECT_EQ(progress->info->text, fresh);
    EXPECT_EQ(engine::Accessibility::History(), std::vector<std::string>{fresh});
    // A bad answer changes neither the figures nor the message.
    EXPECT_FALSE(RankReporter::ApplyAnswer(R"({"allPlayers":3,"playersAhead":9})"));
    EXPECT_EQ(PlayerData::AllPlayers(), 200);
    EXPECT_EQ(progress->info->text, fresh);
    // Reopened two hours later, before any answer: the same figures, with their age.
    progress->CloseDialog();
    h_.Seconds(0.6);
    now += 2 * 3600;
    progress->OpenDialog();
    EXPECT_EQ(progress->info->text, fresh + " These figures are from 2 hours ago.");
    engine::WallClock::SetSource(nullptr);
}

TEST_F(UiTest, ShareSendsTheLocalizedRankAndSaysWhenItWentToTheClipboard) {
    std::vector<std::string> shared;
    engine::Share::SetHandler(
        [&](const std::string&, const std::string&, const std::string& text, std::string&) {
            shared.push_back(text);
            return true;
        },
        true);
    inkworm::RegisterGame();
    PlayerData::SetLevelNumber(12);
    PlayerData::SetAllPlayers(10);
    PlayerData::SetPlayersAhead(4);  // 3 above, 6 behind: ahead of 60%
    h_.engine.LoadSceneNow("PlayScene");
    h_.Frames(2);
    Dialog::OpenDialog("ProgressInfo");
    h_.Seconds(0.6);
    Click("ProgressInfo_Share");
    ASSERT_EQ(shared.size(), 1u);
    EXPECT_EQ(shared[0], "I'm on level 12 of Inkworm — ahead of 60% of players");
    EXPECT_TRUE(Dialog::activeDialogs.empty());
    ASSERT_NE(inkworm::PopUpText::instance.get(), nullptr);
    EXPECT_EQ(inkworm::PopUpText::instance->mText->text,
              engine::Localization::Get("progressShareCopied"));
    engine::Share::SetHandler(nullptr);

    // Ahead of the players not higher than the player, of all; rounded down.
    struct Case {
        const char* language;
        int level, all, ahead;
        std::string address, expected;
    } cases[] = {
        {"en", 4, 1, 1, "", "I'm on level 4 of Inkworm — ahead of 0% of players"},
        {"en", 4, 2, 1, "", "I'm on level 4 of Inkworm — ahead of 50% of players"},
        {"en", 4, 3, 1, "https://example.org/inkworm/",
         "I'm on level 4 of Inkworm — ahead of 66% of players https://example.org/inkworm/"},
        {"de", 7, 4, 1, "", "Ich bin auf Level 7 von Inkworm — vor 75\u00a0% der Spieler"},
        {"ru", 3, 2, 2, "", "Я на уровне 3 в Inkworm — впереди 0\u00a0% игроков"},
        {"en", 5, 1, 0, "https://example.org/",
         "I'm on level 5 of Inkworm https://example.org/"},  // no figures from a service yet
    };
    for (const auto& c : cases) {
        engine::Localization::SetLanguage(c.language);
        EXPECT_EQ(inkworm::rank_words::ShareText(c.level, {c.all, c.ahead, 0}, c.address),
                  c.expected)
            << c.language << " " << c.all << "/" << c.ahead;
    }
    engine::Localization::SetLanguage("en");
}

// "Rate" opens the balance's "RateUrl" and thanks the player, or says the page could not be
// opened; without an address (or with one that is not http or https) the menu offers no rating.
TEST_F(UiTest, RateOpensTheBalancesAddressAndThanksThePlayer) {
    const std::string builtIn = inkworm::Balance::GetJsonString(true);
    const auto balanceWith = [](const std::string& rateUrl) {
        return inkworm::Balance::initData(
            R"({"InterstitialADSLevel":1,"InterstitialADSStep":1,"InterstitialADSLevel2":1,)"
            R"("RateUsLevel":1,"RateUsStep":1,"RateUrl":")" +
            rateUrl + "\"}");
    };
    std::vector<std::string> opened;
    bool opens = true;
    engine::AddressOpener::SetHandler([&](const std::string& address, std::string& error) {
        opened.push_back(address);
        if (!opens) error = "blocked";
        return opens;
    });
    inkworm::RegisterGame();
    int rated = 0;
    for (const char* refused : {"", "ftp://example.org/", "javascript:alert(1)"}) {
        ASSERT_TRUE(balanceWith(refused));
        h_.engine.LoadSceneNow("PlayScene");
        h_.Frames(2);
        Dialog::OpenDialog("Menu");
        h_.Seconds(0.6);
        EXPECT_NE(engine::FindObject("Menu_Tutorial"), nullptr);
        EXPECT_EQ(engine::FindObject("Menu_RateUs"), nullptr) << refused;
        Dialog::CloseAllDialogs();
    }
    ASSERT_TRUE(balanceWith("https://example.org/rate?game=inkworm"));
    for (const bool succeeds : {false, true}) {
        opens = succeeds;
        h_.engine.LoadSceneNow("PlayScene");
        ActionController::RateUsDialogRateClick.Remove(this, "r");
        ActionController::RateUsDialogRateClick.Add(this, "r", [&rated] { ++rated; });
        h_.Frames(2);
        Dialog::OpenDialog("Menu");
        h_.Seconds(0.6);
        Click("Menu_RateUs");
        h_.Seconds(0.6);
        Click("RateUs_Rate");
        EXPECT_TRUE(Dialog::activeDialogs.empty() ||
                    Dialog::activeDialogs.back()->mDialogName == "Menu");
        ASSERT_NE(inkworm::PopUpText::instance.get(), nullptr);
        EXPECT_EQ(inkworm::PopUpText::instance->mText->text,
                  engine::Localization::Get(succeeds ? "rateThanks" : "rateFailed"));
        EXPECT_EQ(PlayerData::NeedRateUs(), !succeeds);
        EXPECT_EQ(rated, succeeds ? 1 : 0);
    }
    EXPECT_EQ(opened, (std::vector<std::string>(2, "https://example.org/rate?game=inkworm")));
    engine::AddressOpener::SetHandler(nullptr);
    inkworm::Balance::initData(builtIn);
}

TEST_F(UiTest, WithoutAShareServiceTheShareButtonIsHidden) {
    engine::Share::SetHandler(nullptr);
    h_.engine.LoadSceneNow("ScreensOnly");
    auto* progress = engine::FindObjectOfType<inkworm::ProgressInfoDialog>(true);
    ASSERT_NE(progress, nullptr);
    ASSERT_NE(progress->shareButton, nullptr);
    progress->OpenDialog();
    EXPECT_FALSE(progress->shareButton->activeSelf());
}

}  // namespace
}  // namespace ui_test
