// delegate_extensions.hpp: calling a delegate only when it is set.
#pragma once

#include <functional>
#include <utility>

namespace inkworm {

class DelegateExtensions {
  public:
    template <class... Args, class... Given>
    static void SafeInvoke(const std::function<void(Args...)>& action, Given&&... args) {
        if (action) action(std::forward<Given>(args)...);
    }
};

}  // namespace inkworm
