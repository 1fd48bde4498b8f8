/*
 * Drives named states from bool parameters and moves the current state's clip forward. Update
 * first looks for a transition and then advances the clip of whichever state is current by then,
 * so a clip entered this frame already receives this frame's time. All states share one playback,
 * which Play resets.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <utility>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace engine {

bool Animator::GetBool(const std::string& name) const {
    auto it = bools_.find(name);
    return it != bools_.end() && it->second;
}

// The first state becomes current without going through Play, so its playCount stays 0 until it is
// played.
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
    playback_.Restart();
}

int Animator::playCount(const std::string& state) const {
    auto it = plays_.find(state);
    return it == plays_.end() ? 0 : it->second;
}

// An empty `from` stands for any state and is therefore not declared as one.
void Animator::AddTransition(const std::string& from, const std::string& parameter, bool value,
                             const std::string& to) {
    if (!from.empty()) AddState(from);
    AddState(to);
    // The parameter exists (false) from here on, so setting it in play never grows the table.
    bools_.try_emplace(parameter, false);
    transitions_.push_back({from, parameter, value, to});
}

// The returned reference stays valid when clips for other states are added, since map entries do
// not move.
AnimationClip& Animator::SetClip(const std::string& state, AnimationClip clip) {
    AddState(state);
    if (clip.name.empty()) clip.name = state;
    return clips_[state] = std::move(clip);
}

const AnimationClip* Animator::clip(const std::string& state) const {
    auto it = clips_.find(state);
    return it == clips_.end() ? nullptr : &it->second;
}

double Animator::normalizedTime() const {
    const AnimationClip* c = clip(current_);
    return c ? playback_.normalizedTime(*c) : 0.0;
}

void Animator::Update() {
    for (const Transition& t : transitions_) {
        if ((!t.from.empty() && t.from != current_) || t.to == current_) continue;
        if (GetBool(t.parameter) != t.value) continue;
        // Leaving the loop after one switch keeps chained transitions to one step per frame.
        Play(t.to);
        break;
    }
    if (const AnimationClip* c = clip(current_))
        playback_.Advance(*c, static_cast<double>(Time::deltaTime()) * speed, *this);
}

} // namespace engine
