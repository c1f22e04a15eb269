// action_controller.hpp: the game's static event hub. Components that do not hold each other
// talk through these named events; the scene controller clears them at every scene load.
#pragma once

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/object.hpp"

namespace inkworm {

// A multicast handler list that always starts with a no-op handler. A raise calls the list as
// it stood when the raise began. Handlers bound to (owner, operation) can be removed again:
// Remove drops the last entry with the same pair. A component's handler stops running once the
// component is destroyed, so a subscriber that forgot to let go is skipped instead of called.
template <class... Args>
class GameEvent {
  public:
    using Handler = std::function<void(Args...)>;

    GameEvent() { Reset(); }

    template <class C>
    void Add(C* owner, void (C::*operation)(Args...)) {
        if constexpr (std::is_base_of_v<engine::Object, C>) {
            Append(owner, KeyOf(operation),
                   [life = owner->lifetime(), owner, operation](Args... a) {
                       if (life->alive) (owner->*operation)(a...);
                   });
        } else {
            Append(owner, KeyOf(operation),
                   [owner, operation](Args... a) { (owner->*operation)(a...); });
        }
    }
    template <class C>
    void Remove(C* owner, void (C::*operation)(Args...)) {
        RemoveLast(owner, KeyOf(operation));
    }
    void Add(void (*function)(Args...)) { Append(nullptr, KeyOf(function), function); }
    void Remove(void (*function)(Args...)) { RemoveLast(nullptr, KeyOf(function)); }
    // A handler with an explicit key, for lambdas that must be removable.
    void Add(const void* owner, const std::string& key, Handler handler) {
        Append(owner, "k:" + key, std::move(handler));
    }
    void Remove(const void* owner, const std::string& key) { RemoveLast(owner, "k:" + key); }

    void Raise(Args... args) const {
        auto snapshot = list_;
        for (const Entry& e : *snapshot) e.handler(args...);
    }
    void operator()(Args... args) const { Raise(args...); }

    // Back to the no-op handler alone.
    void Reset() {
        list_ = std::make_shared<const std::vector<Entry>>(
            std::vector<Entry>{{nullptr, "", [](Args...) {}}});
    }
    // Entries, the no-op handler included.
    int Count() const { return static_cast<int>(list_->size()); }

  private:
    struct Entry {
        const void* owner;
        std::string key;  // empty for the no-op handler, which is never removed
        Handler handler;
    };

    template <class P>
    static std::string KeyOf(P pointer) {
        std::string key(sizeof(P), '\0');
        std::memcpy(key.data(), &pointer, sizeof(P));
        return "p:" + key;
    }
    void Append(const void* owner, std::string key, Handler handler) {
        auto next = std::make_shared<std::vector<Entry>>(*list_);
        next->push_back({owner, std::move(key), std::move(handler)});
        list_ = std::move(next);
    }
    void RemoveLast(const void* owner, const std::string& key) {
        for (std::size_t i = list_->size(); i-- > 1;) {
            const Entry& e = (*list_)[i];
            if (e.owner == owner && e.key == key) {
                auto next = std::make_shared<std::vector<Entry>>(*list_);
                next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
                list_ = std::move(next);
                return;
            }
        }
    }

    std::shared_ptr<const std::vector<Entry>> list_;
};

class ActionController {
  public:
    static inline GameEvent<bool> ChangeSoundsState;
    static inline GameEvent<> TutorialStarted;
    static inline GameEvent<> HintStarted;
    static inline GameEvent<> HintEnded;
    static inline GameEvent<> StartGame;
    static inline GameEvent<> EndGame;
    static inline GameEvent<int> LoadLevel;
    static inline GameEvent<int> LevelLoaded;
    static inline GameEvent<int, bool> LevelEnded;
    static inline GameEvent<> PlayersInfoChanged;
    static inline GameEvent<const std::string&> Action_ButtonClick;
    static inline GameEvent<const std::vector<int>&> changeGrid;
    static inline GameEvent<> MenuRateClick;
    static inline GameEvent<> MenuShareClick;
    static inline GameEvent<> RateUsDialogRateClick;
    static inline GameEvent<> RateUsDialogLaterClick;
    static inline GameEvent<bool> PauseGame;
    static inline GameEvent<> RemoveDraggedFigure;
    static inline GameEvent<> FigureWasPuttedDown;
    static inline GameEvent<> MoveWasStopped;
    static inline GameEvent<> ShowHint;
    static inline GameEvent<int> RestartLevel;
    static inline GameEvent<int> RestartClick;
    static inline GameEvent<bool> ButtonUp;
    static inline GameEvent<const std::vector<int>&> CellsToGrid;
    // A drag pushed the snake's head (isHead) or tail toward square (x, y), which it may not
    // enter: a wall, the board's edge, the body, or off the tail's trail. Raised at most once
    // per square per grab, so a pointer held against a wall does not repeat it.
    static inline GameEvent<bool, int, int> MoveWasRefused;
    // The player took hold of the snake by its head (true) or its tail.
    static inline GameEvent<bool> SnakeWasGrabbed;
    // A tail drag backed the snake out by one square.
    static inline GameEvent<> TailWasMoved;

    // Drops every subscriber of 26 events; HintStarted and HintEnded keep theirs.
    static void Clear();
};

}  // namespace inkworm
