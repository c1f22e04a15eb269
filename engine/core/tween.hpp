// tween.hpp: the tweening facility: values driven from where they are to a target over game
// time through a getter and a setter, and sequences that place tweens, pauses and callbacks
// on a timeline. Tweens advance once per frame, after routines.
#pragma once

#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <memory>

namespace engine {

class Object;
class SceneObject;

enum class Ease : std::uint8_t {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine
};
// The ease every tween gets unless told otherwise.
constexpr Ease kDefaultEase = Ease::OutQuad;
float ApplyEase(Ease ease, float t);

// Restart: each loop starts again from the values the first loop started with.
// Yoyo: every other loop runs backwards. Incremental: each loop goes on from the last end.
// Sequences loop in Restart mode whatever they are given.
enum class LoopMode : std::uint8_t { Restart, Yoyo, Incremental };

namespace detail {
class TweenNode;
class SequenceNode;
}  // namespace detail

// A handle to a tween or sequence. A tween starts playing at the game time it is made (its
// start value is read in the first tween phase); a tween put into a sequence plays as part of
// it instead. An empty or finished handle ignores every call.
class Tween {
  public:
    Tween() = default;

    Tween& SetEase(Ease ease);
    // count: loops to play (1 = once); -1 loops without end (top-level tweens only).
    Tween& SetLoops(int count, LoopMode mode = LoopMode::Restart);
    // The end value is read as an offset from the start value.
    Tween& SetRelative(bool relative = true);
    // Waits this long before starting (top-level tweens only).
    Tween& SetDelay(double seconds);
    // Binds the tween to an object: once it is destroyed the tween stops writing and dies
    // without completing. Tweens made by the helpers below are bound to their object.
    Tween& SetTarget(const Object& target);
    // Called once when the tween finishes its last loop (never when killed or its target died).
    Tween& OnComplete(std::function<void()> callback);

    // Stops it at once without touching its values again; with `complete`, jumps to the end
    // first and runs the completion callback.
    void Kill(bool complete = false);
    // Jumps to the end and completes (loops without end: the end of the current loop).
    void Complete();

    // Not yet finished, killed or dropped with its target.
    bool IsActive() const;
    bool IsComplete() const;
    // Seconds of one loop; of all loops with `includeLoops` (infinite for -1).
    double Duration(bool includeLoops = false) const;
    // Seconds played since it started (delay excluded), loops included.
    double Elapsed() const;
    int CompletedLoops() const;
    explicit operator bool() const { return static_cast<bool>(node_); }

  protected:
    friend class Tweens;
    friend class Sequence;
    explicit Tween(std::shared_ptr<detail::TweenNode> node) : node_(std::move(node)) {}
    std::shared_ptr<detail::TweenNode> node_;
};

// A timeline of tweens, pauses and callbacks. Append places a step after everything before
// it; Join starts a step together with the step placed last; Insert places it at a time.
class Sequence : public Tween {
  public:
    Sequence() = default;

    Sequence& Append(const Tween& tween);
    Sequence& Join(const Tween& tween);
    Sequence& Insert(double atSeconds, const Tween& tween);
    Sequence& AppendInterval(double seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(double atSeconds, std::function<void()> callback);

    Sequence& SetLoops(int count, LoopMode mode = LoopMode::Restart) {
        Tween::SetLoops(count, mode);
        return *this;
    }
    Sequence& SetTarget(const Object& target) {
        Tween::SetTarget(target);
        return *this;
    }
    Sequence& SetDelay(double seconds) {
        Tween::SetDelay(seconds);
        return *this;
    }
    Sequence& OnComplete(std::function<void()> callback) {
        Tween::OnComplete(std::move(callback));
        return *this;
    }

  private:
    friend class Tweens;
    explicit Sequence(std::shared_ptr<detail::SequenceNode> node);
    detail::SequenceNode* seq() const;
};

class Tweens {
  public:
    static Tween To(std::function<float()> get, std::function<void(float)> set, float end,
                    double seconds);
    static Tween To(std::function<glm::vec2()> get, std::function<void(glm::vec2)> set,
                    glm::vec2 end, double seconds);
    static Tween To(std::function<glm::vec3()> get, std::function<void(glm::vec3)> set,
                    glm::vec3 end, double seconds);
    static Tween To(std::function<glm::vec4()> get, std::function<void(glm::vec4)> set,
                    glm::vec4 end, double seconds);
    static Sequence NewSequence();

    // Helpers bound to the object: world position, local position, local scale, rotation.
    static Tween Move(SceneObject& object, glm::vec3 worldEnd, double seconds);
    static Tween LocalMove(SceneObject& object, glm::vec3 localEnd, double seconds);
    static Tween Scale(SceneObject& object, glm::vec3 localScaleEnd, double seconds);
    static Tween Rotate(SceneObject& object, float degreesEnd, double seconds);

    // Kills every top-level tween bound to `target`; returns how many.
    static int KillAll(const Object& target, bool complete = false);
    // Top-level tweens and sequences still playing.
    static int ActiveCount();
    static bool AnyActive();  // ActiveCount() > 0, stopping at the first
    // Some tween plays and every one playing loops without end: a looping demonstration
    // (the hand's), nothing that finishes.
    static bool OnlyEndlessActive();
};

}  // namespace engine
