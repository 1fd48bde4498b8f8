/*
 * Keeps the enabled virtual cameras of a world in one list, filled by OnEnable and thinned by
 * OnDisable. SetPriority draws a stamp from a counter shared by that world's cameras, and
 * Highest() uses it to settle equal priorities. With no current world, nothing is listed or
 * stamped and the queries come back empty.
 */
#include "engine/platform/VirtualCamera.h"

#include <algorithm>

#include "engine/core/World.h"

namespace engine {

namespace {

// Per world: the live cameras (so the brain never scans the scene) and the priority stamp counter.
class VirtualCameraRegistry : public WorldService {
public:
    explicit VirtualCameraRegistry(World&) {}
    std::vector<VirtualCamera*> live;
    uint64_t nextSequence = 1;
};

VirtualCameraRegistry* Registry() {
    World* world = World::CurrentOrNull();
    return world ? &world->Service<VirtualCameraRegistry>() : nullptr;
}

} // namespace

void VirtualCamera::SetPriority(int priority) {
    priority_ = priority;
    if (VirtualCameraRegistry* registry = Registry()) sequence_ = registry->nextSequence++;
}

void VirtualCamera::OnEnable() {
    if (VirtualCameraRegistry* registry = Registry()) {
        auto& live = registry->live;
        // The search keeps a repeated OnEnable from listing the camera twice.
        if (std::find(live.begin(), live.end(), this) == live.end()) live.push_back(this);
    }
}

void VirtualCamera::OnDisable() {
    if (VirtualCameraRegistry* registry = Registry()) std::erase(registry->live, this);
}

std::vector<VirtualCamera*> VirtualCamera::Live() {
    VirtualCameraRegistry* registry = Registry();
    return registry ? registry->live : std::vector<VirtualCamera*>{};
}

VirtualCamera* VirtualCamera::Highest() {
    VirtualCameraRegistry* registry = Registry();
    if (!registry) return nullptr;
    VirtualCamera* best = nullptr;
    for (VirtualCamera* camera : registry->live) {
        // With >= the later entry wins a full tie: of two cameras with priority 10 and stamp 0,
        // the one enabled last is chosen.
        if (!best || camera->priority_ > best->priority_ ||
            (camera->priority_ == best->priority_ && camera->sequence_ >= best->sequence_))
            best = camera;
    }
    return best;
}

} // namespace engine
