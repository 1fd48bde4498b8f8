#pragma once
// A virtual camera: a pose (its transform) and a lens that the main camera's CameraBrain copies while this
// one has the highest priority among the live virtual cameras. Equal priorities go to the camera whose
// priority was set last, so a screen can claim the view by setting a priority equal to the current one.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

class VirtualCamera : public Component {
public:
    /// Vertical field of view in degrees, for a perspective view.
    float fieldOfView = 60;
    /// Half the height of the view in world units, for an orthographic view.
    float orthographicSize = 5;

    int Priority() const { return priority_; }
    /// Sets the priority and stamps it as the latest one set (even when the value is unchanged).
    void SetPriority(int priority);
    /// Grows with every SetPriority in the world; 0 for a camera whose priority was never set.
    uint64_t prioritySequence() const { return sequence_; }

    void OnEnable() override;
    void OnDisable() override;

    /// Enabled virtual cameras on active objects, in the order they became live.
    static std::vector<VirtualCamera*> Live();
    /// The live camera that steers: the highest priority, then the latest set; among cameras never set,
    /// the one that became live last. Null when none is live.
    static VirtualCamera* Highest();

private:
    int priority_ = 10;
    uint64_t sequence_ = 0;
};

} // namespace engine
