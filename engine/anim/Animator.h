#pragma once
// A small animation controller: named states (the first one added is where it starts), bool parameters
// that move it between states through a transition table checked every frame, the root-motion flag, and a
// clip per state whose events call methods by name on the object's components. It runs in scaled time, so
// it stands still while the game is paused; switching the component off freezes it where it is.
#include <map>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/ClipPlayback.h"
#include "engine/core/Component.h"

namespace engine {

class Animator : public Component {
public:
    bool applyRootMotion = false;
    /// Multiplies the scaled time the clips advance by.
    float speed = 1;

    void SetBool(const std::string& name, bool value) { bools_[name] = value; }
    /// False for a parameter never set.
    bool GetBool(const std::string& name) const;

    /// Declares a state; the first one declared is the current state until something else is played.
    void AddState(const std::string& name);
    bool HasState(const std::string& name) const;
    /// Switches to `state` (again from its start when it is already current). An unknown state logs a
    /// warning naming the object and the state, and the current state stays.
    void Play(const std::string& state);
    const std::string& currentState() const { return current_; }
    /// How many times Play selected `state` (transitions count too).
    int playCount(const std::string& state) const;

    /// While in `from` (any state when empty), `parameter` equal to `value` moves to `to`. Declares the
    /// states it names. Each frame the first transition that applies, in the order added, is taken; a
    /// transition into the current state is never taken.
    void AddTransition(const std::string& from, const std::string& parameter, bool value,
                       const std::string& to);
    /// The clip `state` plays (declares the state). A state without a clip just holds.
    AnimationClip& SetClip(const std::string& state, AnimationClip clip);
    /// The clip of `state`, or null.
    const AnimationClip* clip(const std::string& state) const;

    /// Seconds spent in the current state's clip, and passes plus share of the pass.
    double stateTime() const { return playback_.time(); }
    double normalizedTime() const;

    void Update() override;

private:
    struct Transition {
        std::string from, parameter;
        bool value;
        std::string to;
    };

    std::map<std::string, bool> bools_;
    std::vector<std::string> states_;
    std::map<std::string, int> plays_;
    std::map<std::string, AnimationClip> clips_;
    std::vector<Transition> transitions_;
    std::string current_;
    ClipPlayback playback_;
};

} // namespace engine
