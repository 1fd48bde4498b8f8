#pragma once
// What a clip is to the players: a name, a length in seconds, whether it loops, and events that call a
// method by name on the player's object at a point of each pass (the hit of an attack, a footstep).
#include <string>
#include <utility>
#include <vector>

namespace engine {

struct AnimationEvent {
    /// Where in the pass, 0 at its start and 1 at its end.
    float time = 0;
    /// A method registered in the receiving component's MethodTable.
    std::string functionName;
};

struct AnimationClip {
    std::string name;
    float length = 1;
    bool loop = true;
    std::vector<AnimationEvent> events;

    AnimationClip& AddEvent(float normalizedTime, std::string functionName) {
        events.push_back({normalizedTime, std::move(functionName)});
        return *this;
    }
};

} // namespace engine
