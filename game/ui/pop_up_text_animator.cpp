// pop_up_text_animator.cpp: the "Show" tween. The message is sized by the camera so it reads the
// same on the small fixed boards and on large generated ones.
#include "game/ui/pop_up_text_animator.hpp"

#include <algorithm>
#include <functional>

#include "engine/core/application.hpp"
#include "engine/render/camera.hpp"
#include "engine/services/accessibility.hpp"

namespace inkworm {

void PopUpTextAnimator::SetTrigger(const std::string& trigger) {
    if (trigger == "Show") PlayShow();
}

namespace {
constexpr float kPeakScale = 1.1f;  // the pop's overshoot, the largest the text gets
}  // namespace

void PopUpTextAnimator::Update() {
    FitLabel();
}

void PopUpTextAnimator::FitLabel() {
    engine::Camera* cam = engine::Camera::main();
    const glm::ivec2 screen = engine::Screen::size();
    if (!m_label || !cam || screen.x <= 0 || screen.y <= 0) return;
    const float height = 2 * cam->orthographicSize;
    const float width = height * static_cast<float>(screen.x) / static_cast<float>(screen.y);
    // At its peak the text is scaled by the camera's size over 5, times the overshoot.
    const float peak = cam->orthographicSize / 5.0f * kPeakScale;
    if (peak <= 0) return;
    const float outline = 2 * m_label->outlineWidth * m_label->fontSize * peak;
    // Centred on the screen, the text keeps as far from both edges as the deeper inset is.
    const engine::ScreenInsets in = engine::Screen::safeInsets();
    const float inset = 2 * std::max(in.left, in.right) / static_cast<float>(screen.x) * width;
    m_label->box = {(width * (1 - 2 * m_sideMargin) - outline - inset) / peak,
                    height * 0.3f / peak};
    m_label->minFontSize = m_label->fontSize * 0.3f;
}

void PopUpTextAnimator::OnDestroy() {
    sequence_.Kill();
}

void PopUpTextAnimator::PlayShow() {
    ++showCount_;
    sequence_.Kill();
    if (!m_target) return;
    engine::SceneObject* target = m_target;
    engine::TextLabel* label = m_label;

    float view = 1;
    if (engine::Camera* cam = engine::Camera::main()) view = cam->orthographicSize / 5.0f;
    const glm::vec3 full(view, view, 1);
    const double lead = std::max(0.0f, m_leadIn);
    m_leadIn = 0;

    FitLabel();
    // With less motion asked for, the message neither pops nor rises: it stands at its full
    // size and only fades, on the same clock.
    const bool still = engine::Accessibility::ReducedMotion();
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
        sequence_.AppendInterval(m_duration);
    } else {
        sequence_.Append(
            engine::Tweens::Scale(*target, full * kPeakScale, 0.18).SetEase(engine::Ease::OutQuad));
        sequence_.Append(
            engine::Tweens::Scale(*target, full, 0.12).SetEase(engine::Ease::InOutQuad));
        sequence_.Insert(lead, engine::Tweens::LocalMove(*target, {0, m_rise * view, 0}, m_duration)
                                   .SetEase(engine::Ease::OutCubic));
    }
    if (label) {
        auto fade =
            engine::Tweens::To(std::function<float()>([label] { return label->color.a; }),
                               std::function<void(float)>([label](float a) { label->color.a = a; }),
                               0.0f, m_duration * 0.35)
                .SetTarget(*label)
                .SetEase(engine::Ease::InQuad);
        sequence_.Insert(lead + m_duration * 0.65, fade);
    }
    sequence_.SetTarget(*target);
    const bool hide = m_hideAtEnd;
    sequence_.OnComplete([target, hide] {
        if (hide) target->SetActive(false);
    });
}

}  // namespace inkworm
