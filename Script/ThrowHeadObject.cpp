/*
 * Launches a thrown head once and schedules its removal; a missing rigidbody skips only the push,
 * so the object is still destroyed.
 */
#include "Script/ThrowHeadObject.h"

#include <glm/geometric.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"

namespace {

constexpr double kLifeSeconds = 2;

} // namespace

void ThrowHeadObject::Start() {
    ApplyRandomForce();
    engine::Destroy(gameObject(), kLifeSeconds);
}

void ThrowHeadObject::ApplyRandomForce() {
    engine::Rigidbody* body = rb.get();
    if (!body) return;
    // Sideways and upward, never down.
    const float x = engine::Random::Range(-1.0f, 1.0f);
    const float y = engine::Random::Range(0.0f, 1.0f);
    const float z = engine::Random::Range(-1.0f, 1.0f);
    glm::vec3 d(x, y, z);
    const float length = glm::length(d);
    // A draw of almost zero length has no usable direction, and dividing by zero would give NaN.
    d = length > 0.00001f ? d / length : glm::vec3(0);
    const float force = engine::Random::Range(minForce, maxForce);
    body->AddForce(d * force, engine::ForceMode::Impulse);
}
