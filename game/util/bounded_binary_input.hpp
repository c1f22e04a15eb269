// bounded_binary_input.hpp: reads cereal's portable byte form (what PortableBinaryOutputArchive
// writes) from bytes in memory, trusting no size in them: a length or count larger than the
// bytes left fails with a clear error before anything is allocated for it. cereal's own reader
// resizes a container to whatever count the bytes claim, so ten bytes could ask for gigabytes.
#pragma once

#include <cereal/archives/portable_binary.hpp>
#include <cereal/cereal.hpp>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

namespace inkworm {

class BoundedBinaryInputArchive
    : public cereal::InputArchive<BoundedBinaryInputArchive, cereal::AllowEmptyClassElision> {
  public:
    // The bytes must outlive the archive. The first byte says whether the writer was little
    // endian, as the portable form starts.
    explicit BoundedBinaryInputArchive(std::string_view bytes)
        : cereal::InputArchive<BoundedBinaryInputArchive, cereal::AllowEmptyClassElision>(this),
          bytes_(bytes) {
        std::uint8_t writerLittleEndian = 0;
        (*this)(writerLittleEndian);
        const std::uint16_t probe = 1;
        std::uint8_t first = 0;
        std::memcpy(&first, &probe, 1);
        swap_ = (first == 1) != (writerLittleEndian != 0);
    }

    std::size_t bytesLeft() const { return bytes_.size() - pos_; }

    // Copies `size` bytes of elements `DataSize` bytes wide, in this machine's byte order.
    template <std::size_t DataSize>
    void loadBinary(void* data, std::uint64_t size) {
        if (size > bytesLeft())
            throw cereal::Exception("the bytes end early: " + std::to_string(size) + " wanted, " +
                                    std::to_string(bytesLeft()) + " left");
        if (size == 0) return;  // an empty container may have no storage at all
        auto* out = static_cast<unsigned char*>(data);
        std::memcpy(out, bytes_.data() + pos_, static_cast<std::size_t>(size));
        pos_ += static_cast<std::size_t>(size);
        if (swap_ && DataSize > 1) {
            for (std::uint64_t i = 0; i + DataSize <= size; i += DataSize)
                for (std::uint64_t a = i, b = i + DataSize - 1; a < b; ++a, --b)
                    std::swap(out[a], out[b]);
        }
    }

    // Every element of a container or character of a text takes at least one byte, so a
    // count beyond the bytes left cannot be true.
    void checkCount(std::uint64_t count) const {
        if (count > bytesLeft())
            throw cereal::Exception("a size of " + std::to_string(count) + " is larger than the " +
                                    std::to_string(bytesLeft()) + " bytes left");
    }

  private:
    std::string_view bytes_;
    std::size_t pos_ = 0;
    bool swap_ = false;
};

template <class T>
std::enable_if_t<std::is_arithmetic_v<T>> CEREAL_LOAD_FUNCTION_NAME(BoundedBinaryInputArchive& ar,
                                                                    T& t) {
    ar.template loadBinary<sizeof(T)>(&t, sizeof t);
}

template <class T>
void CEREAL_SERIALIZE_FUNCTION_NAME(BoundedBinaryInputArchive& ar, cereal::NameValuePair<T>& t) {
    ar(t.value);
}

template <class T>
void CEREAL_SERIALIZE_FUNCTION_NAME(BoundedBinaryInputArchive& ar, cereal::SizeTag<T>& t) {
    ar(t.size);
    ar.checkCount(static_cast<std::uint64_t>(t.size));
}

template <class T>
void CEREAL_LOAD_FUNCTION_NAME(BoundedBinaryInputArchive& ar, cereal::BinaryData<T>& bd) {
    using Element = std::remove_pointer_t<T>;
    ar.template loadBinary<sizeof(Element)>(bd.data, static_cast<std::uint64_t>(bd.size));
}

}  // namespace inkworm

// What cereal's type checks need to pair this reader with the portable writer.
namespace cereal::traits::detail {
template <>
struct get_output_from_input<inkworm::BoundedBinaryInputArchive> {
    using type = cereal::PortableBinaryOutputArchive;
};
}  // namespace cereal::traits::detail
