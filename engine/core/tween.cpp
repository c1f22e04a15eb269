// tween.cpp: tween and sequence timelines, and their stepping once per frame.
#include "engine/core/tween.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/engine_state.hpp"
#include "engine/core/log.hpp"
#include "engine/core/read_ahead.hpp"
#include "engine/core/scene_object.hpp"

namespace engine {

// Clamps `t` to 0..1 first, so a caller that overshoots gets the end value; each curve gives 0 at
// 0 and 1 at 1. Halfway, InQuad gives 0.25, OutQuad 0.75 and InOutQuad 0.5.
float ApplyEase(Ease ease, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    constexpr float kPi = 3.14159265358979323846f;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return t * (2 - t);
        case Ease::InOutQuad:
            return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic: {
            float u = t - 1;
            return u * u * u + 1;
        }
        case Ease::InOutCubic:
            return t < 0.5f ? 4 * t * t * t : 1 + 4 * (t - 1) * (t - 1) * (t - 1);
        case Ease::InSine:
            return 1 - std::cos(t * kPi / 2);
        case Ease::OutSine:
            return std::sin(t * kPi / 2);
        case Ease::InOutSine:
            return -(std::cos(kPi * t) - 1) / 2;
    }
    return t;
}

namespace detail {

void NoteTweenEnd();

// The timeline shared by value tweens and sequences. Goto turns a time since the start into a loop
// and a time within that loop; subclasses only apply the latter. `killed` and `completed` both end
// a node, while `nested` hands it from the engine's list to a sequence that drives it.
class TweenNode {
  public:
    virtual ~TweenNode() = default;

    // What every frame's step reads, together: on a scene larger than the caches each line
    // of a node is a wait.
    double createdAt = 0;
    double delay = 0;
    double elapsed = 0;
    double duration = 0;         // of one loop
    // A plain copy of the pointer in `extras`, so a step tests the target without touching that
    // second block. Whoever changes one must change the other.
    Lifetime* target = nullptr;  // held alive by extras->target
    // Lifetime::ended when the target was last seen alive: while it stands, it still is.
    mutable std::uint64_t targetSeenAt = ~std::uint64_t{0};
    int loops = 1;
    int loop = 0;
    Ease ease = kDefaultEase;
    LoopMode mode = LoopMode::Restart;
    bool relative = false;
    bool killed = false, completed = false, nested = false, started = false;
    // Read only when the tween is bound, ends or fails: kept apart, so the lines every frame
    // reads of the node are fewer.
    struct Extras {
        std::shared_ptr<Lifetime> target;
        std::string targetName;
        std::function<void()> onComplete;
    };
    std::unique_ptr<Extras> extras;
    Extras& More() {
        if (!extras) extras = std::make_unique<Extras>();
        return *extras;
    }
    void RunOnComplete() {
        if (extras && extras->onComplete) extras->onComplete();
    }

    double LoopDuration() const { return duration; }
    // With no target this is false. Otherwise the lifetime is read only when the global count has
    // moved: seen alive at 7 ended lifetimes, the target is not looked at again until the count is
    // 8.
    bool TargetDead() const {
        if (!target || targetSeenAt == Lifetime::ended) return false;
        if (!target->alive) return true;
        targetSeenAt = Lifetime::ended;
        return false;
    }
    int LoopCount() const { return loops < 0 ? -1 : std::max(loops, 1); }
    // Infinity for an endless tween means that `t >= total` in Goto does not hold for a finite
    // time, so such a tween does not finish by itself.
    double TotalDuration() const {
        return LoopCount() < 0 ? std::numeric_limits<double>::infinity()
                               : LoopDuration() * LoopCount();
    }

