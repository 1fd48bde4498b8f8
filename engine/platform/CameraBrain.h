#pragma once
// Sits on a camera and hands it to the virtual cameras: every frame, after Update, routines and tweens and
// before any LateUpdate (so followers that copy the main camera in LateUpdate see this frame's pose), it
// copies the steering virtual camera's position, rotation and lens to its camera. With no live virtual
// camera it leaves the camera alone. Cuts only: poses are not blended.
#include "engine/core/Component.h"
#include "engine/platform/VirtualCamera.h"

namespace engine {

class CameraBrain : public Component {
public:
    void OnEnable() override;
    void OnDisable() override;

    /// Copies the steering virtual camera to this object's transform and camera now.
    void Steer();
    /// The virtual camera that the last Steer copied; null when none steered yet or it is gone.
    VirtualCamera* activeVirtualCamera() const;

    void VisitRefs(RefVisitor& visitor) override { visitor.optional("active", active_); }

private:
    Ref<VirtualCamera> active_;
};

} // namespace engine
