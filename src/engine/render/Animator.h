// Plays a sprite sheet's clips on the SpriteRenderer of its object: states by name (one clip each),
// clip events called back as their frames are reached, scaled time.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/SpriteSheet.h"

namespace engine {

class Animator : public Behaviour {
public:
    explicit Animator(GameObject& owner) : Behaviour(owner) {}

    void setSheet(std::shared_ptr<SpriteSheet> sheet) { sheet_ = std::move(sheet); }
    const std::shared_ptr<SpriteSheet>& sheet() const { return sheet_; }
    // Starts the state's clip from its first frame; false (and a log line) for an unknown state.
    bool Play(const std::string& state);
    const std::string& currentState() const { return state_; }
    // Time in the current clip over its length (grows past 1 for loops).
    float normalizedTime() const;
    bool finished() const;
    float speed = 1.0f;

    // Parameters and the transitions they drive: when a bool parameter takes a value, a transition
    // from the current state (or from any state, with an empty from) with that condition plays its
    // target state.
    void AddTransition(const std::string& from, const std::string& to, const std::string& parameter, bool value);
    void SetBool(const std::string& parameter, bool value);
    bool GetBool(const std::string& parameter) const;

    // Clip events: the function name and its integer parameter (0 when it has none).
    std::function<void(const std::string& function, int intParameter)> onEvent;

    void Update() override;
    // Advances by dt seconds (Update does it with the frame's scaled delta).
    void Advance(float dt);

private:
    void Show();

    struct Transition {
        std::string from, to, parameter;
        bool value;
    };
    std::vector<Transition> transitions_;
    std::vector<std::pair<std::string, bool>> bools_;
    std::shared_ptr<SpriteSheet> sheet_;
    const SpriteSheet::Clip* clip_ = nullptr;
    std::string state_;
    float time_ = 0.0f;
    int lastFrame_ = -1;  // frames played so far in this clip, counting loops
};

}  // namespace engine