    // Plays up to `t` seconds from the start, loops included. Callbacks may kill it midway.
    void Goto(double t) {
        if (killed || completed) return;
        if (TargetDead()) {
            killed = true;
            return;
        }
        if (!started) {
            started = true;
            OnStart();
        }
        double d = LoopDuration();
        // Comes before the division by `d` below. It also completes an endless tween that has no
        // duration, after a single ApplyLocal.
        if (d <= 0) {  // nothing to spread over time: jump to the end
            ApplyLocal(0);
            if (!killed) completed = true;
            return;
        }
        int n = LoopCount();
        double total = TotalDuration();
        bool finishing = t >= total;
        // The last loop is capped at n - 1, since a time exactly at the end would floor to one
        // loop too many. With d = 2 and 3 loops, t = 5 lands in loop 2 with 1 s of it played,
        // while t = 6 floors to 3 but stays in loop 2, played to its full 2 s.
        int targetLoop = finishing ? n - 1 : static_cast<int>(std::floor(t / d));
        // A long frame may jump over whole loops. Each is still played to its end before the next
        // begins, so a sequence's callbacks in the skipped loops run too.
        while (loop < targetLoop) {
            ApplyLocal(d);
            if (killed) return;
            ++loop;
            BeginLoop();
        }
        ApplyLocal(finishing ? d : std::max(0.0, t - targetLoop * d));
        elapsed = std::min(t, total);
        // A kill from a setter or callback during ApplyLocal wins: the tween does not count as
        // completed and its completion callback stays silent.
        if (!killed && finishing) completed = true;
    }

    virtual void OnStart() {}
    virtual void ApplyLocal(double local) = 0;
    // A new loop begins (loop already counts it).
    virtual void BeginLoop() {}
    // Puts its values back to where its first loop started.
    virtual void Rewind() {}
    // Leaves `started` set, so OnStart does not run again and a replayed tween keeps the start and
    // end values it read the first time.
    virtual void ResetForReplay() {
        completed = false;
        loop = 0;
        elapsed = 0;
    }
};

template <class V>
class ValueTween : public TweenNode {
  public:
    // What every frame reads first; `get` only when the tween starts.
    std::function<void(V)> set;
    // Both are fixed once in OnStart; until then only `endArg`, the end as the caller gave it,
    // means anything.
    V from{}, to{};
    V endArg{};
    std::function<V()> get;

    void OnStart() override {
        // The start is read on the first step, not when the tween is made, so a delayed tween or a
        // later sequence step sets out from where earlier ones left the value. With a start of 3
        // and an argument of 2, a relative tween ends at 5, any other at 2.
        from = get();
        to = relative ? from + endArg : endArg;
    }
    void ApplyLocal(double local) override {
        // Goto has tested this already, but it may call here several times in one step, and the
        // getter or a setter in between may have ended the target.
        if (TargetDead()) {
            killed = true;
            return;
        }
        float u = duration <= 0 ? 1.0f : static_cast<float>(std::clamp(local / duration, 0.0, 1.0));
        V a = from, b = to;
        // Each loop sets out from where the previous one ended. From 0 to 10, loop 2 runs from 20
        // to 30.
        if (mode == LoopMode::Incremental) {
            V step = to - from;
            a = from + step * static_cast<float>(loop);
            b = a + step;
        }
        // Odd loops run backwards. Mirroring the time before easing makes the way back retrace the
        // way out: a quarter into loop 1 gives the same value as three quarters into loop 0.
        if (mode == LoopMode::Yoyo && loop % 2 == 1) u = 1 - u;
        float e = ApplyEase(ease, u);
        set(a + (b - a) * e);
    }
    // Before the start `from` holds no read value, so there is nothing to put back.
    void Rewind() override {
        if (started && !TargetDead()) set(from);
    }
};

class SequenceNode : public TweenNode {
  public:
    // Holds either a tween or a callback. `at` is in seconds from the start of the sequence's
    // loop, with the tween's own delay already added, and `done` is cleared for every new loop.
    struct Item {
        double at = 0;
        std::shared_ptr<TweenNode> node;
        std::function<void()> callback;
        bool done = false;
    };
    std::vector<Item> items;
    double lastStart = 0;
    bool sorted = false;

