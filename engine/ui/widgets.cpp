// widgets.cpp: drawing, text fitting and pointer handling of the user interface's elements.
#include "engine/ui/widgets.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/application.hpp"
#include "engine/core/find.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "engine/render/texture_registry.hpp"
#include "engine/ui/ui_input.hpp"

namespace engine {
namespace {

// A byte that cannot start a character, or a lead byte whose tail would run past the end, gives
// one U+FFFD and reading goes on at the next byte, so broken input neither stalls the loop nor
// reads beyond the string.
std::u32string DecodeUtf8(std::string_view s) {
    std::u32string out;
    for (std::size_t i = 0; i < s.size();) {
        auto b = static_cast<unsigned char>(s[i]);
        int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
        if (extra < 0 || i + static_cast<std::size_t>(extra) >= s.size() + (extra == 0 ? 1 : 0)) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The mask keeps the lead byte's payload bits. For D0 96, extra is 1 and the mask 0x1F, so
        // c starts as 0x10 and becomes (0x10 << 6) | 0x16 = 0x416.
        char32_t c = extra == 0 ? b : b & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k)
            c = (c << 6) | (static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]) & 0x3F);
        out.push_back(c);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

// Advance of one character in ems, after the built-in sans-serif font's proportions.
float Advance(char32_t c) {
    static const std::u32string narrow = U" .,:;'!|ijlIft()[]";
    static const std::u32string wide = U"mwMW%@ЖШЩЫЮжшщыю—";
    // The two lists go first because I, M and W are in them and would otherwise get the common
    // width of capitals.
    if (narrow.find(c) != std::u32string::npos) return 0.33f;
    if (wide.find(c) != std::u32string::npos) return 0.98f;
    if ((c >= 'A' && c <= 'Z') || (c >= 0x410 && c <= 0x42F)) return 0.74f;
    if (c >= '0' && c <= '9') return 0.64f;
    return 0.63f;
}

// The font size counts ascent to descent; an em is a little smaller.
constexpr float kEmPerFontSize = 1.0f / 1.16f;

// Runs of spaces count as one and those at either end vanish, so wrapped text keeps no
// indentation.
std::vector<std::string> SplitWords(const std::string& line) {
    std::vector<std::string> words;
    std::string word;
    for (char ch : line) {
        if (ch == ' ') {
            if (!word.empty()) words.push_back(word);
            word.clear();
        } else {
            word.push_back(ch);
        }
    }
    if (!word.empty()) words.push_back(word);
    return words;
}

}  // namespace

