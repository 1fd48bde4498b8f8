#include "engine/anim/Animator.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"

namespace engine {

bool Animator::GetBool(const std::string& name) const {
    auto it = bools_.find(name);
    return it != bools_.end() && it->second;
}

void Animator::AddState(const std::string& name) {
    if (HasState(name)) return;
    states_.push_back(name);
    if (states_.size() == 1) current_ = name;
}

bool Animator::HasState(const std::string& name) const {
    return std::find(states_.begin(), states_.end(), name) != states_.end();
}

void Animator::Play(const std::string& state) {
    if (!HasState(state)) {
        const std::string where = gameObject() ? gameObject()->name() : std::string("?");
        Debug::LogWarning("Animator on '" + where + "': no state named '" + state + "'; staying in '" +
                          current_ + "'");
        return;
    }
    current_ = state;
    ++plays_[state];
}

int Animator::playCount(const std::string& state) const {
    auto it = plays_.find(state);
    return it == plays_.end() ? 0 : it->second;
}

} // namespace engine