    // Takes over a tween that already sits in the engine's list; marking it nested makes
    // StepTweens skip it and the sweep drop it, while the item keeps it alive. The delay is folded
    // into the item's time because Goto knows nothing of delays: at 1 s, with a delay of 0.5 and a
    // length of 2, it starts at 1.5 and stretches the sequence to at least 3.5.
    void Add(double at, std::shared_ptr<TweenNode> node) {
        node->nested = true;
        NoteTweenEnd();
        if (node->loops < 0) node->loops = 1;  // an endless step would never let the sequence go on
        double end = at + node->delay + node->TotalDuration();
        items.push_back({at + node->delay, std::move(node), nullptr, false});
        lastStart = items.back().at;
        duration = std::max(duration, end);
    }
    // A callback past the current end lengthens the sequence, so that the clock reaches it.
    void AddCallback(double at, std::function<void()> fn) {
        items.push_back({at, nullptr, std::move(fn), false});
        lastStart = at;
        duration = std::max(duration, at);
    }

    // ApplyLocal stops at the first item not yet due, so it needs them in time order. The sort is
    // stable: items due at the same time run in the order they were added.
    void OnStart() override {
        std::stable_sort(items.begin(), items.end(),
                         [](const Item& a, const Item& b) { return a.at < b.at; });
        sorted = true;
    }
    void ApplyLocal(double local) override {
        for (Item& item : items) {
            if (item.done) continue;
            if (local < item.at) break;
            if (!item.node) {
                // Set before the call, so a callback that completes this very sequence does not
                // run itself again.
                item.done = true;
                if (item.callback) item.callback();
            } else {
                item.node->Goto(local - item.at);
                // A step's completion callback is run here because StepTweens passes nested nodes
                // by. A killed step counts as done without it, and the sequence moves on.
                if (item.node->completed || item.node->killed) {
                    item.done = true;
                    if (item.node->completed) item.node->RunOnComplete();
                }
            }
            // A callback may have killed the sequence; the later items must not run then.
            if (killed) return;
        }
    }
    void BeginLoop() override {
        Rewind();
        for (Item& item : items) {
            item.done = false;
            if (item.node) item.node->ResetForReplay();
        }
    }
    void Rewind() override {
        // Backwards, so that the earliest step has the last word. If one step moved a value from 0
        // to 5 and the next from 5 to 8, rewinding puts back 5, then 0; the other order would
        // leave it at 5.
        for (auto it = items.rbegin(); it != items.rend(); ++it)
            if (it->node && it->node->started) it->node->Rewind();
    }
    void ResetForReplay() override {
        TweenNode::ResetForReplay();
        for (Item& item : items) {
            item.done = false;
            // Does not clear `killed`, so a step killed in one loop is passed over in the next
            // ones.
            if (item.node) item.node->ResetForReplay();
        }
    }
};

void EraseTweensOnShutdown(EngineState& s) {
    s.tweens.clear();
}

// Counts a top-level tween leaving play through its handle or a sequence, for the sweep.
void NoteTweenEnd() {
    if (EngineState* s = StateIfRunning()) ++s->tweenEnds;
}

// What a step reads of a node: the common fields, the setter and the start and end values.
constexpr std::size_t kStepReads =
    sizeof(TweenNode) + sizeof(std::function<void(glm::vec4)>) + 2 * sizeof(glm::vec4);

// Plays each top-level tween to a time computed afresh from the game clock, not by adding up
// deltas, then drops those that ended.
void StepTweens(EngineState& s) {
    std::size_t count = s.tweens.size();  // tweens made by callbacks start next frame
    bool sweep = false;
    // A callback may end a tween that this walk has already passed. The loop cannot notice that,
    // but the count does.
    const std::uint64_t endsBefore = s.tweenEnds;
    for (std::size_t i = 0; i < count; ++i) {
        // Nothing leaves the list before the sweep below, so the node outlives its step even
        // if a callback grows the list; no reference count is taken per tween and frame.
        TweenNode* node = s.tweens[i].get();
        // Reading ahead four places on the node, all the lines a step reads (see the draw
        // walk's EachReadingAhead); its target's lifetime is read only after something was
        // destroyed.
        if (i + 4 < count) ReadAheadBytes(s.tweens[i + 4].get(), kStepReads);
        if (node->nested || node->killed || node->completed) {
            sweep = true;
            continue;
        }
        if (node->TargetDead()) {
            node->killed = true;
            sweep = true;
            continue;
        }
        // Negative while the delay lasts. Made at 10 s with a delay of 0.5, a tween is 0.25 s in
        // when the clock shows 10.75.
        double t = s.time - node->createdAt - node->delay;
        if (t < 0) continue;
        // A getter, setter or callback that throws ends its own tween only; the walk goes on with
        // the rest.
        try {
            node->Goto(t);
            if (node->completed && !node->killed) node->RunOnComplete();
            if (node->completed || node->killed) sweep = true;
        } catch (const std::exception& e) {
            Log::Error("A tween" +
                       (!node->extras || node->extras->targetName.empty()
                            ? std::string()
                            : " of '" + node->extras->targetName + "'") +
                       " failed: " + e.what());
            node->killed = true;
            sweep = true;
        } catch (...) {
            Log::Error("A tween failed with an unknown exception");
            node->killed = true;
            sweep = true;
        }
    }
    // The sweep is a second pass over every node, skipped when no node was seen finished above
    // and no handle killed, completed or nested one meanwhile.
    if (!sweep && s.tweenEnds == endsBefore) return;
    s.tweens.erase(
        std::remove_if(s.tweens.begin(), s.tweens.end(),
                       [](const auto& n) { return n->nested || n->killed || n->completed; }),
        s.tweens.end());
}

}  // namespace detail

