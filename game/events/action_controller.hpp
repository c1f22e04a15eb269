// action_controller.hpp: the game's static event hub. Components that do not hold each other
// talk through these named events; the scene controller clears them at every scene load.
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/object.hpp"

namespace inkworm {

// A subscription that lets go of its handler when it goes. Held as a member of the subscriber,
// it ends with it: no Awake/OnDestroy pair of Add and Remove can drift apart.
class Subscription {
  public:
    Subscription() = default;
    explicit Subscription(std::function<void()> drop) : drop_(std::move(drop)) {}
    Subscription(Subscription&& other) noexcept : drop_(std::exchange(other.drop_, nullptr)) {}
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Reset();
            drop_ = std::exchange(other.drop_, nullptr);
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Reset(); }
    // Lets go now (nothing when already let go).
    void Reset() {
        if (auto drop = std::exchange(drop_, nullptr)) drop();
    }

  private:
    std::function<void()> drop_;
};

// Whether a scene load drops an event's subscribers (ActionController::Clear).
enum class OnSceneLoad { Clear, Keep };

// What Clear resets: every event made with OnSceneLoad::Clear registers itself here.
class ClearedEvents {
  public:
    static void Register(std::function<void()> reset) { List().push_back(std::move(reset)); }
    static void ResetAll() {
        for (const auto& reset : List()) reset();
    }

  private:
    static std::vector<std::function<void()>>& List() {
        static std::vector<std::function<void()>> list;
        return list;
    }
};

// A multicast handler list that always starts with a no-op handler. A raise calls the list as
// it stood when the raise began. Handlers bound to (owner, operation) can be removed again:
// Remove drops the last entry with the same pair. A component's handler stops running once the
// component is destroyed, so a subscriber that forgot to let go is skipped instead of called.
template <class... Args>
class GameEvent {
  public:
    using Handler = std::function<void(Args...)>;

    GameEvent() { Reset(); }
    explicit GameEvent(OnSceneLoad onLoad) {
        Reset();
        if (onLoad == OnSceneLoad::Clear) ClearedEvents::Register([this] { Reset(); });
    }

    // Add, with a handle that removes this very entry when it goes.
    template <class C>
    [[nodiscard]] Subscription Subscribe(C* owner, void (C::*operation)(Args...)) {
        Add(owner, operation);
        return Subscription([this, id = lastId_] { RemoveId(id); });
    }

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
        std::uint64_t id = 0;
    };

    template <class P>
    static std::string KeyOf(P pointer) {
        std::string key(sizeof(P), '\0');
        std::memcpy(key.data(), &pointer, sizeof(P));
        return "p:" + key;
    }
    void Append(const void* owner, std::string key, Handler handler) {
        auto next = std::make_shared<std::vector<Entry>>(*list_);
        next->push_back({owner, std::move(key), std::move(handler), ++lastId_});
        list_ = std::move(next);
    }
    void RemoveId(std::uint64_t id) {
        for (std::size_t i = list_->size(); i-- > 1;)
            if ((*list_)[i].id == id) {
                auto next = std::make_shared<std::vector<Entry>>(*list_);
                next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
                list_ = std::move(next);
                return;
            }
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
    std::uint64_t lastId_ = 0;
};

class ActionController {
  public:
    static inline GameEvent<bool> ChangeSoundsState{OnSceneLoad::Clear};
    static inline GameEvent<> TutorialStarted{OnSceneLoad::Clear};
    static inline GameEvent<> HintStarted{OnSceneLoad::Keep};
    static inline GameEvent<> HintEnded{OnSceneLoad::Keep};
    static inline GameEvent<> StartGame{OnSceneLoad::Clear};
    static inline GameEvent<> EndGame{OnSceneLoad::Clear};
    static inline GameEvent<int> LoadLevel{OnSceneLoad::Clear};
    static inline GameEvent<int> LevelLoaded{OnSceneLoad::Clear};
    static inline GameEvent<int, bool> LevelEnded{OnSceneLoad::Clear};
    static inline GameEvent<> PlayersInfoChanged{OnSceneLoad::Clear};
    static inline GameEvent<const std::string&> Action_ButtonClick{OnSceneLoad::Clear};
    static inline GameEvent<const std::vector<int>&> changeGrid{OnSceneLoad::Clear};
    static inline GameEvent<> MenuRateClick{OnSceneLoad::Clear};
    static inline GameEvent<> MenuShareClick{OnSceneLoad::Clear};
    static inline GameEvent<> RateUsDialogRateClick{OnSceneLoad::Clear};
    static inline GameEvent<> RateUsDialogLaterClick{OnSceneLoad::Clear};
    static inline GameEvent<bool> PauseGame{OnSceneLoad::Clear};
    static inline GameEvent<> RemoveDraggedFigure{OnSceneLoad::Clear};
    static inline GameEvent<> FigureWasPuttedDown{OnSceneLoad::Clear};
    static inline GameEvent<> MoveWasStopped{OnSceneLoad::Clear};
    static inline GameEvent<> ShowHint{OnSceneLoad::Clear};
    static inline GameEvent<int> RestartLevel{OnSceneLoad::Clear};
    static inline GameEvent<int> RestartClick{OnSceneLoad::Clear};
    static inline GameEvent<bool> ButtonUp{OnSceneLoad::Clear};
    static inline GameEvent<const std::vector<int>&> CellsToGrid{OnSceneLoad::Clear};
    // A drag pushed the snake's head (isHead) or tail toward square (x, y), which it may not
    // enter: a wall, the board's edge, the body, or off the tail's trail. Raised at most once
    // per square per grab, so a pointer held against a wall does not repeat it.
    static inline GameEvent<bool, int, int> MoveWasRefused{OnSceneLoad::Clear};
    // The player took hold of the snake by its head (true) or its tail.
    static inline GameEvent<bool> SnakeWasGrabbed{OnSceneLoad::Clear};
    // A tail drag backed the snake out by one square.
    static inline GameEvent<> TailWasMoved{OnSceneLoad::Clear};

    // Drops every subscriber of the events made with OnSceneLoad::Clear (all but HintStarted
    // and HintEnded).
    static void Clear();
};

}  // namespace inkworm
