// debug_panel.hpp: the view of one debug panel: its title and its rows, built from a Panel
// description out of three templates (a button with a label, a label, a one-line input).
#pragma once

#include <locale>
#include <sstream>
#include <string>

#include "engine/core/object.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/ui/widgets.hpp"
#include "game/data/text_forms.hpp"
#include "game/debug/panel.hpp"
#include "game/util/component_extensions.hpp"

namespace inkworm {

class DebugPanel : public engine::Component {
  public:
    engine::Ref<engine::UiText> mTitle;
    // Stacks the rows top to bottom; the panel sets how.
    engine::Ref<engine::SceneObject> mContent;
    // Template names (engine::Templates) received in Init.
    std::string button;
    std::string text;
    std::string inputField;

    // Row heights and the spacing line, in canvas units.
    static constexpr float kRowHeight = 110;
    static constexpr float kRowSpacing = 100;
    static constexpr float kDelimiterHeight = 50;

    void Init(const Panel& panel, const std::string& buttonTemplate,
              const std::string& textTemplate, const std::string& inputFieldTemplate);
    // The old rows go at the end of the frame.
    void Clear();

    void createButtonsRow(const ButtonsRow& buttonsRow, engine::SceneObject& parent);
    template <class T>
    void createEditValueRow(const EditValueRow<T>& editValueRow, engine::SceneObject& parent);
    void createEditStringValueRow(const EditStringValueRow& editValueRow,
                                  engine::SceneObject& parent);
    void createChooseValueRow(const ChooseValueRow& chooseValueRow, engine::SceneObject& parent);

    engine::UiText* createText(const std::string& name, engine::SceneObject& parent);
    engine::TextInput* createInputField(const std::string& value, engine::SceneObject& parent);
    engine::Button* createButton(const std::string& name, std::function<void()> action,
                                 engine::SceneObject& parent);

    // Numbers as the game writes them everywhere: "." decimal point, no grouping.
    template <class T>
    static std::string ValueText(T value) {
        std::ostringstream out;
        out.imbue(std::locale::classic());
        out << value;
        return out.str();
    }
    // A float in full, as the preference store writes it: 0.1234567 and 1234567 keep every digit.
    static std::string ValueText(float value) { return TextForm::FromFloat(value); }

  private:
    // The row's object now, under `parent`; `fill` adds its contents one frame later (the
    // row lays itself out then), unless the row is gone by then.
    void CreateRow(std::int32_t index, engine::SceneObject& parent,
                   std::function<void(engine::SceneObject&)> fill);
    // Made under the panel's own object, then moved under `parent`.
    engine::SceneObject* Copy(const std::string& templateName, engine::SceneObject& parent);
};

template <class T>
void DebugPanel::createEditValueRow(const EditValueRow<T>& editValueRow,
                                    engine::SceneObject& parent) {
    CreateRow(editValueRow.index, parent, [this, row = editValueRow](engine::SceneObject& o) {
        createText(row.name, o);
        engine::Ref<engine::UiText> value =
            createText(row.getter ? ValueText(row.getter()) : "", o);
        auto step = [row, value](bool up) {
            if (row.adder) row.adder(up);
            if (value && row.getter) value->text = ValueText(row.getter());
        };
        createButton(
            "+", [step] { step(true); }, o);
        createButton(
            "-", [step] { step(false); }, o);
    });
}

}  // namespace inkworm