// The result is in the unit of fontSize. "10" at size 116 is 2 × 0.64 = 1.28 ems of 100 units
// each, so 128.
float EstimateTextWidth(std::string_view utf8, float fontSize) {
    float ems = 0;
    for (char32_t c : DecodeUtf8(utf8)) ems += Advance(c);
    return ems * fontSize * kEmPerFontSize;
}

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x110000) {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

// Removes one whole code point: continuation bytes have 10 as their top bits and are dropped until
// the byte that led them is gone too. An empty string stays empty.
void PopUtf8(std::string& s) {
    while (!s.empty()) {
        auto b = static_cast<unsigned char>(s.back());
        s.pop_back();
        if ((b & 0xC0) != 0x80) return;  // stop after the lead byte
    }
}

// ---- image -------------------------------------------------------------------------------------

void UiImage::DrawUi(const UiFrame& f, int sortingOrder, DrawSink& list) const {
    DrawItem& item = list.overlay.Add();
    item.kind = DrawItem::Kind::Sprite;
    item.sortingOrder = sortingOrder;
    item.color = FinalColor(f);
    item.texture = !landscapeTexture.empty() && Screen::IsLandscape() ? landscapeTexture : texture;
    item.position = f.Center();
    item.size = glm::abs(f.PixelSize());
    // Shrinks one side about the same centre so the whole picture fits: a square image in a 200 x
    // 100 box becomes 100 x 100, a 2:1 image in a 100 x 100 box becomes 100 x 50. A texture the
    // registry does not find is stretched over the box.
    if (preserveAspect && !item.texture.empty()) {
        if (const Image* img = TextureRegistry::Find(item.texture);
            img && img->width > 0 && img->height > 0) {
            float aspect = static_cast<float>(img->width) / static_cast<float>(img->height);
            if (item.size.x > item.size.y * aspect)
                item.size.x = item.size.y * aspect;
            else
                item.size.y = item.size.x / aspect;
        }
    }
}

// ---- text --------------------------------------------------------------------------------------

UiText::Fitted UiText::Fit(glm::vec2 box) const {
    return FitText(text, fontSize, minFontSize, box, wrap);
}

// Breaks the text afresh at each size, going down by 8% until width and height fit or minFontSize
// is reached; at that size the lines are returned even if they overflow. From 40 with a minimum of
// 35 the sizes tried are 40, 36.8 and 35.
FittedText FitText(const std::string& text, float fontSize, float minFontSize, glm::vec2 box,
                   bool wrap) {
    FittedText out;
    float size = fontSize;
    for (;;) {
        out.lines.clear();
        out.fontSize = size;
        bool overflow = false;
        std::size_t start = 0;
        // With <= an empty text still yields one empty line, and a newline at the very end yields
        // a last empty line.
        while (start <= text.size()) {
            std::size_t end = text.find('\n', start);
            std::string paragraph =
                text.substr(start, end == std::string::npos ? std::string::npos : end - start);
            if (!wrap) {
                overflow = overflow || EstimateTextWidth(paragraph, size) > box.x;
                out.lines.push_back(paragraph);
            } else {
                std::string line;
                for (const std::string& word : SplitWords(paragraph)) {
                    std::string candidate = line.empty() ? word : line + " " + word;
                    // Words are not split: one wider than the box gets a line to itself and sets
                    // overflow below, which asks for a smaller size.
                    if (!line.empty() && EstimateTextWidth(candidate, size) > box.x) {
                        out.lines.push_back(line);
                        line = word;
                    } else {
                        line = candidate;
                    }
                    overflow = overflow || EstimateTextWidth(word, size) > box.x;
                }
                out.lines.push_back(line);
            }
            if (end == std::string::npos) break;
            start = end + 1;
        }
        overflow = overflow || static_cast<float>(out.lines.size()) * size * kUiLineHeight > box.y;
        if (!overflow || size <= minFontSize) return out;
        size = std::max(minFontSize, size * 0.92f);
    }
}

void UiText::DrawUi(const UiFrame& f, int sortingOrder, DrawSink& list) const {
    if (text.empty()) return;
    const glm::vec2 box = glm::abs(f.size);
    // Fitting is repeated only when one of its inputs changes, so a new input to FitText must be
    // compared and stored here as well. The box is in canvas units, so a change of pixel scale
    // alone needs no new fit.
    if (memo_.box != box || memo_.text != text || memo_.fontSize != fontSize ||
        memo_.minFontSize != minFontSize || memo_.wrap != wrap) {
        const Fitted fit = Fit(box);
        memo_.lines.clear();
        for (std::size_t i = 0; i < fit.lines.size(); ++i)
            memo_.lines += (i ? "\n" : "") + fit.lines[i];
        memo_.fittedSize = fit.fontSize;
        memo_.text = text;
        memo_.fontSize = fontSize;
        memo_.minFontSize = minFontSize;
        memo_.box = box;
        memo_.wrap = wrap;
    }
    DrawItem& item = list.overlay.Add();
    item.kind = DrawItem::Kind::Text;
    item.sortingOrder = sortingOrder;
    item.color = FinalColor(f);
    item.text = memo_.lines;
    item.fontSize = memo_.fittedSize * f.scale.y;
    item.align = align;
    // align also picks the anchor point across the box: 0 is the left edge, 0.5 the middle, 1 the
    // right edge.
    item.position = {f.Min().x + align * f.PixelSize().x, f.Center().y};
}

// ---- button ------------------------------------------------------------------------------------

bool IsSelfOrBelow(const SceneObject* hit, const SceneObject& self) {
    for (const SceneObject* o = hit; o; o = o->parent())
        if (o == &self) return true;
    return false;
}

bool TypingInField() {
    for (const TextInput* field : FindObjectsOfType<TextInput>())
        if (field->focused && field->gameObject().activeInHierarchy()) return true;
    return false;
}

// The number is handed out on the first call and then kept; 0 marks a button that has none yet.
int Button::AccessId() const {
    static int next = 0;
    if (accessId_ == 0) accessId_ = ++next;
    return accessId_;
}

// Update ends up here on each of its paths, so a feedbackTint or feedbackScale set by other code
// lasts only until the button's next Update.
void Button::SetFeedback(bool on) {
    UiGraphic* g = targetGraphic ? targetGraphic : GetComponent<UiGraphic>();
    if (g) g->feedbackTint = on ? pressedTint : 1;
    if (auto* box = GetComponent<RectBox>()) box->feedbackScale = on ? pressedScale : 1;
}

void Button::Update() {
    auto* box = GetComponent<RectBox>();
    bool usable = interactable && box && box->frame().interactable;
    if (!usable) {
        pressed_ = false;
        SetFeedback(false);
        return;
    }
    glm::vec2 p = Input::PointerPosition();
    // A press has to begin on the button; sliding onto it with the pointer already down does not
    // arm it.
    if (Input::PointerDown()) pressed_ = IsSelfOrBelow(UiInput::Raycast(p), gameObject());
    bool clicked = false;
    if (pressed_ && Input::PointerUp()) {
        // The shrink of the held button must not decide a release on its edge.
        float keep = box->feedbackScale;
        box->feedbackScale = 1;
        UiInput::Raycast(p);  // refreshes the frames at full size
        clicked = box->frame().Contains(p);
        box->feedbackScale = keep;
        pressed_ = false;
    } else if (pressed_ && !Input::PointerHeld()) {
        pressed_ = false;
    }
    // Sliding off drops the held look but not the press, so sliding back and releasing there still
    // clicks.
    SetFeedback(pressed_ && box->frame().Contains(p));
    // Raised last, with the press already cleared, so a handler may disable the button or load a
    // scene without later lines here touching its state.
    if (clicked) onClick.Raise();
}

void Button::OnDisable() {
    pressed_ = false;
    SetFeedback(false);
}

// ---- text field --------------------------------------------------------------------------------

void TextInput::Update() {
    if (Input::PointerDown()) {
        SceneObject* hit = UiInput::Raycast(Input::PointerPosition());
        focused = IsSelfOrBelow(hit, gameObject());
    }
    if (!focused) return;
    bool changed = false;
    for (char32_t c : Input::TypedText()) {
        if (c < 0x20 || c == 0x7F) continue;
        // maxLength counts code points, not bytes; once it is reached, the rest of this frame's
        // typed characters are dropped.
        if (static_cast<int>(DecodeUtf8(text).size()) >= maxLength) break;
        AppendUtf8(text, c);
        changed = true;
    }
    if (Input::KeyDown(Key::Backspace) && !text.empty()) {
        PopUtf8(text);
        changed = true;
    }
    if (changed) onChanged.Raise(text);
    if (Input::KeyDown(Key::Enter)) {
        // Cleared before the event, so a handler can set the focus again and have it stay.
        focused = false;
        onSubmit.Raise(text);
    }
}

void TextInput::DrawUi(const UiFrame& f, int sortingOrder, DrawSink& list) const {
    DrawItem back;
    back.sortingOrder = sortingOrder;
    back.color = FinalColor(f);
    back.position = f.Center();
    back.size = glm::abs(f.PixelSize());
    list.overlay.Add() = back;

    const bool empty = text.empty();
    // Caps the text at 80% of the field's height in canvas units: size 48 in a field 50 high
    // becomes 40. The scale to pixels is applied separately to each item below.
    float size = std::min(fontSize, std::abs(f.size.y) * 0.8f);
    DrawItem label;
    label.kind = DrawItem::Kind::Text;
    label.sortingOrder = sortingOrder;
    glm::vec4 c = empty ? placeholderColor : textColor;
    label.color = {c.r, c.g, c.b, c.a * f.opacity};
    label.text = empty ? placeholder : text;
    label.fontSize = size * f.scale.y;
    label.align = 0;
    label.position = {f.Min().x + padding * f.scale.x, f.Center().y};
    if (!label.text.empty()) list.overlay.Add() = label;

    // The caret blinks on game time, half a second on and half off; an idle loop wakes for
    // each change.
    if (focused) Time::WakeAt(std::floor(Time::timeAsDouble() * 2 + 1) / 2);
    // The wake time above is the next half second after now: 3.2 gives floor(7.4) / 2 = 3.5, and
    // 3.5 gives 4. The caret shows in the first half of each second, so it is there at 3.2 and
    // gone at 3.7.
    if (focused && std::fmod(Time::timeAsDouble(), 1.0) < 0.5) {
        DrawItem caret;
        caret.sortingOrder = sortingOrder;
        caret.color = {textColor.r, textColor.g, textColor.b, textColor.a * f.opacity};
        // Uses the estimated width, so the caret can stand slightly off the drawn glyphs. This is
        // the caret's centre: 4 units on, with a width of 4, leaves a gap of 2 after the text.
        float x = padding + (empty ? 0 : EstimateTextWidth(text, size)) + 4;
        caret.position = {f.Min().x + x * f.scale.x, f.Center().y};
        caret.size = glm::vec2(4, size) * f.scale;
        list.overlay.Add() = caret;
    }
}

}  // namespace engine