// ---- handles ----------------------------------------------------------------------------------

namespace {
// Puts the node into the engine's list at once, so it plays even if the caller drops the handle.
// The node goes back through `out`; the returned handle is empty. Negative lengths become 0, which
// finishes on the first step.
template <class V>
Tween MakeValueTween(std::function<V()> get, std::function<void(V)> set, V end, double seconds,
                     std::shared_ptr<detail::TweenNode>* out) {
    auto node = std::make_shared<detail::ValueTween<V>>();
    node->get = std::move(get);
    node->set = std::move(set);
    node->endArg = end;
    node->duration = std::max(0.0, seconds);
    EngineState& s = State();
    node->createdAt = s.time;
    s.tweens.push_back(node);
    *out = node;
    return Tween();
}
// Copied when the target is bound, so a later failure can be logged without touching an object
// that may be gone.
std::string NameOf(const Object& target) {
    if (auto* o = dynamic_cast<const SceneObject*>(&target)) return o->name();
    if (auto* c = dynamic_cast<const Component*>(&target)) return c->gameObject().name();
    return {};
}
}  // namespace

Tween& Tween::SetEase(Ease ease) {
    if (node_) node_->ease = ease;
    return *this;
}
Tween& Tween::SetLoops(int count, LoopMode mode) {
    if (node_) {
        // Zero loops become one, and any negative count means endless.
        node_->loops = count < 0 ? -1 : std::max(count, 1);
        node_->mode = mode;
    }
    return *this;
}
Tween& Tween::SetRelative(bool relative) {
    // Read once, when the tween starts; changing it later has no effect.
    if (node_) node_->relative = relative;
    return *this;
}
Tween& Tween::SetDelay(double seconds) {
    // A sequence reads the delay when the tween is added to it, so set it before Append, Join or
    // Insert.
    if (node_) node_->delay = std::max(0.0, seconds);
    return *this;
}
Tween& Tween::SetTarget(const Object& target) {
    if (node_) {
        node_->More().target = target.lifetime();
        node_->target = node_->extras->target.get();
        // Forgets when the previous target was seen alive; otherwise an unchanged count would
        // vouch for the new target without a look at it.
        node_->targetSeenAt = ~std::uint64_t{0};
        node_->More().targetName = NameOf(target);
    }
    return *this;
}
Tween& Tween::OnComplete(std::function<void()> callback) {
    if (node_) node_->More().onComplete = std::move(callback);
    return *this;
}

// Leaves the values where they are and does not run the completion callback, unless `complete`
// asks for the jump to the end. Does nothing on an empty handle or a tween that has ended.
void Tween::Kill(bool complete) {
    if (!node_ || node_->killed || node_->completed) return;
    if (complete) {
        Complete();
        return;
    }
    node_->killed = true;
    detail::NoteTweenEnd();
}

