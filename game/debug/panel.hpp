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
    std::int32_t Index = 0;
    std::string Name;
    std::function<T()> Getter;
    // true steps up, false steps down.
    std::function<void(bool)> Adder;
};

struct EditStringValueRow {
    std::int32_t Index = 0;
    std::string Name;
    std::function<std::string()> Getter;
    std::function<void(const std::string&)> Setter;
};

struct ChooseValueRow {
    std::int32_t Index = 0;
    std::string Name;
    // The current choice as text.
    std::function<std::string()> Getter;
    // -1 for the previous choice, +1 for the next.
    std::function<void(int)> Chooser;
};

struct PanelButton {
    std::string Name;
    std::function<void()> Action;  // may be empty
};

struct ButtonsRow {
    std::int32_t Index = 0;
    std::vector<PanelButton> Buttons;
};

// A list left empty is a list the panel does not have.
struct Panel {
    std::string Name;
    std::vector<ButtonsRow> ButtonsRows;
    std::vector<EditValueRow<int>> EditIntValueRows;
    std::vector<EditValueRow<float>> EditFloatValueRows;
    std::vector<EditStringValueRow> EditStringValueRows;
    std::vector<ChooseValueRow> ChooseValueRows;
    // Row positions after which a spacing line follows.
    std::vector<std::int32_t> Delimiters;
};

}  // namespace inkworm
