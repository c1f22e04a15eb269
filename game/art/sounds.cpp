// sounds.cpp: additive synthesis with smooth envelopes: every clip rises from and falls back
// to silence, so nothing clicks at its ends.
#include "game/art/sounds.hpp"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/routine.hpp"

namespace inkworm {

namespace {

constexpr float kTwoPi = 6.2831853f;

// A note: a sine partial set with its own attack and exponential decay.
struct Note {
    float start = 0;  // seconds into the clip
    float frequency = 440;
    float endFrequency = 0;  // 0: steady; else glides exponentially to it over `length`
    float length = 0.1f;
    float attack = 0.004f;
    float decay = 10;  // per second
    float gain = 1;
    std::vector<std::pair<float, float>> partials{{1, 1}};  // (frequency ratio, level)
    float vibrato = 0;                                      // depth as a frequency ratio, at 6 Hz
};

// A clip's recipe: its length, its notes and the peak it is scaled to.
struct Recipe {
    float seconds = 0;
    std::vector<Note> notes;
    float peak = 1;
};

// Writes a recipe's clip in slices of any size, each going on where the last one stopped, so
// the clip can be made over several frames; every slice size gives the same samples.
class Render {
  public:
    explicit Render(Recipe recipe)
        : recipe_(std::move(recipe)),
          samples_(static_cast<size_t>(recipe_.seconds * kSoundSampleRate)) {}

    // Writes up to `budget` partial-samples (a sample of one partial of one note); true once
    // every note is written.
    bool Advance(size_t budget) {
        while (note_ < recipe_.notes.size()) {
            const Note& n = recipe_.notes[note_];
            const size_t first = static_cast<size_t>(n.start * kSoundSampleRate);
            const size_t count = std::min(static_cast<size_t>(n.length * kSoundSampleRate),
                                          samples_.size() - std::min(first, samples_.size()));
            if (phase_.empty()) phase_.assign(n.partials.size(), 0);
            const size_t perSample = std::max<size_t>(1, n.partials.size());
            const size_t end = std::min(count, done_ + std::max<size_t>(1, budget / perSample));
            Add(n, first, done_, end);
            budget -= std::min(budget, (end - done_) * perSample);
            done_ = end;
            if (done_ < count) return false;
            ++note_;
            done_ = 0;
            phase_.clear();
            if (budget == 0) return note_ == recipe_.notes.size();
        }
        return true;
    }

    // The finished clip, scaled to the recipe's peak.
    engine::AudioClip Finish() {
        Advance(static_cast<size_t>(-1));
        const float peak = recipe_.peak;
        float loudest = 0;
        for (float s : samples_) loudest = std::max(loudest, std::abs(s));
        if (loudest > 0) {
            for (float& s : samples_) s *= peak / loudest;
        }
        engine::AudioClip clip;
        clip.sampleRate = kSoundSampleRate;
        clip.samples = std::move(samples_);
        return clip;
    }

  private:
    // Samples [from, to) of note `n`, which starts at sample `first` of the clip.
    void Add(const Note& n, size_t first, size_t from, size_t to) {
        const float dt = 1.0f / kSoundSampleRate;
        for (size_t i = from; i < to; ++i) {
            float t = i * dt;
            float f = n.frequency;
            if (n.endFrequency > 0) f *= std::pow(n.endFrequency / n.frequency, t / n.length);
            if (n.vibrato > 0) f *= 1 + n.vibrato * std::sin(kTwoPi * 6 * t);
            // Smooth attack, exponential body, and a short cosine release to exact silence.
            float env = t < n.attack ? 0.5f - 0.5f * std::cos(3.14159265f * t / n.attack) : 1;
            env *= std::exp(-n.decay * t);
            float release = std::min(0.015f, n.length * 0.3f), left = n.length - t;
            if (left < release) env *= 0.5f - 0.5f * std::cos(3.14159265f * left / release);
            float s = 0;
            for (size_t k = 0; k < n.partials.size(); ++k) {
                phase_[k] += kTwoPi * f * n.partials[k].first * dt;
                s += n.partials[k].second * std::sin(phase_[k]);
            }
            samples_[first + i] += n.gain * env * s;
        }
    }

