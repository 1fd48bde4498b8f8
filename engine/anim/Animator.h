#pragma once
// A small animation controller: named states (the first one added is where it starts), bool parameters and
// the root-motion flag. It keeps what was asked of it; drawing poses comes with the renderer.
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

class Animator : public Component {
public:
    bool applyRootMotion = false;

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
    /// How many times Play selected `state`.
    int playCount(const std::string& state) const;

private:
    std::map<std::string, bool> bools_;
    std::vector<std::string> states_;
    std::map<std::string, int> plays_;
    std::string current_;
};

} // namespace engine
