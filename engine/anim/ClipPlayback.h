#pragma once
// The running time of one clip on a player, and the events it passes: each event fires once per pass of
// the clip, on every component of the player's object that registered the method; a method nobody offers
// logs one error per player. Shared by the animation controller and the mesh-animation player.
#include <set>
#include <string>

#include "engine/anim/AnimationClip.h"

namespace engine {

class Component;

class ClipPlayback {
public:
    /// Back to the clip's start; events still to fire in a running Advance are dropped.
    void Restart();
    /// Moves the clip on by `seconds` (nothing for 0 or less) and fires the events passed on `owner`'s
    /// object, in time order. A clip that does not loop stops at its end, where its events at 1 fire.
    /// `clip` is read only before the first event fires, so receivers may replace it.
    void Advance(const AnimationClip& clip, double seconds, Component& owner);

    /// Seconds since the clip started (a clip that does not loop stays at its length).
    double time() const { return time_; }
    /// Passes completed plus the share of the current one, as time over length.
    double normalizedTime(const AnimationClip& clip) const;
    /// The clip ran to its end and does not loop.
    bool finished(const AnimationClip& clip) const;

private:
    double time_ = 0;
    unsigned restarts_ = 0;
    std::set<std::string> reported_;
};

} // namespace engine