    Recipe recipe_;
    std::vector<float> samples_;
    size_t note_ = 0;           // the note being written
    size_t done_ = 0;           // its samples written so far
    std::vector<float> phase_;  // its partials' phases
};

// Collects a clip's notes; Finish hands over the recipe.
class Synth {
  public:
    explicit Synth(float seconds) { recipe_.seconds = seconds; }
    void Add(const Note& n) { recipe_.notes.push_back(n); }
    Recipe Finish(float peak) {
        recipe_.peak = peak;
        return std::move(recipe_);
    }

  private:
    Recipe recipe_;
};

Recipe Click1() {
    Synth s(0.09f);
    s.Add({.frequency = 1046.5f,
           .length = 0.09f,
           .attack = 0.003f,
           .decay = 45,
           .partials = {{1, 1}, {2.01f, 0.3f}}});
    return s.Finish(0.6f);
}

Recipe Click2() {
    Synth s(0.08f);
    s.Add({.frequency = 700,
           .endFrequency = 520,
           .length = 0.08f,
           .attack = 0.003f,
           .decay = 55,
           .partials = {{1, 1}, {2.76f, 0.25f}}});
    return s.Finish(0.55f);
}

Recipe Magic() {
    Synth s(0.95f);
    // C major arpeggio up two octaves, each note ringing on under the next.
    const float notes[] = {523.25f, 659.25f, 783.99f, 1046.5f, 1318.5f};
    for (int i = 0; i < 5; ++i) {
        s.Add({.start = 0.075f * i,
               .frequency = notes[i],
               .length = 0.6f,
               .attack = 0.006f,
               .decay = 5,
               .gain = 0.8f,
               .partials = {{1, 1}, {2, 0.25f}, {3, 0.08f}}});
    }
    // The shimmer: high, slightly detuned partials with a fast vibrato.
    s.Add({.start = 0.3f,
           .frequency = 2093,
           .length = 0.64f,
           .attack = 0.08f,
           .decay = 4.5f,
           .gain = 0.25f,
           .partials = {{1, 1}, {1.004f, 0.8f}, {1.5f, 0.4f}},
           .vibrato = 0.004f});
    return s.Finish(0.6f);
}

Recipe Good1() {
    Synth s(0.45f);
    s.Add({.frequency = 880,
           .length = 0.3f,
           .attack = 0.004f,
           .decay = 9,
           .partials = {{1, 1}, {2, 0.2f}, {4.2f, 0.05f}}});
    s.Add({.start = 0.1f,
           .frequency = 1318.5f,
           .length = 0.35f,
           .attack = 0.004f,
           .decay = 8,
           .partials = {{1, 1}, {2, 0.2f}, {4.2f, 0.05f}}});
    return s.Finish(0.55f);
}

Recipe Fail() {
    Synth s(0.6f);
    // A soft minor fall: two voices a minor third apart, gliding down by a fourth.
    s.Add({.frequency = 311,
           .endFrequency = 233,
           .length = 0.6f,
           .attack = 0.012f,
           .decay = 3.5f,
           .partials = {{1, 1}, {2, 0.3f}, {3, 0.12f}},
           .vibrato = 0.006f});
    s.Add({.frequency = 261.6f,
           .endFrequency = 196,
           .length = 0.6f,
           .attack = 0.012f,
           .decay = 3.5f,
           .gain = 0.6f,
           .partials = {{1, 1}, {2, 0.25f}}});
    return s.Finish(0.6f);
}

Recipe Grab() {
    Synth s(0.08f);
    // A lift: a quick upward glide from G5 to C6, soft and round.
    s.Add({.frequency = 784,
           .endFrequency = 1046.5f,
           .length = 0.08f,
           .attack = 0.006f,
           .decay = 28,
           .partials = {{1, 1}, {2, 0.15f}}});
    return s.Finish(0.45f);
}

// C major pentatonic from C5: C D E G A C D E.
constexpr float kLadder[kStepNotes] = {523.25f, 587.33f, 659.25f, 783.99f,
                                       880.0f,  1046.5f, 1174.7f, 1318.5f};

Recipe Step(int note) {
    Synth s(0.07f);
    // A marimba-like tap: the fundamental with the bar's high fourth partial, dying fast.
    s.Add({.frequency = kLadder[note],
           .length = 0.07f,
           .attack = 0.002f,
           .decay = 48,
           .partials = {{1, 1}, {3.93f, 0.18f}}});
    return s.Finish(0.38f);
}

Recipe TailStep() {
    Synth s(0.07f);
    // The step's tap a fifth lower, falling a little: backing out sounds like undoing.
    s.Add({.frequency = 392,
           .endFrequency = 349.2f,
           .length = 0.07f,
           .attack = 0.002f,
           .decay = 50,
           .partials = {{1, 1}, {3.93f, 0.12f}}});
    return s.Finish(0.34f);
}

Recipe Refused() {
    Synth s(0.07f);
    // A knock on wood: low, short, its inharmonic partial dying first.
    s.Add({.frequency = 196,
           .endFrequency = 165,
           .length = 0.07f,
           .attack = 0.002f,
           .decay = 60,
           .partials = {{1, 1}, {2.76f, 0.35f}, {5.4f, 0.1f}}});
    return s.Finish(0.42f);
}

// The recipe of the clip named `name`; none for an unknown name.
std::optional<Recipe> RecipeFor(std::string_view name) {
    if (name.size() == 5 && name.substr(0, 4) == "Step" && name[4] >= '1' &&
        name[4] < '1' + kStepNotes)
        return Step(name[4] - '1');
    if (name == "Grab") return Grab();
    if (name == "TailStep") return TailStep();
    if (name == "Refused") return Refused();
    if (name == "Click1") return Click1();
    if (name == "Click2") return Click2();
    if (name == "Magic") return Magic();
    if (name == "Good1") return Good1();
    if (name == "Fail") return Fail();
    return std::nullopt;
}

// A slice a frame: about a millisecond of a fast phone's time, a few on a slow one.
constexpr size_t kSliceBudget = 24000;

}  // namespace

engine::AudioClip SynthesizeSound(std::string_view name) {
    std::optional<Recipe> recipe = RecipeFor(name);
    return recipe ? Render(std::move(*recipe)).Finish() : engine::AudioClip{};
}

void RegisterSounds() {
    for (std::string_view name : kSoundNames) {
        std::string key(name);
        if (!engine::AudioClips::Has(key))
            engine::AudioClips::SetLazy(key, [name] { return SynthesizeSound(name); });
    }
}

struct SoundInSlices::Work {
    Render render;
};

SoundInSlices::SoundInSlices(std::string_view name) {
    if (std::optional<Recipe> recipe = RecipeFor(name))
        work_ = std::make_unique<Work>(Work{Render(std::move(*recipe))});
}

SoundInSlices::~SoundInSlices() = default;
SoundInSlices::SoundInSlices(SoundInSlices&&) noexcept = default;
SoundInSlices& SoundInSlices::operator=(SoundInSlices&&) noexcept = default;

bool SoundInSlices::Advance(size_t budget) {
    return !work_ || work_->render.Advance(budget);
}

engine::AudioClip SoundInSlices::Finish() {
    return work_ ? work_->render.Finish() : engine::AudioClip{};
}

bool MakeSoundSlice() {
    static std::string name;
    static std::optional<SoundInSlices> slices;
    // A clip played meanwhile was made whole on its first play: its slices are dropped.
    if (slices && engine::AudioClips::IsMade(name)) slices.reset();
    if (!slices) {
        auto next = std::find_if(std::begin(kSoundNames), std::end(kSoundNames), [](auto n) {
            const std::string key(n);
            return engine::AudioClips::Has(key) && !engine::AudioClips::IsMade(key);
        });
        if (next == std::end(kSoundNames)) return false;
        name = std::string(*next);
        slices.emplace(*next);
    }
    if (slices->Advance(kSliceBudget)) {
        engine::AudioClips::Set(name, slices->Finish());
        slices.reset();
    }
    return true;
}

namespace {

engine::Routine MakeAhead() {
    // The level's first frame is drawn before any clip is begun.
    co_await engine::WaitFrame{};
    while (MakeSoundSlice()) co_await engine::WaitFrame{};
}

}  // namespace

void SoundMaker::Start() {
    StartRoutine(MakeAhead());
}

}  // namespace inkworm
