// signal.hpp: a small multicast notification (the scene-loaded event and the like). A raise
// works on the handlers as they stood when it began; handlers bound to an owner are dropped
// once that owner is destroyed.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/object.hpp"

namespace engine {

template <class... Args>
class Signal {
  public:
    using Handler = std::function<void(Args...)>;

    // Returns an id for Unsubscribe. With an owner, the handler goes quiet when it dies.
    int Subscribe(Handler handler, const Object* owner = nullptr) {
        auto next = std::make_shared<std::vector<Entry>>(*list_);
        next->push_back(
            {++lastId_, owner ? owner->lifetime() : nullptr, owner != nullptr, std::move(handler)});
        list_ = std::move(next);
        return lastId_;
    }
    void Unsubscribe(int id) {
        auto next = std::make_shared<std::vector<Entry>>();
        for (const Entry& e : *list_)
            if (e.id != id) next->push_back(e);
        list_ = std::move(next);
    }
    void Raise(Args... args) {
        auto snapshot = list_;
        for (const Entry& e : *snapshot) {
            if (e.owned && !(e.owner && e.owner->alive)) continue;
            if (e.handler) e.handler(args...);
        }
    }
    void Clear() { list_ = std::make_shared<std::vector<Entry>>(); }
    std::size_t Count() const { return list_->size(); }

  private:
    struct Entry {
        int id;
        std::shared_ptr<Lifetime> owner;
        bool owned;
        Handler handler;
    };
    std::shared_ptr<std::vector<Entry>> list_ = std::make_shared<std::vector<Entry>>();
    int lastId_ = 0;
};

}  // namespace engine
