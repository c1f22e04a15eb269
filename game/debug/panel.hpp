// panel.hpp: the plain description of a debug panel: its title and the rows it shows (number
// steppers, text editors, choosers, button rows) and where spacing lines go between groups.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace inkworm {

template <class T>
struct EditValueRow {
    std::int32_t index = 0;
    std::string name;
    std::function<T()> getter;
    // true steps up, false steps down.
    std::function<void(bool)> adder;
};

struct EditStringValueRow {
    std::int32_t index = 0;
    std::string name;
    std::function<std::string()> getter;
    std::function<void(const std::string&)> setter;
};

struct ChooseValueRow {
    std::int32_t index = 0;
    std::string name;
    // The current choice as text.
    std::function<std::string()> getter;
    // -1 for the previous choice, +1 for the next.
    std::function<void(int)> chooser;
};

struct PanelButton {
    std::string name;
    std::function<void()> action;  // may be empty
};

struct ButtonsRow {
    std::int32_t index = 0;
    std::vector<PanelButton> buttons;
};

// A list left empty is a list the panel does not have.
struct Panel {
    std::string name;
    std::vector<ButtonsRow> buttonsRows;
    std::vector<EditValueRow<int>> editIntValueRows;
    std::vector<EditValueRow<float>> editFloatValueRows;
    std::vector<EditStringValueRow> editStringValueRows;
    std::vector<ChooseValueRow> chooseValueRows;
    // Row positions after which a spacing line follows.
    std::vector<std::int32_t> delimiters;
};

}  // namespace inkworm
