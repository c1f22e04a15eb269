// pop_up_text_animator.cpp: the "Show" tween, and the message's place beside the board. The
// message is sized in the screens' units, so it reads the same on the small fixed boards and on
// large generated ones and never falls below the smallest text of the screens.
#include "game/ui/pop_up_text_animator.hpp"

#include <algorithm>
#include <functional>

#include "engine/core/application.hpp"
#include "engine/core/find.hpp"
#include "engine/render/camera.hpp"
#include "engine/services/accessibility.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_box.hpp"
#include "engine/ui/widgets.hpp"
#include "game/board/grid.hpp"
#include "game/ui/dialog.hpp"
#include "game/ui/message_band.hpp"

namespace inkworm {

void PopUpTextAnimator::SetTrigger(const std::string& trigger) {
    if (trigger == "Show") PlayShow();
}

namespace {

constexpr float kPeakScale = 1.1f;  // the pop's overshoot, the largest the text gets
// Past the walls' half thickness around the board's squares.
constexpr float kBoardEdge = 0.65f;

bool UnderADialog(const engine::SceneObject& o) {
    for (const engine::SceneObject* p = &o; p; p = p->parent())
        if (p->GetComponent<Dialog>()) return true;
    return false;
}

ScreenBox Box(const engine::UiFrame& f) {
    return {glm::min(f.Min(), f.Max()), glm::max(f.Min(), f.Max())};
}

// Pixels per canvas unit of the screens; the phone's reference width without a canvas.
float UiScale(glm::vec2 screen) {
    if (const auto* canvas = engine::FindObjectOfType<engine::Canvas>())
        return canvas->ScaleFactor();
    return std::min(screen.x, screen.y) / 1080.0f;
}

// The screen inside its safe insets and `margin` pixels more.
ScreenBox SafeScreen(glm::vec2 screen, float margin) {
    const engine::ScreenInsets in = engine::Screen::safeInsets();
    return {{in.left + margin, in.bottom + margin},
            {screen.x - in.right - margin, screen.y - in.top - margin}};
}

}  // namespace

void PopUpTextAnimator::Update() {
    if (mTarget && mTarget->activeSelf() && !Place()) FitAcross();
}

bool PopUpTextAnimator::Place() {
    engine::Camera* cam = engine::Camera::main();
    const glm::vec2 screen(engine::Screen::size());
    const Grid* grid = engine::FindObjectOfType<Grid>();
    if (!mLabel || !cam || !grid || grid->columns <= 0 || grid->rows <= 0 || screen.x <= 0 ||
        screen.y <= 0 || cam->orthographicSize <= 0)
        return false;
    const float pixelsPerUnit = screen.y / (2 * cam->orthographicSize);
    const float ui = UiScale(screen);
    const float gap = sideMargin * std::min(screen.x, screen.y);

    ScreenBox board{glm::vec2(1e9f), glm::vec2(-1e9f)};
    for (float x : {-kBoardEdge, grid->columns - 1 + kBoardEdge})
        for (float y : {-kBoardEdge, grid->rows - 1 + kBoardEdge}) {
            const glm::vec2 p(cam->WorldToScreenPoint({x, y, 0}));
            board.lo = glm::min(board.lo, p);
            board.hi = glm::max(board.hi, p);
        }
    std::vector<ScreenBox> obstacles;
    for (const engine::UiGraphic* g : engine::FindObjectsOfType<engine::UiGraphic>())
        if (const auto* box = g->GetComponent<engine::RectBox>();
            box && !UnderADialog(g->gameObject()))
            obstacles.push_back(Box(box->frame()));

    // The outline reaches past the letters; the rooms keep it inside too.
    const float outline = 2 * mLabel->outlineWidth * fontUnits * ui * kPeakScale;
    std::vector<ScreenBox> rooms = MessageRooms(SafeScreen(screen, gap), board, obstacles, gap);
    for (ScreenBox& room : rooms) {
        room.lo += outline / 2;
        room.hi -= outline / 2;
    }
    const MessageFit fit =
        FitMessage(mLabel->text, rooms, fontUnits * ui, minFontUnits * ui, kPeakScale);
    if (fit.lines == 0) return false;

    const float size = fit.fontSize / pixelsPerUnit;
    mLabel->fontSize = size;
    mLabel->minFontSize = size;
    // A hair over the room, so the label's own fit finds the same lines.
    mLabel->box = fit.room.Size() / pixelsPerUnit / kPeakScale * 1.001f;
    lineHeight_ = size * engine::kUiLineHeight * static_cast<float>(fit.lines);
    const float roomHeight = fit.room.Size().y / pixelsPerUnit;
    rise_ = std::clamp(rise_, 0.0f, std::max(0.0f, roomHeight - lineHeight_ * kPeakScale));
    const glm::vec3 centre = cam->ScreenToWorldPoint({fit.room.Center().x, fit.room.Center().y, 0});
    gameObject().SetPosition({centre.x, centre.y - rise_ / 2, gameObject().position().z});
    return true;
}

void PopUpTextAnimator::FitAcross() {
    engine::Camera* cam = engine::Camera::main();
    const glm::vec2 screen(engine::Screen::size());
    if (!mLabel || !cam || screen.x <= 0 || screen.y <= 0 || cam->orthographicSize <= 0) return;
    const float pixelsPerUnit = screen.y / (2 * cam->orthographicSize);
    const float ui = UiScale(screen);
    const float outline = 2 * mLabel->outlineWidth * fontUnits * ui * kPeakScale;
    ScreenBox room = SafeScreen(screen, sideMargin * std::min(screen.x, screen.y) + outline);
    room.hi.y = room.lo.y + 0.3f * screen.y;
    // Centred on the screen, the text keeps as far from both edges as the deeper inset is.
    const engine::ScreenInsets in = engine::Screen::safeInsets();
    const float deeper = std::max(in.left, in.right);
    room.lo.x = std::max(room.lo.x, deeper + sideMargin * screen.x);
    room.hi.x = std::min(room.hi.x, screen.x - deeper - sideMargin * screen.x);
    MessageFit fit =
        FitMessage(mLabel->text, {room}, fontUnits * ui, minFontUnits * ui, kPeakScale);
    const float px = fit.fits ? fit.fontSize : minFontUnits * ui;
    mLabel->fontSize = px / pixelsPerUnit;
    mLabel->minFontSize = mLabel->fontSize;
    mLabel->box = room.Size() / pixelsPerUnit / kPeakScale;
}

void PopUpTextAnimator::OnDestroy() {
    sequence_.Kill();
}

void PopUpTextAnimator::PlayShow() {
    ++showCount_;
    sequence_.Kill();
    if (!mTarget) return;
    engine::SceneObject* target = mTarget;
    engine::TextLabel* label = mLabel;

    float view = 1;
    if (engine::Camera* cam = engine::Camera::main()) view = cam->orthographicSize / 5.0f;
    const glm::vec3 full(1, 1, 1);
    const double lead = std::max(0.0f, leadIn);
    leadIn = 0;

    // The rise is asked for in full and cut down to what the message's room leaves.
    const bool still = engine::Accessibility::ReducedMotion();
    rise_ = still ? 0 : mRise * view;
    if (!Place()) FitAcross();
    // With less motion asked for, the message neither pops nor rises: it stands at its full
    // size and only fades, on the same clock.
    target->SetActive(lead <= 0);
    target->SetLocalPosition({0, 0, 0});
    target->SetLocalScale(still ? full : full * 0.4f);
    if (label) label->color.a = 1;

    sequence_ = engine::Tweens::NewSequence();
    if (lead > 0) {
        sequence_.AppendInterval(lead);
        sequence_.AppendCallback([target] { target->SetActive(true); });
    }
    if (still) {
        sequence_.AppendInterval(duration);
    } else {
        sequence_.Append(
            engine::Tweens::Scale(*target, full * kPeakScale, 0.18).SetEase(engine::Ease::OutQuad));
        sequence_.Append(
            engine::Tweens::Scale(*target, full, 0.12).SetEase(engine::Ease::InOutQuad));
        sequence_.Insert(lead, engine::Tweens::LocalMove(*target, {0, rise_, 0}, duration)
                                   .SetEase(engine::Ease::OutCubic));
    }
    if (label) {
        auto fade =
            engine::Tweens::To(std::function<float()>([label] { return label->color.a; }),
                               std::function<void(float)>([label](float a) { label->color.a = a; }),
                               0.0f, duration * 0.35)
                .SetTarget(*label)
                .SetEase(engine::Ease::InQuad);
        sequence_.Insert(lead + duration * 0.65, fade);
    }
    sequence_.SetTarget(*target);
    const bool hide = hideAtEnd;
    sequence_.OnComplete([target, hide] {
        if (hide) target->SetActive(false);
    });
}

}  // namespace inkworm
