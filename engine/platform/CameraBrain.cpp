#include "engine/platform/CameraBrain.h"

#include <algorithm>
#include <vector>

#include "engine/core/Guard.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/platform/VirtualCamera.h"
#include "engine/render/Camera.h"

namespace engine {

namespace {

// Runs the live brains once a frame just before LateUpdate, after the tweens (their hook sorts first in the
// phase), so a tweened virtual camera steers in the frame it moved.
class CameraBrainRunner : public WorldService {
public:
    explicit CameraBrainRunner(World& world) {
        world.AddPhaseHook(Phase::Tweens, [this] {
            // A brain may switch itself or another off while steering; walk a copy (kept, so its memory
            // is reused frame after frame).
            walking.assign(brains.begin(), brains.end());
            for (const Ref<CameraBrain>& ref : walking)
                if (CameraBrain* brain = ref.get(); brain && brain->isActiveAndEnabled())
                    GuardCall(*brain, "Steer", [&] { brain->Steer(); });
            walking.clear();
        });
    }
    std::vector<CameraBrain*> brains;
    std::vector<Ref<CameraBrain>> walking;
};

} // namespace

void CameraBrain::OnEnable() {
    auto& brains = World::Current().Service<CameraBrainRunner>().brains;
    if (std::find(brains.begin(), brains.end(), this) == brains.end()) brains.push_back(this);
}

void CameraBrain::OnDisable() {
    if (World* world = World::CurrentOrNull()) std::erase(world->Service<CameraBrainRunner>().brains, this);
}

void CameraBrain::Steer() {
    VirtualCamera* live = VirtualCamera::Highest();
    if (!live) return;
    active_ = live;
    transform()->SetPosition(live->transform()->position());
    transform()->SetRotation(live->transform()->rotation());
    if (Camera* camera = GetComponent<Camera>()) {
        camera->SetFieldOfView(live->fieldOfView);
        camera->SetOrthographicSize(live->orthographicSize);
    }
}

VirtualCamera* CameraBrain::activeVirtualCamera() const { return active_.get(); }

} // namespace engine
