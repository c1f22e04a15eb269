// play_scene_screens.cpp: the screens part of "PlayScene": one canvas with the heads-up display
// (level header, tutorial text, menu, progress, restart and hint buttons) and the dialogs, stacked
// so that later dialogs draw over earlier ones.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/application.hpp"
#include "engine/core/find.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/services/localization.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/focus.hpp"
#include "engine/ui/layout_group.hpp"
#include "engine/ui/rect_box.hpp"
#include "engine/ui/widgets.hpp"
#include "game/art/ui_art.hpp"
#include "game/data/balance.hpp"
#include "game/scenes/play_scene_parts.hpp"
#include "game/tutorial/tutorial_controller.hpp"
#include "game/ui/announcer.hpp"
#include "game/ui/dialog_close_key.hpp"
#include "game/ui/dialogs.hpp"
#include "game/ui/play_screen.hpp"
#include "game/ui/save_note.hpp"

namespace inkworm::scene_parts {
namespace {

using engine::Button;
using engine::RectBox;
using engine::SceneObject;
using engine::UiImage;
using engine::UiText;

constexpr glm::vec2 kTop{0.5f, 1}, kCentre{0.5f, 0.5f}, kBottom{0.5f, 0};
// The height of a button or a menu row: at the scale of the smallest phones (360 CSS pixels
// across, a third of a pixel a unit) still more than the 44 pixels a thumb needs.
constexpr float kRow = 136;
// The smallest any text shrinks to: 12 CSS pixels on those phones.
constexpr float kLeastFont = 36;

std::string T(const char* term) {
    return engine::Localization::Get(term);
}

SceneObject& Box(const std::string& name, SceneObject& parent, glm::vec2 anchor, glm::vec2 size,
                 glm::vec2 offset = {0, 0}) {
    SceneObject& o = SceneObject::Create(name, &parent);
    o.AddComponent<RectBox>().Pin(anchor, size, offset);
    return o;
}

SceneObject& Fill(const std::string& name, SceneObject& parent, float inset = 0) {
    SceneObject& o = SceneObject::Create(name, &parent);
    o.AddComponent<RectBox>().Stretch(inset);
    return o;
}

UiImage& Picture(SceneObject& o, const std::string& texture, glm::vec4 color, bool catches = true) {
    auto& image = o.AddComponent<UiImage>();
    image.texture = texture;
    image.color = color;
    image.raycastTarget = catches;
    return image;
}

UiText& Label(SceneObject& o, const std::string& text, float size, glm::vec4 color = kUiText,
              float align = 0.5f) {
    auto& label = o.AddComponent<UiText>();
    label.text = text;
    label.fontSize = size;
    label.color = color;
    label.align = align;
    return label;
}

// A clickable object with the click sound; `action` runs on every click while `owner` lives.
Button& Clickable(SceneObject& o, const std::string& buttonName, std::function<void()> action,
                  const engine::Object& owner) {
    auto& button = o.AddComponent<Button>();
    button.onClick.Subscribe(std::move(action), &owner);
    o.AddComponent<CustomButton>().mButtonName = buttonName;
    return button;
}

// A round button with an icon; returns the icon's object.
SceneObject& IconButton(SceneObject& parent, const std::string& name, glm::vec2 anchor,
                        glm::vec2 offset, float size, const std::string& icon,
                        std::function<void()> action, const engine::Object& owner,
                        glm::vec4 color = kUiPanelLight) {
    SceneObject& o = Box(name, parent, anchor, {size, size}, offset);
    Picture(o,
            PanelTexture(static_cast<int>(size), static_cast<int>(size),
                         static_cast<int>(size * 0.32f)),
            color);
    Clickable(o, name, std::move(action), owner);
    SceneObject& glyph = Fill("Icon", o, size * 0.22f);
    Picture(glyph, icon, kUiText, false).preserveAspect = true;
    return o;
}

// A wide rounded button with a caption (and an icon on the left when given).
SceneObject& WideButton(SceneObject& parent, const std::string& name, const std::string& caption,
                        glm::vec4 color, std::function<void()> action, const engine::Object& owner,
                        const std::string& icon = {}, glm::vec2 size = {720, kRow}) {
    SceneObject& o = SceneObject::Create(name, &parent);
    o.AddComponent<RectBox>().sizeDelta = size;
    Picture(o,
            PanelTexture(static_cast<int>(size.x), static_cast<int>(size.y),
                         static_cast<int>(size.y / 2)),
            color);
    Clickable(o, name, std::move(action), owner);
    float iconRoom = icon.empty() ? 0 : size.y;
    if (!icon.empty()) {
        SceneObject& glyph =
            Box("Icon", o, {0, 0.5f}, {size.y * 0.5f, size.y * 0.5f}, {size.y * 0.6f, 0});
        glyph.GetComponent<RectBox>()->pivot = {0.5f, 0.5f};
        Picture(glyph, icon, kUiText, false).preserveAspect = true;
    }
    // The caption takes the room right of the icon, so a long one keeps its size on two lines.
    SceneObject& text = Box("Caption", o, kCentre, {size.x - iconRoom - 60, size.y * 0.8f},
                            {(iconRoom - 20) / 2, 0});
    Label(text, caption, 50).minFontSize = kLeastFont;
    return o;
}

// The parts every dialog shares: a full-screen dim that takes the presses, the panel with its
// title and a close cross. The dialog's object is named after it.
template <class D>
struct DialogParts {
    D* dialog;
    SceneObject* panel;
};

template <class D>
DialogParts<D> NewDialog(SceneObject& canvas, const std::string& name, const std::string& title,
                         glm::vec2 size) {
    // The panel keeps to the safe area; the dim reaches past it to the screen's very edges.
    SceneObject& root = Fill(name, canvas);
    root.GetComponent<RectBox>()->safeArea = true;
    auto& group = root.AddComponent<engine::CanvasGroup>();
    Picture(Fill("Dim", root, -2000), "", kUiDim);
    SceneObject& panel = Box("Panel", root, kCentre, size);
    Picture(panel, PanelTexture(static_cast<int>(size.x), static_cast<int>(size.y), 64), kUiPanel);
    Label(Box("Title", panel, kTop, {size.x - 280, 120}, {0, -90}), title, 68).minFontSize =
        kLeastFont;
    auto& dialog = root.AddComponent<D>();
    dialog.mDialogName = name;
    dialog.mDialog = &panel;
    dialog.canvasGroup = &group;
    D* d = &dialog;
    SceneObject& close = IconButton(
        panel, name + std::string(kDialogCloseSuffix), {1, 1}, {-30, -30}, kRow, kIconClose,
        [d] { d->CloseDialog(); }, dialog, kUiPanelLight);
    close.GetComponent<RectBox>()->pivot = {1, 1};
    close.GetComponent<Button>()->accessibleName = T("a11y_close");
    return {d, &panel};
}

UiText& Message(SceneObject& panel, const std::string& text, glm::vec2 size, float top) {
    SceneObject& o = Box("Message", panel, kTop, size, {0, -top});
    o.GetComponent<RectBox>()->pivot = {0.5f, 1};
    UiText& label = Label(o, text, 50, kUiTextDim);
    label.minFontSize = kLeastFont;
    return label;
}

// A row of buttons along the panel's bottom.
SceneObject& ButtonRow(SceneObject& panel, float width) {
    SceneObject& row = Box("Buttons", panel, kBottom, {width, kRow}, {0, 60});
    row.GetComponent<RectBox>()->pivot = {0.5f, 0};
    auto& layout = row.AddComponent<engine::LayoutGroup>();
    layout.axis = engine::LayoutGroup::Axis::Horizontal;
    layout.spacing = 30;
    layout.expandMainSize = true;
    return row;
}

void BuildHud(SceneObject& canvas) {
    // Portrait: the header and the buttons along the top, the hint at the bottom. Landscape:
    // the same corners, the header and the tutorial text in the left column and the hint at the
    // bottom right, so the board has the height between the columns.
    SceneObject& hud = Fill("PlayScreen", canvas);
    hud.GetComponent<RectBox>()->safeArea = true;
    auto& screen = hud.AddComponent<PlayScreen>();
    PlayScreen* s = &screen;

    // Over the header's place, seen by no one: the screen reader's button that says where the
    // head stands (what the H key says), and a tap on the level number says it too.
    SceneObject& where = Box("Where", hud, kTop, {560, 230}, {0, -40});
    where.GetComponent<RectBox>()->pivot = {0.5f, 1};
    where.GetComponent<RectBox>()->PinLandscape({0, 1}, {360, 230}, {30, -220});
    Picture(where, "", {0, 0, 0, 0});
    Clickable(
        where, "Where",
        [] {
            if (auto* announcer = engine::FindObjectOfType<Announcer>()) announcer->SayWhere();
        },
        screen)
        .accessibleName = T("a11y_where_button");

    SceneObject& header = Box("Header", hud, kTop, {560, 230}, {0, -40});
    header.GetComponent<RectBox>()->pivot = {0.5f, 1};
    header.GetComponent<RectBox>()->PinLandscape({0, 1}, {360, 230}, {30, -220});
    // Children keep the header's proportions in either orientation: its box anchors them.
    SceneObject& caption = Fill("Caption", header);
    caption.GetComponent<RectBox>()->anchorMin = {0, 1};
    caption.GetComponent<RectBox>()->sizeDelta = {-40, 60};
    caption.GetComponent<RectBox>()->pivot = {0.5f, 1};
    caption.GetComponent<RectBox>()->anchoredPosition = {0, -30};
    Label(caption, T("ui_level"), 46, kUiTextDim);
    SceneObject& number = Fill("Level", header);
    number.GetComponent<RectBox>()->anchorMax = {1, 0};
    number.GetComponent<RectBox>()->sizeDelta = {-40, 140};
    number.GetComponent<RectBox>()->pivot = {0.5f, 0};
    screen.mLevel = &Label(number, "", 120);
    screen.mHeader = &header;

    // Narrow enough to leave the corner buttons clear on the narrowest screens.
    // The lessons' panel: the words, and beside them (below them, turned) the button that
    // skips the lesson. Neither the panel nor its words take presses, so the "where" button
    // under them stays the one a press at the header's middle reaches.
    constexpr glm::vec2 kLesson{680, 250}, kLandscapeLesson{440, 560}, kSkip{240, kRow};
    SceneObject& tutorial = Box("TutorialText", hud, kTop, kLesson, {0, -30});
    tutorial.GetComponent<RectBox>()->PinLandscape({0, 0.5f}, kLandscapeLesson, {30, -60});
    Picture(tutorial, PanelTexture(680, 250, 60), kUiPanel, false).landscapeTexture =
        PanelTexture(440, 560, 60);
    SceneObject& words =
        Box("Text", tutorial, {0, 0.5f}, {kLesson.x - kSkip.x - 70, kLesson.y - 40}, {30, 0});
    words.GetComponent<RectBox>()->PinLandscape(
        {0.5f, 1}, {kLandscapeLesson.x - 60, kLandscapeLesson.y - kSkip.y - 90}, {0, -30});
    Label(words, T("ui_tutorial"), 52).minFontSize = kLeastFont;
    SceneObject& skip = WideButton(
        tutorial, "Lesson_Skip", T("ui_lesson_ok"), kUiAccent,
        [] {
            if (TutorialController* lessons = TutorialController::Instance.get()) lessons->Skip();
        },
        screen, {}, kSkip);
    skip.GetComponent<RectBox>()->Pin({1, 0.5f}, kSkip, {-20, 0});
    skip.GetComponent<RectBox>()->PinLandscape({0.5f, 0}, kSkip, {0, 30});
    tutorial.SetActive(false);
    screen.tutorialText = &tutorial;

    screen.mMenu = &IconButton(
        hud, "Menu", {0, 1}, {40, -40}, 150, kIconMenu, [s] { s->Menu(); }, screen);
    screen.mMenu->GetComponent<RectBox>()->pivot = {0, 1};
    screen.mRestart = &IconButton(
        hud, "Restart", {1, 1}, {-40, -40}, 150, kIconRestart, [s] { s->Restart(); }, screen);
    screen.mRestart->GetComponent<RectBox>()->pivot = {1, 1};
    screen.mProgress = &IconButton(
        hud, "ProgressInfo", {1, 1}, {-40, -220}, 150, kIconProgress, [s] { s->ProgressInfo(); },
        screen);
    screen.mProgress->GetComponent<RectBox>()->pivot = {1, 1};
    screen.mMenu->GetComponent<Button>()->accessibleName = T("a11y_menu");
    screen.mRestart->GetComponent<Button>()->accessibleName = T("a11y_restart");
    screen.mProgress->GetComponent<Button>()->accessibleName = T("a11y_progress");

    // Bottom centre, clear of the board's thumb traffic at the sides and, at 440 wide on the
    // narrowest (1080) layout, of the developer button in the bottom-left corner.
    constexpr glm::vec2 kHintSize{440, kRow};
    SceneObject& hint = WideButton(
        hud, "Hint", T("ui_hint"), kUiPanelLight, [s] { s->Hint(); }, screen, kIconHint, kHintSize);
    hint.GetComponent<RectBox>()->Pin(kBottom, kHintSize, {0, 60});
    // Turned, it takes the bottom of the right column, narrower so the column stays clear of
    // the board.
    constexpr glm::vec2 kLandscapeHintSize{380, kRow};
    hint.GetComponent<RectBox>()->PinLandscape({1, 0}, kLandscapeHintSize, {-30, 40});
    hint.GetComponent<UiImage>()->landscapeTexture = PanelTexture(
        static_cast<int>(kLandscapeHintSize.x), static_cast<int>(kRow), static_cast<int>(kRow / 2));
    // Centred between two icon rooms, a caption on a button this short gets a sliver and
    // shrinks to a faint smudge; it takes the room right of the bulb instead.
    if (SceneObject* caption = hint.FindChild("Caption")) {
        caption->GetComponent<RectBox>()->Pin(
            {1, 0.5f}, {kHintSize.x - kHintSize.y - 40, kHintSize.y * 0.8f}, {-40, 0});
        caption->GetComponent<RectBox>()->PinLandscape(
            {1, 0.5f}, {kLandscapeHintSize.x - kRow - 30, kRow * 0.8f}, {-30, 0});
    }
    screen.mHint = &hint;
    if (SceneObject* icon = hint.FindChild("Icon"))
        screen.hintImage = icon->GetComponent<UiImage>();

    // What became of the saves, in one line above the hint (turned: along the bottom, left of
    // the hint's column); hidden while there is nothing to say.
    constexpr glm::vec2 kNoteSize{900, 64};
    SceneObject& note = Box("SaveNote", hud, kBottom, kNoteSize, {0, 60 + kRow + 20});
    note.GetComponent<RectBox>()->pivot = {0.5f, 0};
    note.GetComponent<RectBox>()->PinLandscape({0.5f, 0}, {760, 64}, {-200, 40});
    auto& saveNote = hud.AddComponent<SaveNote>();
    saveNote.mBox = &note;
    saveNote.mText = &Label(note, "", 40, kUiTextDim);
    saveNote.mText->minFontSize = kLeastFont;
    note.SetActive(false);
}

// A square switch with an icon, the off-slash over it and a caption; returns the slash.
UiImage& Switch(SceneObject& parent, const std::string& name, glm::vec2 offset,
                const std::string& icon, const std::string& caption, std::function<void()> action,
                const engine::Object& owner) {
    SceneObject& o = Box(name, parent, kTop, {300, 280}, offset);
    o.GetComponent<RectBox>()->pivot = {0.5f, 1};
    Picture(o, PanelTexture(300, 280, 60), kUiPanelLight);
    Clickable(o, name, std::move(action), owner);
    SceneObject& glyph = Box("Icon", o, kTop, {140, 140}, {0, -40});
    Picture(glyph, icon, kUiText, false).preserveAspect = true;
    SceneObject& off = Box("Off", glyph, kCentre, {150, 150});
    UiImage& slash = Picture(off, kIconOff, kUiDanger, false);
    Label(Box("Caption", o, kBottom, {270, 70}, {0, 30}), caption, 44, kUiTextDim).minFontSize =
        kLeastFont;
    return slash;
}

}  // namespace

void BuildScreens() {
    RegisterUiArt();
    SceneObject& canvasObject = SceneObject::Create("Screens");
    auto& canvas = canvasObject.AddComponent<engine::Canvas>();
    canvas.sortOrder = 10;

    BuildHud(canvasObject);
    // Keyboard focus with its ring, the screen reader's words and the pad's close button.
    SceneObject& access = SceneObject::Create("Access");
    access.AddComponent<engine::UiFocus>().ringColor = kUiFocusRing;
    access.AddComponent<Announcer>();
    access.AddComponent<DialogCloseKey>();

    // The menu: the switches, then the dialogs that live behind it. Quitting is offered only
    // where the game can close itself (a browser page cannot).
    // The panel ends a side margin below the list, so it is as tall as what it holds.
    const bool canQuit = engine::Application::CanQuit();
    // Rating is offered only where the game knows a page to rate it on.
    const bool canRate = !Balance::RateUrl().empty();
    const float rows = 3.0f + (canQuit ? 1.0f : 0.0f) + (canRate ? 1.0f : 0.0f);
    // The switches and the list stand clear of the title, a row's gap below its box.
    constexpr float kMenuWidth = 900, kListWidth = 720, kSwitchTop = 260, kListTop = 590;
    const float kListHeight = rows * kRow + (rows - 1) * 28;
    const float kMenuHeight = kListTop + kListHeight + (kMenuWidth - kListWidth) / 2;
    auto menu =
        NewDialog<MenuDialog>(canvasObject, "Menu", T("ui_menu_title"), {kMenuWidth, kMenuHeight});
    MenuDialog* m = menu.dialog;
    menu.dialog->soundsOnOffIcon = &Switch(
        *menu.panel, "Menu_Sound", {-170, -kSwitchTop}, kIconSound, T("ui_sound"),
        [m] { m->ChangeSounds(); }, *m);
    menu.dialog->vibroOnOffIcon = &Switch(
        *menu.panel, "Menu_Vibration", {170, -kSwitchTop}, kIconVibration, T("ui_vibration"),
        [m] { m->ChangeVibro(); }, *m);
    SceneObject& list =
        Box("Actions", *menu.panel, kTop, {kListWidth, kListHeight}, {0, -kListTop});
    list.GetComponent<RectBox>()->pivot = {0.5f, 1};
    auto& column = list.AddComponent<engine::LayoutGroup>();
    column.spacing = 28;

    auto rate = NewDialog<RateUsDialog>(canvasObject, "RateUs", T("ui_rate_us"), {860, 640});
    rate.dialog->info = &Message(*rate.panel, "", {740, 220}, 190);
    {
        RateUsDialog* d = rate.dialog;
        SceneObject& row = ButtonRow(*rate.panel, 740);
        WideButton(
            row, "RateUs_Later", T("ui_later"), kUiPanelLight, [d] { d->Later(); }, *d);
        WideButton(
            row, "RateUs_Rate", T("ui_rate"), kUiConfirm, [d] { d->Rate(); }, *d)
            .SetActive(canRate);
    }

    auto progress = NewDialog<ProgressInfoDialog>(canvasObject, "ProgressInfo",
                                                  T("ui_progress_title"), {860, 760});
    progress.dialog->info = &Message(*progress.panel, "", {740, 340}, 190);
    {
        ProgressInfoDialog* d = progress.dialog;
        SceneObject& row = ButtonRow(*progress.panel, 740);
        d->shareButton = &WideButton(
            row, "ProgressInfo_Share", T("ui_share"), kUiPanelLight, [d] { d->ShareRank(); }, *d);
        WideButton(
            row, "ProgressInfo_Ok", T("ui_ok"), kUiAccent, [d] { d->CloseDialog(); }, *d);
    }

    auto exit = NewDialog<ExitDialog>(canvasObject, "Exit", T("ui_exit_title"), {860, 640});
    exit.dialog->info = &Message(*exit.panel, T("ui_exit_text"), {740, 200}, 190);
    {
        ExitDialog* d = exit.dialog;
        SceneObject& row = ButtonRow(*exit.panel, 740);
        WideButton(
            row, "Exit_Cancel", T("ui_cancel"), kUiPanelLight, [d] { d->Close(); }, *d);
        WideButton(
            row, "Exit_Quit", T("ui_quit"), kUiDanger, [d] { d->Exit(); }, *d);
    }

    auto restart =
        NewDialog<RestartDialog>(canvasObject, "RestartLevel", T("ui_restart_title"), {860, 680});
    Message(*restart.panel, T("ui_restart_text"), {740, 240}, 190);
    {
        RestartDialog* d = restart.dialog;
        SceneObject& row = ButtonRow(*restart.panel, 740);
        WideButton(
            row, "RestartLevel_Cancel", T("ui_cancel"), kUiPanelLight, [d] { d->CloseDialog(); },
            *d);
        WideButton(
            row, "RestartLevel_Restart", T("ui_restart"), kUiAccent, [d] { d->Restart(); }, *d);
    }

    auto tutorial =
        NewDialog<TutorialDialog>(canvasObject, "Tutorial", T("ui_tutorial_title"), {900, 1000});
    UiText& lesson = Message(*tutorial.panel, T("ui_tutorial_text"), {780, 580}, 190);
    // Turned, the lesson is wide and short, to fit the screen's height.
    tutorial.panel->GetComponent<RectBox>()->PinLandscape(kCentre, {1300, 800});
    tutorial.panel->GetComponent<UiImage>()->landscapeTexture = PanelTexture(1300, 800, 64);
    lesson.GetComponent<RectBox>()->landscape =
        RectBox::Placement{kTop, kTop, {0.5f, 1}, {1160, 400}, {0, -190}};
    {
        TutorialDialog* d = tutorial.dialog;
        WideButton(
            ButtonRow(*tutorial.panel, 440), "Tutorial_Ok", T("ui_got_it"), kUiAccent,
            [d] { d->CloseDialog(); }, *d);
    }

    // The ranking switch heads the list: a row, since its caption is too long for a square.
    {
        SceneObject& share = WideButton(
            list, "Menu_ShareProgress", T("ui_share_progress"), kUiPanelLight,
            [m] { m->ChangeShareProgress(); }, *m, kIconProgress);
        if (SceneObject* icon = share.FindChild("Icon")) {
            SceneObject& off = Box("Off", *icon, kCentre, {80, 80});
            m->shareProgressOnOffIcon = &Picture(off, kIconOff, kUiDanger, false);
        }
    }
    // The menu's list opens the dialogs above; they stack over the menu and return to it.
    if (canRate)
        WideButton(
            list, "Menu_RateUs", T("ui_rate_us"), kUiAccent, [d = rate.dialog] { d->OpenDialog(); },
            *m, kIconStar);
    WideButton(
        list, "Menu_Tutorial", T("ui_how_to_play"), kUiPanelLight,
        [d = tutorial.dialog] { d->OpenDialog(); }, *m, kIconHelp);
    WideButton(
        list, "Menu_Restart", T("ui_restart_level"), kUiPanelLight,
        [d = restart.dialog] { d->OpenDialog(); }, *m, kIconRestart);
    if (canQuit)
        WideButton(
            list, "Menu_Exit", T("ui_quit_game"), kUiDanger, [d = exit.dialog] { d->OpenDialog(); },
            *m, kIconExit);
    {
        // Landscape: too short for the switches over the list, the menu sets the switches in a
        // column at the left and its rows beside them, all as far below the title: in one
        // column when they are about as tall as the switches, else in two columns of rows
        // made taller to end with the switches, so no half of the panel stands empty.
        // The panel's height is what a turned phone leaves it: the screen's 1080 less the
        // panel's slide of 80 at each end and a notch's inset.
        constexpr float kTopRoom = 195, kBottomRoom = 50, kSide = (kMenuWidth - kListWidth) / 2;
        constexpr float kGap = 30, kRowGap = 20, kRowWidth = 560;
        constexpr float kSwitchesHeight = 2 * 280 + kGap, kRoom = 615;
        std::vector<SceneObject*> items;
        for (SceneObject* item : list.children())
            if (item->activeSelf()) items.push_back(item);
        const auto heightOf = [&](int rows, float rowHeight) {
            return static_cast<float>(rows) * rowHeight + static_cast<float>(rows - 1) * kRowGap;
        };
        const int count = static_cast<int>(items.size());
        const int columns = heightOf(count, kRow) <= kRoom ? 1 : 2;
        const int perColumn = (count + columns - 1) / columns;
        const float rowHeight =
            std::max(kRow, (kSwitchesHeight - static_cast<float>(perColumn - 1) * kRowGap) /
                               static_cast<float>(perColumn));
        const float listHeight = heightOf(perColumn, rowHeight);
        const float listWidth =
            static_cast<float>(columns) * kRowWidth + static_cast<float>(columns - 1) * kGap;
        const float wide = kSide + 300 + kSide + listWidth + kSide;
        const float tall = kTopRoom + std::max(kSwitchesHeight, listHeight) + kBottomRoom;
        menu.panel->GetComponent<RectBox>()->PinLandscape(kCentre, {wide, tall});
        menu.panel->GetComponent<UiImage>()->landscapeTexture =
            PanelTexture(static_cast<int>(wide), static_cast<int>(tall), 64);
        const float switchX = -wide / 2 + kSide + 150, listX = wide / 2 - kSide - listWidth / 2;
        const auto place = [](SceneObject* o, glm::vec2 size, glm::vec2 at) {
            o->GetComponent<RectBox>()->landscape =
                RectBox::Placement{kTop, kTop, {0.5f, 1}, size, at};
        };
        // The title rises toward the panel's top edge, level with the close cross.
        place(menu.panel->FindChild("Title"), {wide - 280, 110}, {0, -40});
        place(menu.panel->FindChild("Menu_Sound"), {300, 280}, {switchX, -kTopRoom});
        place(menu.panel->FindChild("Menu_Vibration"), {300, 280},
              {switchX, -kTopRoom - 280 - kGap});
        place(&list, {listWidth, listHeight}, {listX, -kTopRoom});
        for (std::size_t i = 0; i < items.size(); ++i) {
            const float col = static_cast<float>(static_cast<int>(i) / perColumn);
            const float row = static_cast<float>(static_cast<int>(i) % perColumn);
            items[i]->GetComponent<RectBox>()->landscape =
                RectBox::Placement{{0, 1},
                                   {0, 1},
                                   {0, 1},
                                   {kRowWidth, rowHeight},
                                   {col * (kRowWidth + kGap), -row * (rowHeight + kRowGap)}};
            items[i]->GetComponent<UiImage>()->landscapeTexture =
                PanelTexture(static_cast<int>(kRowWidth), static_cast<int>(rowHeight),
                             static_cast<int>(kRow / 2));
            // The caption takes the row right of the icon.
            if (SceneObject* caption = items[i]->FindChild("Caption"))
                caption->GetComponent<RectBox>()->landscape = RectBox::Placement{
                    {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {-(kRow + 40), kRow * 0.8f}, {kRow / 2, 0}};
        }
    }

    // Laid over the menu by the back key on the bare board: "Back" shows the menu, "Continue"
    // returns to the level. Its dim lets presses through, so the menu's own cross still works.
    auto back =
        NewDialog<BackToMenuDialog>(canvasObject, "BackToMenu", T("ui_pause_title"), {860, 600});
    Message(*back.panel, T("ui_pause_text"), {740, 160}, 190);
    {
        BackToMenuDialog* d = back.dialog;
        if (SceneObject* dim = back.panel->parent()->FindChild("Dim"))
            dim->GetComponent<UiImage>()->raycastTarget = false;
        SceneObject& row = ButtonRow(*back.panel, 740);
        WideButton(
            row, "BackToMenu_Back", T("ui_back"), kUiPanelLight, [d] { d->Back(); }, *d);
        WideButton(
            row, "BackToMenu_Continue", T("ui_continue"), kUiConfirm, [d] { d->Continue(); }, *d);
    }
}

}  // namespace inkworm::scene_parts
