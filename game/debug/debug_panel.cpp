// debug_panel.cpp: laying out a panel's rows by position and filling each row with its labels,
// inputs and buttons.
#include "game/debug/debug_panel.hpp"

#include <algorithm>
#include <set>

#include "engine/core/log.hpp"
#include "engine/core/scenes.hpp"
#include "engine/ui/layout_group.hpp"
#include "engine/ui/rect_box.hpp"
#include "game/util/scene_object_extensions.hpp"

namespace inkworm {

// Adds rows after whatever the content area already holds, so a panel shown again needs Clear
// first, as Debug::Open does.
void DebugPanel::Init(const Panel& panel, const std::string& buttonTemplate,
                      const std::string& textTemplate, const std::string& inputFieldTemplate) {
    // The template names are kept in members because rows may be filled in a delayed call, after
    // these parameters are gone.
    button = buttonTemplate;
    text = textTemplate;
    inputField = inputFieldTemplate;
    if (mTitle) mTitle->text = panel.name;
    if (!mContent) {
        engine::Log::Error("Debug panel '" + panel.name + "' has no content area");
        return;
    }
    engine::SceneObject& content = *mContent;
    // An existing layout is reused, so repeated calls do not pile up layout components on the
    // content area.
    auto* layout = content.GetComponent<engine::LayoutGroup>();
    if (!layout) layout = &content.AddComponent<engine::LayoutGroup>();
    layout->axis = engine::LayoutGroup::Axis::Vertical;
    // Rows take the content's width; each keeps its own height, as a sized-to-content column
    // would give them.
    layout->controlCrossSize = true;
    layout->expandMainSize = false;
    layout->mainAlignment = 0;

    // Rows are placed by position, from 0 up to the last row's. Only the positions that hold
    // rows or spacing lines are visited, so a far-off position costs nothing; a row with a
    // negative position has no place and is left out.
    std::set<std::int32_t> positions;
    // A generic lambda, because the five row lists hold different types that share only the
    // `index` used here.
    auto take = [&](const auto& rows) {
        for (const auto& row : rows) {
            if (row.index >= 0)
                positions.insert(row.index);
            else
                engine::Log::Warning("Debug panel '" + panel.name + "' leaves out a row at " +
                                     ValueText(row.index));
        }
    };
    take(panel.buttonsRows);
    take(panel.editIntValueRows);
    take(panel.editFloatValueRows);
    take(panel.editStringValueRows);
    take(panel.chooseValueRows);
    // Without a placed row there is no last position to read below, and spacing lines alone draw
    // nothing.
    if (positions.empty()) return;
    // Spacing lines count only up to the last row. With rows at 0 and 3 and delimiters at 2 and 5,
    // the positions visited are 0, 2 and 3.
    const std::int32_t last = *positions.rbegin();
    for (std::int32_t d : panel.delimiters)
        if (d >= 0 && d <= last) positions.insert(d);

    // As a set, a delimiter listed twice still gives one line.
    const std::set<std::int32_t> delimiters(panel.delimiters.begin(), panel.delimiters.end());
    // The set runs in ascending order, and that order becomes the order of the created objects.
    // Rows sharing a position follow the order of the checks below, and a spacing line at that
    // position comes after them.
    for (std::int32_t position : positions) {
        for (const auto& row : panel.buttonsRows)
            if (row.index == position) createButtonsRow(row, content);
        for (const auto& row : panel.editIntValueRows)
            if (row.index == position) createEditValueRow(row, content);
        for (const auto& row : panel.editFloatValueRows)
            if (row.index == position) createEditValueRow(row, content);
        for (const auto& row : panel.editStringValueRows)
            if (row.index == position) createEditStringValueRow(row, content);
        for (const auto& row : panel.chooseValueRows)
            if (row.index == position) createChooseValueRow(row, content);
        if (delimiters.count(position)) {
            auto& line = engine::SceneObject::Create("Delimiter", &content);
            line.AddComponent<engine::RectBox>().sizeDelta = {0, kDelimiterHeight};
        }
    }
}

void DebugPanel::Clear() {
    if (mContent) SceneObjectExtensions::ClearChilds(*mContent);
}

// Creates the row object at once, which fixes its place among its siblings, and leaves its
// contents to `fill`, which may run later. For that reason `fill` must own all it needs.
void DebugPanel::CreateRow(std::int32_t index, engine::SceneObject& parent,
                           std::function<void(engine::SceneObject&)> fill) {
    auto& row = engine::SceneObject::Create("Row" + ValueText(index), &parent);
    row.AddComponent<engine::RectBox>().sizeDelta = {0, kRowHeight};
    engine::Ref<engine::SceneObject> weak = &row;
    // `fill` is moved into the closure because the parameter ends with this call, while the
    // closure may wait for a delayed one.
    auto build = [weak, fill = std::move(fill)] {
        // Rebuilt panels destroy their old rows before these run.
        if (!weak || weak->IsDestroying()) return;
        engine::SceneObject& o = *weak;
        o.SetLocalScale({1, 1, 1});
        auto& layout = o.AddComponent<engine::LayoutGroup>();
        layout.axis = engine::LayoutGroup::Axis::Horizontal;
        layout.spacing = kRowSpacing;
        layout.expandMainSize = true;
        layout.controlCrossSize = false;
        fill(o);
    };
    // A hidden panel runs no delayed calls; its rows are filled at once instead of never.
    if (isActiveAndEnabled())
        ComponentExtensions::Invoke(*this, std::move(build));
    else
        build();
}

void DebugPanel::createButtonsRow(const ButtonsRow& buttonsRow, engine::SceneObject& parent) {
    // The row is captured by copy: Debug::Open passes a temporary panel to Init, so a reference
    // could dangle by the time a delayed fill runs. The other row makers here do the same.
    CreateRow(buttonsRow.index, parent, [this, row = buttonsRow](engine::SceneObject& o) {
        for (const PanelButton& b : row.buttons) {
            // Each button gets its own copy of the action, since the captured row may not outlive
            // the fill while the button does.
            auto action = b.action;
            createButton(
                b.name,
                [action] {
                    if (action) action();
                },
                o);
        }
    });
}

void DebugPanel::createEditStringValueRow(const EditStringValueRow& editValueRow,
                                          engine::SceneObject& parent) {
    CreateRow(editValueRow.index, parent, [this, row = editValueRow](engine::SceneObject& o) {
        createText(row.name, o);
        // The getter runs when the row is filled, so the field starts from the value of that
        // moment. Without a getter it starts empty.
        engine::Ref<engine::TextInput> input = createInputField(row.getter ? row.getter() : "", o);
        createButton(
            "Save",
            [row, input] {
                // Typed text reaches the setter only when "Save" is pressed. `input` is tested
                // because the template may have lacked a text input, or the field may be gone by
                // then.
                if (row.setter && input) row.setter(input->text);
            },
            o);
    });
}

void DebugPanel::createChooseValueRow(const ChooseValueRow& chooseValueRow,
                                      engine::SceneObject& parent) {
    CreateRow(chooseValueRow.index, parent, [this, row = chooseValueRow](engine::SceneObject& o) {
        createText(row.name, o);
        engine::Ref<engine::UiText> value = createText(row.getter ? row.getter() : "", o);
        // Shared by both buttons, with -1 for "<" and 1 for ">". It holds its own copy of the row,
        // so it works after the fill has ended.
        auto choose = [row, value](int direction) {
            if (row.chooser) row.chooser(direction);
            // The label is read back through the getter rather than worked out here, so it shows
            // what the chooser really left, even if the value did not move.
            if (value && row.getter) value->text = row.getter();
        };
        createButton(
            "<", [choose] { choose(-1); }, o);
        createButton(
            ">", [choose] { choose(1); }, o);
    });
}

// Makes the copy under this panel's own object and then moves it into `parent`. A missing template
// is logged and gives null, which the three makers below pass on, so one bad name costs its item
// and not the whole row.
engine::SceneObject* DebugPanel::Copy(const std::string& templateName,
                                      engine::SceneObject& parent) {
    engine::SceneObject* copy =
        engine::Templates::Instantiate(templateName, gameObject().position(), &gameObject());
    if (!copy) {
        engine::Log::Error("Debug panel: no template '" + templateName + "'");
        return nullptr;
    }
    // Interface placement is the layout's; the object's own offset stays zero.
    copy->SetParent(&parent, false);
    copy->SetLocalPosition({0, 0, 0});
    return copy;
}

// Null when the template is missing or holds no label. In the second case the copy still stays in
// the row.
engine::UiText* DebugPanel::createText(const std::string& name, engine::SceneObject& parent) {
    engine::SceneObject* copy = Copy(text, parent);
    engine::UiText* label = copy ? copy->GetComponentInChildren<engine::UiText>(true) : nullptr;
    if (label) label->text = name;
    return label;
}

engine::TextInput* DebugPanel::createInputField(const std::string& value,
                                                engine::SceneObject& parent) {
    engine::SceneObject* copy = Copy(inputField, parent);
    engine::TextInput* input =
        copy ? copy->GetComponentInChildren<engine::TextInput>(true) : nullptr;
    // The starting text is set straight on the field. The caller gets the field back to read what
    // was typed later.
    if (input) input->text = value;
    return input;
}

engine::Button* DebugPanel::createButton(const std::string& name, std::function<void()> action,
                                         engine::SceneObject& parent) {
    engine::SceneObject* copy = Copy(button, parent);
    engine::Button* b = copy ? copy->GetComponentInChildren<engine::Button>(true) : nullptr;
    if (!b) return nullptr;
    // `copy` cannot be null here, since a button was found in it. A button template without a
    // label still works, only without its name.
    if (auto* label = copy->GetComponentInChildren<engine::UiText>(true)) label->text = name;
    b->onClick.Subscribe(
        [action = std::move(action)] {
            if (action) action();
        },
        b);
    return b;
}

}  // namespace inkworm
