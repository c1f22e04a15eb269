// list_extensions.hpp: picking, copying and slicing lists. An absent list is a null pointer;
// "default" is a value-initialised element (null for pointers).
#pragma once

#include <cereal/archives/binary.hpp>
#include <cereal/types/memory.hpp>
#include <cereal/types/string.hpp>
#include <cereal/types/vector.hpp>
#include <memory>
#include <optional>
#include <sstream>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/random.hpp"
#include "game/levels/pseudorandom.hpp"

namespace inkworm {

class ListExtensions {
  public:
    template <class T>
    static T GetRandomOrDefault(const std::vector<T>* list) {
        if (!list || list->empty()) return T{};
        return (*list)[static_cast<std::size_t>(
            engine::Random::Range(0, static_cast<int>(list->size())))];
    }
    template <class T>
    static T GetRandomOrDefault(const std::vector<T>& list) {
        return GetRandomOrDefault(&list);
    }

    // Advances the pseudo-random counter by one per pick.
    template <class T>
    static T GetPseudorandomOrDefault(const std::vector<T>* list, std::int32_t key) {
        if (!list || list->empty()) return T{};
        auto index =
            Pseudorandom::NextPseudoRandomFor(static_cast<std::int32_t>(list->size()), key);
        if (index < 0 || static_cast<std::size_t>(index) >= list->size()) return T{};
        return (*list)[static_cast<std::size_t>(index)];
    }
    template <class T>
    static T GetPseudorandomOrDefault(const std::vector<T>& list, std::int32_t key) {
        return GetPseudorandomOrDefault(&list, key);
    }

    // Elements are shared pointers whose Clone() returns a shared pointer to a base; a clone
    // that is not a T is a std::bad_cast. A null element clones to null.
    template <class T>
    static std::optional<std::vector<std::shared_ptr<T>>> Clone(
        const std::vector<std::shared_ptr<T>>* list) {
        if (!list) return std::nullopt;
        std::vector<std::shared_ptr<T>> out;
        out.reserve(list->size());
        for (const auto& e : *list) {
            if (!e) {
                out.push_back(nullptr);
                continue;
            }
            auto copy = e->Clone();
            auto typed = std::dynamic_pointer_cast<T>(copy);
            if (copy && !typed) throw std::bad_cast();
            out.push_back(std::move(typed));
        }
        return out;
    }

    // An independent copy of the whole object graph, through cereal's binary archive (the
    // type needs a cereal serialize function; a failure throws to the caller).
    template <class T>
    static T DeepCopy(const T& item) {
        std::stringstream stream(std::ios::in | std::ios::out | std::ios::binary);
        {
            cereal::BinaryOutputArchive out(stream);
            out(item);
        }
        stream.seekg(0);
        T copy{};
        {
            cereal::BinaryInputArchive in(stream);
            in(copy);
        }
        return copy;
    }

    template <class T>
    static std::optional<std::vector<T>> TakeLast(const std::vector<T>* list, std::int32_t n) {
        if (!list) return std::nullopt;
        std::int64_t count = static_cast<std::int64_t>(list->size());
        std::int64_t skip = std::max<std::int64_t>(0, count - n);
        if (skip > count) skip = count;
        return std::vector<T>(list->begin() + skip, list->end());
    }
};

}  // namespace inkworm
