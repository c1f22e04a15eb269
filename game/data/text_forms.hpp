// text_forms.hpp: the text forms in which the preference store keeps numbers, switches and
// arrays. Always the "C" forms ("." decimal point, no group separators), whatever locale
// the device runs in, so a save written on one phone reads on every other.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace inkworm {

// A rows x columns array of integers, stored row by row.
class Int2DArray {
  public:
    Int2DArray() = default;
    // A negative size counts as 0.
    Int2DArray(int rows, int columns)
        : rows_(rows < 0 ? 0 : rows),
          columns_(columns < 0 ? 0 : columns),
          values_(size_t(rows_) * size_t(columns_)) {}
    int Rows() const { return rows_; }
    int Columns() const { return columns_; }
    std::int32_t& operator()(int r, int c) {
        return values_[size_t(r) * size_t(columns_) + size_t(c)];
    }
    std::int32_t operator()(int r, int c) const {
        return values_[size_t(r) * size_t(columns_) + size_t(c)];
    }
    bool operator==(const Int2DArray&) const = default;

  private:
    int rows_ = 0;
    int columns_ = 0;
    std::vector<std::int32_t> values_;
};

namespace TextForm {

std::string FromInt(std::int32_t value);
// Optional surrounding blanks and a leading sign; nullopt for anything else or out of range.
std::optional<std::int32_t> ToInt(std::string_view text);
// The shortest text that reads back as the same float.
std::string FromFloat(float value);
std::optional<float> ToFloat(std::string_view text);

std::string FromBool(bool value);

std::vector<std::string> Split(std::string_view text, char separator);
std::string Join(const std::vector<std::string>& items, char separator);

std::string FromIntArray(const std::vector<std::int32_t>& values);
// Throws std::invalid_argument when an item is empty or not an integer.
std::vector<std::int32_t> ToIntArray(std::string_view text);

std::string FromInt2DArray(const Int2DArray& values);
// Throws std::invalid_argument for a bad item, std::out_of_range for a row shorter than the first.
Int2DArray ToInt2DArray(std::string_view text);

}  // namespace TextForm
}  // namespace inkworm
