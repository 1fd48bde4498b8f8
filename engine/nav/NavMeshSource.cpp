#include "engine/nav/NavMeshSource.h"

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/Collider.h"

namespace engine {

void NavMeshSource::SetKind(Kind kind) {
    if (kind_ == kind) return;
    kind_ = kind;
    Changed();
}

void NavMeshSource::SetBox(glm::vec3 center, glm::vec3 size) {
    hasBox_ = true;
    boxCenter_ = center;
    boxSize_ = glm::abs(size);
    Changed();
}

void NavMeshSource::ClearBox() {
    hasBox_ = false;
    Changed();
}

bool NavMeshSource::WorldBounds(Bounds* out) const {
    if (hasBox_) {
        // The box's eight corners through the object's frame, then the box around them.
        const glm::mat4 m = transform()->localToWorldMatrix();
        const glm::vec3 half = boxSize_ * 0.5f;
        Bounds b(glm::vec3(m * glm::vec4(boxCenter_, 1.0f)), glm::vec3(0.0f));
        for (int i = 0; i < 8; ++i) {
            const glm::vec3 corner =
                boxCenter_ +
                glm::vec3(i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y, i & 4 ? half.z : -half.z);
            b.Encapsulate(glm::vec3(m * glm::vec4(corner, 1.0f)));
        }
        *out = b;
        return true;
    }
    if (const Collider* collider = gameObject()->GetComponent<Collider>()) {
        *out = collider->bounds();
        return true;
    }
    return false;
}

void NavMeshSource::OnEnable() {
    // The service is made here, so it knows of the mesh to build before any agent asks for it.
    if (World* world = World::CurrentOrNull()) world->Service<NavMesh>().MarkDirty();
}
void NavMeshSource::OnDisable() { MarkMeshDirty(); }

void NavMeshSource::Changed() const {
    if (isActiveAndEnabled()) MarkMeshDirty();
}

void NavMeshSource::MarkMeshDirty() {
    // At teardown the service may already be gone; never make one then.
    if (World* world = World::CurrentOrNull())
        if (NavMesh* nav = world->FindService<NavMesh>()) nav->MarkDirty();
}

} // namespace engine
