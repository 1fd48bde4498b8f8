#include "engine/physics/Collider.h"

#include <glm/common.hpp>

#include "engine/core/Transform.h"

namespace engine {

glm::vec3 Collider::WorldPoint(glm::vec3 local) const { return transform()->TransformPoint(local); }
glm::quat Collider::WorldRotation() const { return transform()->rotation(); }
glm::vec3 Collider::WorldScale() const { return glm::abs(transform()->lossyScale()); }

} // namespace engine
