// level_celebration.cpp: the win's leaving body, flashes and sparks, and the failure's marks,
// all tweens on the board's objects and on short-lived effect objects of their own.
#include "game/ui/level_celebration.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "engine/core/find.hpp"
#include "engine/core/tween.hpp"
#include "engine/render/polyline.hpp"
#include "engine/render/sprite.hpp"
#include "engine/services/accessibility.hpp"
#include "game/art/art.hpp"
#include "game/board/grid.hpp"
#include "game/events/action_controller.hpp"
#include "game/snake/snake.hpp"
#include "game/snake/snake_cells.hpp"
#include "game/ui/pop_up_text.hpp"
#include "game/ui/pop_up_text_animator.hpp"

namespace inkworm {
namespace {

constexpr float kTwoPi = 6.2831853f;
constexpr glm::vec4 kMistake{0.835f, 0.369f, 0.0f, 1};  // the interface's warning vermillion
constexpr glm::vec4 kLeftEmpty{0.95f, 0.96f, 0.98f, 1};

// Sets the lead-in of the shared floating message, or does nothing when there is no message or it
// has no animator. Both verdict paths call it, so a failure without marks passes 0 and overwrites
// the wait a previous verdict left behind.
void HoldBackMessage(double seconds) {
    PopUpText* message = PopUpText::instance.get();
    if (message && message->mAnimator) message->mAnimator->leadIn = static_cast<float>(seconds);
}

// Every sprite of the object and its children: a segment draws its eyes or ring on a child.
void CollectSprites(engine::SceneObject& object, std::vector<engine::Sprite*>& out) {
    for (engine::Sprite* s : object.GetComponents<engine::Sprite>()) out.push_back(s);
    for (engine::SceneObject* child : object.children()) CollectSprites(*child, out);
}

// Cells sit on whole coordinates, so rounding gives the cell under a segment that is slightly off
// centre: 2.98 becomes 3.
glm::vec2 SquareOf(const engine::SceneObject& object) {
    const glm::vec3 p = object.position();
    return {std::round(p.x), std::round(p.y)};
}

}  // namespace

void LevelCelebration::Awake() {
    hubSubscriptions_.push_back(
        ActionController::LevelEnded.Subscribe(this, &LevelCelebration::OnLevelEnded));
}

void LevelCelebration::OnDestroy() {}

// The level number is not needed. Without a grid or a snake head nothing is scheduled, and
// TextDelay() and Length() keep the values of the verdict before.
void LevelCelebration::OnLevelEnded(int, bool isWin) {
    Grid* grid = engine::FindObjectOfType<Grid>();
    if (!grid || !grid->snakeHead) return;
    if (isWin)
        Celebrate(*grid);
    else
        MarkMistakes(*grid);
}

// Schedules the whole farewell in one go: each tween gets its own delay, counted from this call,
// and nothing is driven per frame. The delays are then summed up in textDelay_ and length_.
void LevelCelebration::Celebrate(Grid& grid) {
    Snake& snake = *grid.snakeHead;
    // Tail first, the head last.
    std::vector<engine::SceneObject*> leaving;
    // Null entries are dropped here, so the gap below is worked out from the segments that really
    // leave.
    for (auto it = snake.snakeBodyPartList.rbegin(); it != snake.snakeBodyPartList.rend(); ++it)
        if (*it) leaving.push_back(&(*it)->gameObject());
    leaving.push_back(&snake.gameObject());
    // The gap shrinks once the body is too long for kBodySeconds. Five segments would allow 0.72 /
    // 4 = 0.18 s and are capped at 0.06; twenty-five get 0.72 / 24 = 0.03, so the head starts at
    // 0.72 and is gone at 1.0.
    const double gap =
        leaving.size() > 1
            ? std::min(kLongestGap, (kBodySeconds - kLeaveSeconds) / double(leaving.size() - 1))
            : 0;

    // With less motion asked for, segments fade without lifting, flashes without swelling,
    // and no sparks fly; the timing stays.
    const bool still = engine::Accessibility::ReducedMotion();
    // Stays 0 when no segment rests on a full cell. The start times never decrease along the loop,
    // so the last value written is also the latest end.
    double lastFlashEnd = 0;
    for (std::size_t k = 0; k < leaving.size(); ++k) {
        engine::SceneObject& segment = *leaving[k];
        const double at = gap * double(k);
        if (!still) {
            // Relative to the segment's own scale, so segments of different sizes all grow by a
            // quarter.
            const glm::vec3 lifted = segment.localScale() * 1.25f;
            engine::Tweens::Scale(segment, lifted, kLeaveSeconds).SetDelay(at);
        }
        std::vector<engine::Sprite*> sprites;
        CollectSprites(segment, sprites);
        for (engine::Sprite* sprite : sprites)
            engine::FadeSprite(*sprite, 0, kLeaveSeconds)
                .SetDelay(at)
                .SetEase(engine::Ease::InQuad);

        const glm::vec2 square = SquareOf(segment);
        const GridCell* cell =
            grid.CellAt(static_cast<std::int32_t>(square.x), static_cast<std::int32_t>(square.y));
        // Only a full cell flashes; a segment off the grid or over another kind of cell just
        // fades.
        if (cell && cell->State() == CellState::Full) {
            Flash(square, ArtColor(cell->typeNumber), at + kFlashAfter, still);
            lastFlashEnd = at + kFlashAfter + std::max(kFlashSeconds, kSparkSeconds);
        }
    }
    // With five segments the body is gone at 4 * 0.06 + 0.28 = 0.52 s. If the head's cell flashes,
    // that ends at 0.24 + 0.12 + 0.5 = 0.86 s, so the text at 0.57 s comes in over the last sparks
    // and length_ takes the later time.
    const double bodyGone = gap * double(leaving.size() - 1) + kLeaveSeconds;
    // The polyline that joins the segments goes with them.
    if (engine::Polyline* line = snake.lineRenderer ? snake.lineRenderer : grid.lineRenderer) {
        // The getter and setter run long after this method returns, so they hold a Ref and test it
        // on each call instead of keeping the raw pointer.
        engine::Ref<engine::Polyline> ref = line;
        engine::Tweens::To(std::function<float()>([ref] { return ref ? ref->color.a : 0.0f; }),
                           std::function<void(float)>([ref](float a) {
                               if (ref) ref->color.a = a;
                           }),
                           0.0f, bodyGone)
            .SetTarget(*line)
            .SetEase(engine::Ease::Linear);
    }
    textDelay_ = bodyGone + kTextAfterBody;
    length_ = std::max(bodyGone, lastFlashEnd);
    HoldBackMessage(textDelay_);
}

void LevelCelebration::Flash(glm::vec2 at, glm::vec4 colour, double delay, bool still) {
    // A soft disc of the cell's colour, lightened, that swells and fades over the cell.
    const glm::vec4 light = glm::mix(colour, glm::vec4(1), 0.45f);
    // Created at once but with alpha 0, so it stays unseen until its delay has passed.
    engine::SceneObject& flash =
        Effect("Flash", at, flashTexture, {light.r, light.g, light.b, 0}, 0.7f, flashSortingOrder);
    engine::Sprite& flashSprite = *flash.GetComponent<engine::Sprite>();
    engine::Ref<engine::SceneObject> flashRef = &flash;
    engine::Sequence seq = engine::Tweens::NewSequence();
    seq.AppendInterval(delay);
    seq.Append(engine::FadeSprite(flashSprite, 0.85f, kFlashSeconds * 0.25));
    if (!still) seq.Join(engine::Tweens::Scale(flash, {1.25f, 1.25f, 1}, kFlashSeconds));
    // Placed by absolute time so that it overlaps the swell: the disc brightens for 0.1 s, fades
    // for 0.3 s, and the swell spans the same 0.4 s.
    seq.Insert(
        delay + kFlashSeconds * 0.25,
        engine::FadeSprite(flashSprite, 0, kFlashSeconds * 0.75).SetEase(engine::Ease::InQuad));
    seq.SetTarget(flash).OnComplete([flashRef] {
        if (flashRef) engine::Destroy(flashRef.get());
    });

    if (still) return;
    // Sparks fly out evenly around the cell, turned a little per cell so neighbours differ.
    const float turn = std::fmod(at.x * 0.61f + at.y * 0.37f, 1.0f);
    for (int i = 0; i < kSparksPerCell; ++i) {
        const float angle = kTwoPi * (static_cast<float>(i) + turn) / kSparksPerCell;
        // Even sparks travel 0.55 and odd ones 0.70, which keeps the ring from looking regular.
        const float reach = 0.55f + 0.15f * static_cast<float>(i % 2);
        const glm::vec2 to = at + reach * glm::vec2(std::cos(angle), std::sin(angle));
        engine::SceneObject& spark = Effect(
            "Spark", at, sparkTexture, {light.r, light.g, light.b, 0}, 0.16f, sparkSortingOrder);
        engine::Sprite& sparkSprite = *spark.GetComponent<engine::Sprite>();
        engine::Ref<engine::SceneObject> sparkRef = &spark;
        engine::Sequence s = engine::Tweens::NewSequence();
        s.AppendInterval(delay);
        // Lights the spark the moment it starts to fly. It was created with alpha 0, so without
        // this step the fade to 0 would have nothing to show.
        s.AppendCallback([sparkRef] {
            if (auto* sp = sparkRef ? sparkRef->GetComponent<engine::Sprite>() : nullptr)
                sp->color.a = 1;
        });
        s.Append(engine::Tweens::Move(spark, {to, spark.position().z}, kSparkSeconds)
                     .SetEase(engine::Ease::OutCubic));
        s.Join(engine::FadeSprite(sparkSprite, 0, kSparkSeconds).SetEase(engine::Ease::InQuad));
        s.SetTarget(spark).OnComplete([sparkRef] {
            if (sparkRef) engine::Destroy(sparkRef.get());
        });
    }
}

void LevelCelebration::MarkMistakes(Grid& grid) {
    // What the board's verdict names: segments on another colour, cells left unpainted.
    const rules::Verdict verdict = grid.Rules().Judge();
    int marks = 0;
    // The verdict names segments by index, which Entry turns into a square, while the empty cells
    // below already come as squares.
    for (std::size_t k : verdict.segments) {
        const Square at = grid.Rules().Entry(k);
        Mark({static_cast<float>(at[0]), static_cast<float>(at[1])}, kMistake);
        ++marks;
    }
    for (const Square& at : verdict.cells) {
        Mark({static_cast<float>(at[0]), static_cast<float>(at[1])}, kLeftEmpty);
        ++marks;
    }
    // A failure with nothing to mark lets its message appear at once.
    textDelay_ = marks > 0 ? kMarksBeforeText : 0;
    length_ = marks > 0 ? kMarkSeconds : 0;
    HoldBackMessage(textDelay_);
}

void LevelCelebration::Mark(glm::vec2 at, glm::vec4 colour) {
    // A ring that pulses twice and fades.
    engine::SceneObject& mark = Effect("Mark", at, markTexture, colour, 0.8f, markSortingOrder);
    engine::Sprite& sprite = *mark.GetComponent<engine::Sprite>();
    engine::Ref<engine::SceneObject> ref = &mark;
    // Four beats of 0.3 s make the two pulses. The fade is inserted at 0.72 s, during the third
    // beat, and ends with the fourth at 1.2 s.
    const double beat = kMarkSeconds / 4;
    engine::Sequence seq = engine::Tweens::NewSequence();
    if (engine::Accessibility::ReducedMotion()) {
        seq.AppendInterval(kMarkSeconds);  // it stands still and only fades
    } else {
        seq.Append(engine::Tweens::Scale(mark, {1.15f, 1.15f, 1}, beat));
        seq.Append(engine::Tweens::Scale(mark, {0.9f, 0.9f, 1}, beat));
        seq.Append(engine::Tweens::Scale(mark, {1.15f, 1.15f, 1}, beat));
        seq.Append(engine::Tweens::Scale(mark, {0.9f, 0.9f, 1}, beat));
    }
    seq.Insert(kMarkSeconds * 0.6, engine::FadeSprite(sprite, 0, kMarkSeconds * 0.4));
    seq.SetTarget(mark).OnComplete([ref] {
        if (ref) engine::Destroy(ref.get());
    });
}

// Builds a one-sprite object under this component's own object. The caller has to destroy it,
// which each does when its sequence completes. The alpha in `colour` decides whether it shows
// immediately, as a mark does, or waits for its tween.
engine::SceneObject& LevelCelebration::Effect(const char* name, glm::vec2 at,
                                              const std::string& texture, glm::vec4 colour,
                                              float size, int sortingOrder) {
    engine::SceneObject& object = engine::SceneObject::Create(name, &gameObject());
    object.SetPosition({at, 0});
    object.SetLocalScale({size, size, 1});
    auto& sprite = object.AddComponent<engine::Sprite>();
    sprite.texture = texture;
    sprite.color = colour;
    sprite.sortingOrder = sortingOrder;
    return object;
}

}  // namespace inkworm
