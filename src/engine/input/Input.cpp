/*
 * Collects raw events and turns them into input state that stays fixed between OnInput calls. Push
 * only queues; OnInput clears the one-frame sets, ages the touches and hands the queued events to
 * Apply in order of arrival, and the getters read the result. Held sets last until a release or
 * removal, while down and up sets live for one frame. Names are lower-cased both when stored and
 * when queried, so lookups ignore case.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/core/Engine.h"

namespace engine {

Input::Input(Engine& engine) : EngineSystem(engine) {}

void Input::Push(const InputEvent& event) { queue_.push_back(event); }

void Input::setScreenSize(int width, int height) {
    // At least 1, so a size of zero never reaches the touch scaling.
    screenWidth_ = std::max(1, width);
    screenHeight_ = std::max(1, height);
}

std::string Input::Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool Input::GetKey(std::string_view name) const { return keysHeld_.count(Lower(name)) > 0; }
bool Input::GetKeyDown(std::string_view name) const { return keysDown_.count(Lower(name)) > 0; }
bool Input::GetKeyUp(std::string_view name) const { return keysUp_.count(Lower(name)) > 0; }

float Input::GetAxis(std::string_view name) const {
    if (name == "Mouse X") return mouseDelta_.x * kMouseAxisScale;
    if (name == "Mouse Y") return mouseDelta_.y * kMouseAxisScale;
    return 0.0f;
}

bool Input::GetPadButton(std::string_view button) const {
    const std::string b = Lower(button);
    // Buttons are held per pad, so releasing one on a pad leaves the same button held on another.
    return std::any_of(padHeld_.begin(), padHeld_.end(), [&](const auto& pad) { return pad.second.count(b) > 0; });
}

bool Input::GetPadButtonDown(std::string_view button) const { return padDown_.count(Lower(button)) > 0; }

float Input::GetPadAxis(std::string_view axis) const {
    const std::string a = Lower(axis);
    float best = 0.0f;
    for (const auto& [id, axes] : padAxes_) {
        auto it = axes.find(a);
        // Compares magnitudes but keeps the sign: -0.8 on one pad beats 0.5 on another. On a tie
        // the lower pad id wins, as the map is ordered.
        if (it != axes.end() && std::fabs(it->second) > std::fabs(best)) best = it->second;
    }
    return best;
}

void Input::OnInput() {
    // Only the one-frame sets are emptied; what is held carries over.
    keysDown_.clear();
    keysUp_.clear();
    mouseDown_.clear();
    mouseUp_.clear();
    padDown_.clear();
    anyDown_ = false;
    mouseDelta_ = glm::vec2(0.0f);
    // Touches that ended last frame are gone; the rest stand still until an event moves them.
    std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = glm::vec2(0.0f);
    }

    std::vector<InputEvent> events;
    // Swapped out so that lifts put back below, and events pushed by the listener, wait for the
    // next call instead of growing the list being walked.
    events.swap(queue_);
    const std::int64_t frame = engine().time().frameCount;
    for (std::size_t i = 0; i < events.size(); ++i) {
        const InputEvent& e = events[i];
        // A finger lifted in the frame it touched down keeps its "began" for this frame: the lift waits.
        const bool lift = e.type == InputEvent::Type::TouchUp || e.type == InputEvent::Type::TouchCancel;
        if (lift) {
            auto it = std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.fingerId == e.id; });
            // For a tap whose down and up arrive together, this frame shows Began. The next call
            // first makes the touch Stationary, so the requeued lift then passes this test and
            // ends it. The listener also hears the lift only then.
            if (it != touches_.end() && it->phase == TouchPhase::Began) {
                queue_.push_back(e);
                continue;
            }
        }
        Apply(e);
        if (listener_) listener_(e, frame);
    }
}

const std::string& Input::padInUse() const {
    // Static, because the function returns a reference that must outlive the call.
    static const std::string none, generic = "generic";
    if (!padInUse_) return none;
    const auto it = padFamily_.find(*padInUse_);
    return it == padFamily_.end() ? generic : it->second;
}

bool Input::IsPadFamily(std::string_view family) {
    return family == "xbox" || family == "playstation" || family == "nintendo" || family == "generic";
}

void Input::Apply(const InputEvent& e) {
    using T = InputEvent::Type;
    const glm::vec2 screen(static_cast<float>(screenWidth_), static_cast<float>(screenHeight_));
    switch (e.type) {
    case T::KeyDown: {
        const std::string k = Lower(e.name);
        // A repeated down event for a held key is not a new press.
        if (!keysHeld_.count(k)) {
            keysDown_.insert(k);
            anyDown_ = true;
        }
        keysHeld_.insert(k);
        padInUse_.reset();
        break;
    }
    case T::KeyUp: {
        const std::string k = Lower(e.name);
        // An up without a known down is ignored. A press and release in one batch set both down
        // and up, while GetKey is already false.
        if (keysHeld_.erase(k)) keysUp_.insert(k);
        break;
    }
    case T::PointerMove: {
        // Flips y to count from the bottom: at height 1080, y 100 becomes 980.
        const glm::vec2 p(e.position.x, screen.y - e.position.y);
        // The first known position has nothing to be measured against, so it gives no movement;
        // later moves in a frame add up.
        if (mouseKnown_) mouseDelta_ += p - mouse_;
        mouse_ = p;
        mouseKnown_ = true;
        break;
    }
    case T::PointerDown:
        if (!mouseHeld_.count(e.id)) {
            mouseDown_.insert(e.id);
            anyDown_ = true;
        }
        mouseHeld_.insert(e.id);
        padInUse_.reset();
        break;
    case T::PointerUp:
        if (mouseHeld_.erase(e.id)) mouseUp_.insert(e.id);
        break;
    case T::TouchDown: {
        // A finger id appears once at most, so a leftover touch with this id is replaced.
        std::erase_if(touches_, [&](const Touch& t) { return t.fingerId == e.id; });
        Touch t;
        t.fingerId = e.id;
        // Fractions become pixels with y flipped: 0.25 from the top of 1080 is 810 from the
        // bottom.
        t.position = glm::vec2(e.position.x * screen.x, (1.0f - e.position.y) * screen.y);
        t.phase = TouchPhase::Began;
        touches_.push_back(t);
        padInUse_.reset();
        break;
    }
    case T::TouchMove:
        for (Touch& t : touches_) {
            if (t.fingerId != e.id) continue;
            const glm::vec2 p(e.position.x * screen.x, (1.0f - e.position.y) * screen.y);
            // Sums all moves of the frame, since OnInput zeroed the delta beforehand.
            t.deltaPosition += p - t.position;
            t.position = p;
            // A touch that began this frame keeps Began even if it also moved, so its start is not
            // lost.
            if (t.phase != TouchPhase::Began) t.phase = TouchPhase::Moved;
        }
        break;
    case T::TouchUp:
    case T::TouchCancel:
        for (Touch& t : touches_)
            if (t.fingerId == e.id) t.phase = e.type == T::TouchUp ? TouchPhase::Ended : TouchPhase::Canceled;
        break;
    case T::PadButtonDown: {
        auto& held = padHeld_[e.id];
        const std::string b = Lower(e.name);
        // Tested per pad, so a second pad pressing the same button still counts as a press.
        if (!held.count(b)) {
            padDown_.insert(b);
            anyDown_ = true;
        }
        held.insert(b);
        padInUse_ = e.id;
        break;
    }
    case T::PadButtonUp:
        padHeld_[e.id].erase(Lower(e.name));
        break;
    case T::PadAxis:
        // Stores the latest value, which lasts until the next axis event or the pad's removal.
        padAxes_[e.id][Lower(e.name)] = std::clamp(e.position.x, -1.0f, 1.0f);
        // A stick pushed well past its rest, not one that drifts.
        if (std::abs(e.position.x) > 0.5f) padInUse_ = e.id;
        break;
    case T::PadRemoved:
        // Dropping the pad's state keeps a button held at unplugging from staying down.
        padHeld_.erase(e.id);
        padAxes_.erase(e.id);
        padFamily_.erase(e.id);
        if (padInUse_ == e.id) padInUse_.reset();
        break;
    case T::PadAdded:
        padFamily_[e.id] = IsPadFamily(e.name) ? Lower(e.name) : "generic";
        break;
    }
}

}  // namespace engine