void Tween::Complete() {
    if (!node_ || node_->killed || node_->completed) return;
    // Keeps the node alive should a callback reassign or destroy this handle.
    auto node = node_;
    detail::NoteTweenEnd();
    // An endless tween has no finite total, so the boundary after its current loop serves instead:
    // in loop 3 with loops of 2 s, (3 + 1) * 2 = 8.
    double end =
        node->LoopCount() < 0 ? (node->loop + 1) * node->LoopDuration() : node->TotalDuration();
    node->Goto(end);
    // Goto does not complete an endless tween, so it is marked here.
    node->completed = true;
    if (!node->killed) node->RunOnComplete();
}

// Also true during the delay. Tests the target itself, so it turns false as soon as the target is
// destroyed, before the next step marks the tween killed.
bool Tween::IsActive() const {
    return node_ && !node_->killed && !node_->completed && !node_->TargetDead();
}
bool Tween::IsComplete() const {
    return node_ && node_->completed;
}
double Tween::Duration(bool includeLoops) const {
    if (!node_) return 0;
    return includeLoops ? node_->TotalDuration() : node_->LoopDuration();
}
double Tween::Elapsed() const {
    return node_ ? node_->elapsed : 0;
}
int Tween::CompletedLoops() const {
    if (!node_) return 0;
    // `loop` stops at the last index: after three loops it reads 2, and the count gives 3.
    return node_->completed ? node_->LoopCount() : node_->loop;
}

Sequence::Sequence(std::shared_ptr<detail::SequenceNode> node) : Tween(std::move(node)) {}
// The cast holds because the constructor takes a SequenceNode. An empty handle gives null, so
// callers test `node_` first.
detail::SequenceNode* Sequence::seq() const {
    return static_cast<detail::SequenceNode*>(node_.get());
}

namespace {
// Items are sorted once, at the start, so a running sequence takes no more. A tween already
// started has its start value fixed, and one already nested would be driven twice.
bool CanNest(const std::shared_ptr<detail::TweenNode>& parent,
             const std::shared_ptr<detail::TweenNode>& child) {
    if (!parent || !child || parent == child) return false;
    if (child->nested || child->started || parent->started) {
        Log::Warning(
            "A tween that already plays (or sits in a sequence) cannot be added to a sequence");
        return false;
    }
    return true;
}
}  // namespace

// After appending 1 s and then 2 s, the second starts at 1 and the sequence lasts 3; a Join now
// would also start at 1.
Sequence& Sequence::Append(const Tween& tween) {
    if (CanNest(node_, tween.node_)) seq()->Add(seq()->duration, tween.node_);
    return *this;
}
Sequence& Sequence::Join(const Tween& tween) {
    if (CanNest(node_, tween.node_)) seq()->Add(seq()->lastStart, tween.node_);
    return *this;
}
// Also moves the point that a following Join lines up with.
Sequence& Sequence::Insert(double atSeconds, const Tween& tween) {
    if (CanNest(node_, tween.node_)) seq()->Add(std::max(0.0, atSeconds), tween.node_);
    return *this;
}
Sequence& Sequence::AppendInterval(double seconds) {
    if (node_ && !node_->started) {
        // Taken before the gap is added, so a Join after an interval starts together with the gap,
        // not after it.
        seq()->lastStart = seq()->duration;
        seq()->duration += std::max(0.0, seconds);
    }
    return *this;
}
Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    if (node_ && !node_->started) seq()->AddCallback(seq()->duration, std::move(callback));
    return *this;
}
Sequence& Sequence::InsertCallback(double atSeconds, std::function<void()> callback) {
    if (node_ && !node_->started) seq()->AddCallback(std::max(0.0, atSeconds), std::move(callback));
    return *this;
}

// ---- makers -----------------------------------------------------------------------------------

#define INKWORM_TWEEN_TO(V)                                                                       \
    Tween Tweens::To(std::function<V()> get, std::function<void(V)> set, V end, double seconds) { \
        std::shared_ptr<detail::TweenNode> node;                                                  \
        MakeValueTween<V>(std::move(get), std::move(set), end, seconds, &node);                   \
        return Tween(node);                                                                       \
    }
