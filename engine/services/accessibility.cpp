// accessibility.cpp: the accessibility service's state and its forwarding to the backend's sink.
#include "engine/services/accessibility.hpp"

#include <utility>

#include "engine/core/log.hpp"

namespace engine {

namespace {
// Keeps one process-wide record of announcements, surface label, controls and the motion wish, and
// passes news to whichever sink callbacks are set. Data flows out through Announce,
// SetSurfaceLabel and SetControls, which store first and then call the sink. It flows back through
// two request queues, filled by the backend and emptied by the Take calls. Each callback may be
// missing on its own, so each is tested before use.
struct AccessState {
    Accessibility::Sink sink;
    std::vector<std::string> history;
    std::string label;
    std::vector<Accessibility::Control> controls;
    int focused = 0;
    std::vector<int> presses, focusRequests;
    bool reducedMotion = false;
};
AccessState& State() {
    static AccessState state;
    return state;
}
}  // namespace

void Accessibility::SetSink(Sink sink) {
    AccessState& s = State();
    s.sink = std::move(sink);
    // A new sink starts from what is known.
    if (s.sink.label && !s.label.empty()) s.sink.label(s.label);
    // Sent even when the list is empty, so that the new sink's view matches the state here. Past
    // announcements are not repeated.
    if (s.sink.controls) s.sink.controls(s.controls, s.focused);
}

bool Accessibility::HasSink() {
    const Sink& k = State().sink;
    return k.announce || k.label || k.controls;
}

void Accessibility::Announce(const std::string& text) {
    if (text.empty()) return;
    AccessState& s = State();
    s.history.push_back(text);
    // Kept short: a long session must not grow without bound.
    if (s.history.size() > 200) s.history.erase(s.history.begin(), s.history.begin() + 100);
    Log::Debug("announce: " + text);
    if (s.sink.announce) s.sink.announce(text);
}

const std::vector<std::string>& Accessibility::History() {
    return State().history;
}
void Accessibility::ClearHistory() {
    State().history.clear();
}

void Accessibility::SetSurfaceLabel(const std::string& label) {
    AccessState& s = State();
    if (s.label == label) return;
    s.label = label;
    if (s.sink.label) s.sink.label(label);
}
const std::string& Accessibility::SurfaceLabel() {
    return State().label;
}

void Accessibility::SetControls(const std::vector<Control>& controls, int focusedId) {
    AccessState& s = State();
    // Focus counts as a change too: moving it alone sends the whole list again.
    if (s.controls == controls && s.focused == focusedId) return;
    s.controls = controls;
    s.focused = focusedId;
    if (s.sink.controls) s.sink.controls(controls, focusedId);
}
const std::vector<Accessibility::Control>& Accessibility::Controls() {
    return State().controls;
}

void Accessibility::RequestPress(int id) {
    // The id is not checked against the current controls, which may change before the request is
    // taken.
    State().presses.push_back(id);
}
void Accessibility::RequestFocus(int id) {
    State().focusRequests.push_back(id);
}
std::vector<int> Accessibility::TakePressRequests() {
    // Swapping in an empty queue hands each request out once, in order of arrival, repeats
    // included.
    return std::exchange(State().presses, {});
}
std::vector<int> Accessibility::TakeFocusRequests() {
    return std::exchange(State().focusRequests, {});
}
bool Accessibility::HasRequests() {
    return !State().presses.empty() || !State().focusRequests.empty();
}

bool Accessibility::ReducedMotion() {
    return State().reducedMotion;
}
void Accessibility::SetReducedMotion(bool reduced) {
    State().reducedMotion = reduced;
}

}  // namespace engine
