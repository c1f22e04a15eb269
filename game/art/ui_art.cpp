// ui_art.cpp: the screens' icons and panels, painted with art_canvas as white shapes.
#include "game/art/ui_art.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/texture_registry.hpp"
#include "game/art/art_canvas.hpp"

namespace inkworm {
namespace {

using art::Canvas;
constexpr glm::vec4 kWhite{1, 1, 1, 1};
constexpr float kPi = 3.14159265358979f;

template <class Shape>
engine::Image Icon(const Shape& shape) {
    Canvas c(128, 128);
    c.Fill(shape, kWhite);
    return c.ToImage();
}

float Ring(glm::vec2 p, float radius, float thickness) {
    return std::abs(art::Circle(p, {0, 0}, radius)) - thickness;
}

engine::Image Menu() {
    return Icon([](glm::vec2 p) {
        float d = 1e9f;
        for (float y : {-0.42f, 0.0f, 0.42f})
            d = std::min(d, art::Capsule(p, {-0.55f, y}, {0.55f, y}, 0.11f));
        return d;
    });
}

engine::Image Restart() {
    // An open ring with an arrowhead on the upper end of its gap.
    const glm::vec2 tip{0.58f * std::cos(0.95f), 0.58f * std::sin(0.95f)};
    const glm::vec2 arrow[] = {tip + glm::vec2(-0.30f, 0.10f), tip + glm::vec2(0.26f, 0.16f),
                               tip + glm::vec2(0.02f, -0.34f)};
    return Icon([&](glm::vec2 p) {
        float ring = Ring(p, 0.58f, 0.1f);
        float angle = std::atan2(p.y, p.x);
        bool inGap = angle > 0.15f && angle < 0.95f;
        float d = inGap ? 1.0f : ring;
        float head = art::Polygon(p, arrow);
        return std::min(d, head);
    });
}

engine::Image Progress() {
    return Icon([](glm::vec2 p) {
        float d = 1e9f;
        const float heights[3] = {0.45f, 0.8f, 1.15f};
        for (int i = 0; i < 3; ++i) {
            float x = -0.5f + 0.5f * static_cast<float>(i), h = heights[i];
            d = std::min(d, art::RoundedBox(p, {x, -0.62f + h / 2}, {0.15f, h / 2}, 0.06f));
        }
        return d;
    });
}

engine::Image Sound() {
    static constexpr glm::vec2 kSpeaker[] = {{-0.7f, -0.22f}, {-0.4f, -0.22f}, {0.0f, -0.6f},
                                             {0.0f, 0.6f},    {-0.4f, 0.22f},  {-0.7f, 0.22f}};
    return Icon([](glm::vec2 p) {
        float body = art::Polygon(p, kSpeaker);
        float d = body;
        for (float r : {0.32f, 0.6f}) {
            float wave = std::abs(art::Circle(p, {0.05f, 0}, r)) - 0.07f;
            // Only the right-hand arc of each wave.
            float cut = std::max(wave, -(p.x - 0.12f - std::abs(p.y) * 0.2f));
            d = std::min(d, std::max(cut, std::abs(p.y) - 0.7f * r - 0.1f));
        }
        return d;
    });
}

engine::Image Vibration() {
    return Icon([](glm::vec2 p) {
        float outer = art::RoundedBox(p, {0, 0}, {0.3f, 0.55f}, 0.1f);
        float phone = std::max(outer, -art::RoundedBox(p, {0, 0.02f}, {0.18f, 0.4f}, 0.04f));
        float d = phone;
        for (float s : {-1.0f, 1.0f}) {
            d = std::min(d, art::Capsule(p, {s * 0.5f, -0.3f}, {s * 0.5f, 0.3f}, 0.06f));
            d = std::min(d, art::Capsule(p, {s * 0.72f, -0.18f}, {s * 0.72f, 0.18f}, 0.06f));
        }
        return d;
    });
}

engine::Image Off() {
    Canvas c(128, 128);
    // A dark edge keeps the slash readable over the white icon below it.
    c.Fill(
        [](glm::vec2 p) {
            return art::Capsule(p, {-0.7f, 0.7f}, {0.7f, -0.7f}, 0.15f);
        },
        {0.09f, 0.1f, 0.14f, 1});
    c.Fill(
        [](glm::vec2 p) {
            return art::Capsule(p, {-0.7f, 0.7f}, {0.7f, -0.7f}, 0.09f);
        },
        kWhite);
    return c.ToImage();
}

engine::Image Close() {
    return Icon([](glm::vec2 p) {
        return std::min(art::Capsule(p, {-0.45f, -0.45f}, {0.45f, 0.45f}, 0.11f),
                        art::Capsule(p, {-0.45f, 0.45f}, {0.45f, -0.45f}, 0.11f));
    });
}

engine::Image Star() {
    const std::vector<glm::vec2> corners = art::StarCorners({0, -0.04f}, 5, 0.9f, 0.4f, kPi / 2);
    return Icon([&](glm::vec2 p) { return art::Polygon(p, corners); });
}

engine::Image Exit() {
    static constexpr glm::vec2 kArrow[] = {{0.42f, 0.26f}, {0.82f, 0.0f}, {0.42f, -0.26f}};
    return Icon([](glm::vec2 p) {
        // An open door frame and an arrow leaving through it.
        float frame = art::RoundedBox(p, {-0.3f, 0}, {0.4f, 0.62f}, 0.06f);
        float door = std::max(frame, -art::RoundedBox(p, {-0.3f, 0}, {0.26f, 0.48f}, 0.02f));
        door = std::max(door, -art::RoundedBox(p, {0.1f, 0}, {0.1f, 0.2f}, 0.0f));
        float shaft = art::Capsule(p, {-0.2f, 0}, {0.5f, 0}, 0.08f);
        float head = art::Polygon(p, kArrow);
        return std::min(door, std::min(shaft, head));
    });
}

engine::Image Help() {
    return Icon([](glm::vec2 p) {
        // A question mark: an upper hook, a stem and a dot.
        float hook = Ring(p - glm::vec2(0, 0.28f), 0.3f, 0.09f);
        float angle = std::atan2(p.y - 0.28f, p.x);
        if (angle < -kPi / 2 && angle > -kPi) hook = 1;  // opens to the lower left
        float stem = art::Capsule(p, {0.0f, -0.02f}, {0.0f, -0.22f}, 0.09f);
        float dot = art::Circle(p, {0, -0.55f}, 0.12f);
        return std::min(hook, std::min(stem, dot));
    });
}

engine::Image Hint() {
    static constexpr glm::vec2 kNeck[] = {
        {-0.26f, -0.08f}, {0.26f, -0.08f}, {0.2f, -0.36f}, {-0.2f, -0.36f}};
    // The rays' directions, worked out once rather than at every pixel.
    glm::vec2 rays[3];
    for (int i = 0; i < 3; ++i) {
        const float a = 0.25f * static_cast<float>(i + 1);
        rays[i] = {std::cos(a * kPi), std::sin(a * kPi)};
    }
    return Icon([&](glm::vec2 p) {
        // A bulb on a narrowing neck, a threaded base and short rays above.
        float glass = art::Circle(p, {0, 0.22f}, 0.42f);
        float neck = art::Polygon(p, kNeck);
        float bulb = std::min(glass, neck);
        // A hollow glass reads as a bulb at small sizes; the filament stays solid.
        float hollow = std::max(bulb, -art::Circle(p, {0, 0.22f}, 0.3f));
        float filament = art::Capsule(p, {-0.1f, 0.12f}, {0.1f, 0.12f}, 0.05f);
        filament = std::min(filament, art::Capsule(p, {0, 0.12f}, {0, -0.3f}, 0.05f));
        float base = std::min(art::RoundedBox(p, {0, -0.46f}, {0.2f, 0.055f}, 0.04f),
                              art::RoundedBox(p, {0, -0.6f}, {0.14f, 0.055f}, 0.04f));
        float d = std::min(std::min(hollow, filament), base);
        for (const glm::vec2& dir : rays) {
            d = std::min(d, art::Capsule(p, glm::vec2(0, 0.22f) + dir * 0.58f,
                                         glm::vec2(0, 0.22f) + dir * 0.72f, 0.05f));
        }
        return d;
    });
}

}  // namespace

std::string PanelTexture(int width, int height, int radius) {
    std::string name = "ui/panel_" + std::to_string(width) + "x" + std::to_string(height) + "_" +
                       std::to_string(radius);
    if (engine::TextureRegistry::Has(name)) return name;
    // Drawn when first shown: most panels belong to dialogs that start hidden.
    engine::TextureRegistry::SetLazy(name, [width, height, radius] {
        // A quarter of the canvas size is sharp enough for the screens and keeps it cheap.
        int w = std::clamp(width / 4, 8, 512), h = std::clamp(height / 4, 8, 512);
        Canvas c(w, h);
        float unit = 2.0f / static_cast<float>(width);  // canvas units per layout unit
        glm::vec2 half{1.0f - c.Unit(),
                       static_cast<float>(height) / static_cast<float>(width) - c.Unit()};
        float r = std::min({static_cast<float>(radius) * unit, half.x, half.y});
        c.Fill([=](glm::vec2 p) { return art::RoundedBox(p, {0, 0}, half, r); }, kWhite);
        return c.ToImage();
    });
    return name;
}

void RegisterUiArt() {
    auto add = [](const std::string& name, engine::Image (*draw)()) {
        if (!engine::TextureRegistry::Has(name)) engine::TextureRegistry::SetLazy(name, draw);
    };
    add(kIconMenu, Menu);
    add(kIconRestart, Restart);
    add(kIconProgress, Progress);
    add(kIconSound, Sound);
    add(kIconVibration, Vibration);
    add(kIconOff, Off);
    add(kIconClose, Close);
    add(kIconStar, Star);
    add(kIconExit, Exit);
    add(kIconHelp, Help);
    add(kIconHint, Hint);
}

}  // namespace inkworm
