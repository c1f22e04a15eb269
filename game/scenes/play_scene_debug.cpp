// play_scene_debug.cpp: the debug part of "PlayScene": in developer builds, a small button
// (and F1) that opens the debug screen with the "Different" panel, Close and Clear preferences.
// Release builds get nothing here.
#include "game/scenes/play_scene_parts.hpp"

#ifdef INKWORM_DEBUG_BUILD
#include "engine/core/scene_object.hpp"
#include "engine/core/scenes.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/layout_group.hpp"
#include "engine/ui/rect_box.hpp"
#include "engine/ui/widgets.hpp"
#include "game/art/art.hpp"
#include "game/debug/debug.hpp"
#include "game/debug/debug_panel.hpp"
#endif

namespace inkworm::scene_parts {

#ifdef INKWORM_DEBUG_BUILD
namespace {

// Builds the debug overlay in code: templates first, then an open button and a screen with a panel
// and a bar of buttons, and last the Debug component that ties them together. The template names
// are shared state: RegisterDebugTemplates registers them, MakeButton instantiates the button one,
// and Debug receives all three as strings. Clicks reach Debug through weak references. Without
// INKWORM_DEBUG_BUILD, BuildDebug has an empty body, so the scene builder can call it
// unconditionally.
const std::string kButtonTemplate = "DebugButton";
const std::string kTextTemplate = "DebugText";
const std::string kInputFieldTemplate = "DebugInputField";
// Above the play screen and every dialog.
constexpr int kDebugCanvasOrder = 1000;
constexpr glm::vec4 kButtonColor{0.24f, 0.42f, 0.78f, 1};

// Each name is checked on its own before registering, so building the scene again leaves the
// existing templates in place.
void RegisterDebugTemplates() {
    if (!engine::Templates::Has(kButtonTemplate)) {
        engine::Templates::Register(kButtonTemplate, [](engine::SceneObject& o) {
            o.AddComponent<engine::RectBox>().sizeDelta = {200, 100};
            auto& image = o.AddComponent<engine::UiImage>();
            image.texture = kRoundRectTexture;
            image.color = kButtonColor;
            o.AddComponent<engine::Button>();
            // The caption sits on a child, inset by 8; MakeButton finds it by searching the
            // children for a UiText.
            auto& label = engine::SceneObject::Create("Text", &o);
            label.AddComponent<engine::RectBox>().Stretch(8);
            label.AddComponent<engine::UiText>().fontSize = 44;
        });
    }
    // BuildDebug makes no instance of this template or of the input field; it only hands their
    // names to Debug.
    if (!engine::Templates::Has(kTextTemplate)) {
        engine::Templates::Register(kTextTemplate, [](engine::SceneObject& o) {
            o.AddComponent<engine::RectBox>().sizeDelta = {200, 100};
            o.AddComponent<engine::UiText>().fontSize = 44;
        });
    }
    if (!engine::Templates::Has(kInputFieldTemplate)) {
        engine::Templates::Register(kInputFieldTemplate, [](engine::SceneObject& o) {
            o.AddComponent<engine::RectBox>().sizeDelta = {300, 100};
            o.AddComponent<engine::TextInput>();
        });
    }
}

// Makes a button from the shared template, then gives the instance its own name and caption.
// RegisterDebugTemplates must have run first, because the instance is used straight away.
engine::Button& MakeButton(const std::string& name, const std::string& label,
                           engine::SceneObject& parent) {
    engine::SceneObject* o = engine::Templates::Instantiate(kButtonTemplate, {0, 0, 0}, &parent);
    o->SetName(name);
    o->GetComponentInChildren<engine::UiText>(true)->text = label;
    return *o->GetComponent<engine::Button>();
}

}  // namespace
#endif

void BuildDebug() {
#ifdef INKWORM_DEBUG_BUILD
    RegisterDebugTemplates();
    // The Debug component decides in Awake whether the screen stays; its fields come first.
    engine::BuildScope scope;

    auto& root = engine::SceneObject::Create("Debug");
    root.AddComponent<engine::Canvas>().sortOrder = kDebugCanvasOrder;

    auto& openButton = MakeButton("DebugOpenButton", "DBG", root);
    // Bottom left: the top corners hold the menu and restart buttons, the bottom centre the hint.
    openButton.GetComponent<engine::RectBox>()->Pin({0, 0}, {140, 80}, {24, 24});
    // Overrides the template's blue on this instance only; the grey is translucent, so the board
    // shows through.
    openButton.GetComponent<engine::UiImage>()->color = {0.3f, 0.3f, 0.35f, 0.6f};

    auto& screen = engine::SceneObject::Create("DebugScreen", &root);
    screen.AddComponent<engine::RectBox>().Stretch();
    // Opaque enough to read, and it catches the pointer so the board under it stays still.
    screen.AddComponent<engine::UiImage>().color = {0.05f, 0.05f, 0.08f, 0.94f};

    auto& panelObject = engine::SceneObject::Create("DifferentPanel", &screen);
    auto& panelBox = panelObject.AddComponent<engine::RectBox>();
    // With a zero sizeDelta the anchors alone set the box: 5% to 95% of the screen's width and 20%
    // to 92% of its height. The button bar ends at 14%, which leaves a gap of 6% between them.
    panelBox.anchorMin = {0.05f, 0.2f};
    panelBox.anchorMax = {0.95f, 0.92f};
    panelBox.sizeDelta = {0, 0};
    auto& titleObject = engine::SceneObject::Create("Title", &panelObject);
    titleObject.AddComponent<engine::RectBox>().Pin({0.5f, 1}, {800, 110});
    auto& title = titleObject.AddComponent<engine::UiText>();
    title.fontSize = 64;
    auto& content = engine::SceneObject::Create("Content", &panelObject);
    auto& contentBox = content.AddComponent<engine::RectBox>().Stretch();
    // Cuts 140 units off the height and moves the centre down by half of that, so the bottom edge
    // stays put and the top clears the 110-unit title. In a panel 1000 high the content spans 0 to
    // 860.
    contentBox.sizeDelta = {0, -140};
    contentBox.anchoredPosition = {0, -70};
    auto& panel = panelObject.AddComponent<DebugPanel>();
    panel.mTitle = &title;
    panel.mContent = &content;

    auto& bar = engine::SceneObject::Create("DebugButtons", &screen);
    auto& barBox = bar.AddComponent<engine::RectBox>();
    barBox.anchorMin = {0.05f, 0.05f};
    barBox.anchorMax = {0.95f, 0.14f};
    barBox.sizeDelta = {0, 0};
    auto& barLayout = bar.AddComponent<engine::LayoutGroup>();
    barLayout.axis = engine::LayoutGroup::Axis::Horizontal;
    barLayout.spacing = 40;
    barLayout.expandMainSize = true;
    auto& close = MakeButton("CloseButton", "Close", bar);
    auto& wipe = MakeButton("ClearPreferencesButton", "Clear preferences", bar);

    // Added once the screen and the panel exist, so that every field below can be set while the
    // build scope is still open.
    auto& debug = root.AddComponent<Debug>();
    debug.debugScreen = &screen;
    debug.mButton = kButtonTemplate;
    debug.mText = kTextTemplate;
    debug.inputField = kInputFieldTemplate;
    debug.mDifferentPanel = &panel;
    // The handlers capture this reference instead of a raw pointer and test it first, so a click
    // after the component is gone does nothing. Debug is also passed as the owner of each
    // subscription.
    engine::Ref<Debug> weak = &debug;
    openButton.onClick.Subscribe(
        [weak] {
            if (weak) weak->Open();
        },
        &debug);
    close.onClick.Subscribe(
        [weak] {
            if (weak) weak->Close();
        },
        &debug);
    wipe.onClick.Subscribe(
        [weak] {
            if (weak) weak->ClearPreferences();
        },
        &debug);
#endif
}

}  // namespace inkworm::scene_parts