// Each value type needs addition, subtraction and scaling by a float, which ValueTween uses to
// blend.
INKWORM_TWEEN_TO(float)
INKWORM_TWEEN_TO(glm::vec2)
INKWORM_TWEEN_TO(glm::vec3)
INKWORM_TWEEN_TO(glm::vec4)
#undef INKWORM_TWEEN_TO

Sequence Tweens::NewSequence() {
    // Fill it before the next step: an empty sequence has no duration and completes on its first
    // step.
    auto node = std::make_shared<detail::SequenceNode>();
    node->ease = Ease::Linear;  // a sequence's own clock runs straight; its steps ease
    EngineState& s = State();
    node->createdAt = s.time;
    s.tweens.push_back(node);
    return Sequence(node);
}

// The getter and setter hold a plain pointer, so SetTarget is essential: the node checks the
// target's lifetime before it calls them.
Tween Tweens::Move(SceneObject& object, glm::vec3 worldEnd, double seconds) {
    SceneObject* o = &object;
    return To(std::function<glm::vec3()>([o] { return o->position(); }),
              std::function<void(glm::vec3)>([o](glm::vec3 v) { o->SetPosition(v); }), worldEnd,
              seconds)
        .SetTarget(object);
}
Tween Tweens::LocalMove(SceneObject& object, glm::vec3 localEnd, double seconds) {
    SceneObject* o = &object;
    return To(std::function<glm::vec3()>([o] { return o->localPosition(); }),
              std::function<void(glm::vec3)>([o](glm::vec3 v) { o->SetLocalPosition(v); }),
              localEnd, seconds)
        .SetTarget(object);
}
Tween Tweens::Scale(SceneObject& object, glm::vec3 localScaleEnd, double seconds) {
    SceneObject* o = &object;
    return To(std::function<glm::vec3()>([o] { return o->localScale(); }),
              std::function<void(glm::vec3)>([o](glm::vec3 v) { o->SetLocalScale(v); }),
              localScaleEnd, seconds)
        .SetTarget(object);
}
// Blends degrees as plain numbers, not by the shorter way round: from 350 to 10 it turns back
// through 340.
Tween Tweens::Rotate(SceneObject& object, float degreesEnd, double seconds) {
    SceneObject* o = &object;
    return To(std::function<float()>([o] { return o->rotation(); }),
              std::function<void(float)>([o](float v) { o->SetRotation(v); }), degreesEnd, seconds)
        .SetTarget(object);
}

int Tweens::KillAll(const Object& target, bool complete) {
    EngineState* s = StateIfRunning();
    if (!s) return 0;
    int n = 0;
    // Completing runs callbacks that may add tweens to the list, so the walk goes over a copy.
    auto snapshot = s->tweens;
    for (auto& node : snapshot) {
        // Tweens inside a sequence are left alone, even when bound to this target; the sequence
        // counts only by its own target.
        if (node->nested || node->killed || node->completed ||
            node->target != target.lifetime().get())
            continue;
        Tween(node).Kill(complete);
        ++n;
    }
    return n;
}

bool Tweens::AnyActive() {
    EngineState* s = StateIfRunning();
    if (!s) return false;
    for (auto& node : s->tweens)
        if (!node->nested && !node->killed && !node->completed) return true;
    return false;
}

// False when nothing plays at all; a single tween with a finite loop count also makes it false.
bool Tweens::OnlyEndlessActive() {
    EngineState* s = StateIfRunning();
    if (!s) return false;
    bool any = false;
    for (auto& node : s->tweens) {
        if (node->nested || node->killed || node->completed) continue;
        if (node->LoopCount() >= 0) return false;
        any = true;
    }
    return any;
}

int Tweens::ActiveCount() {
    EngineState* s = StateIfRunning();
    if (!s) return 0;
    int n = 0;
    for (auto& node : s->tweens)
        if (!node->nested && !node->killed && !node->completed) ++n;
    return n;
}

}  // namespace engine
