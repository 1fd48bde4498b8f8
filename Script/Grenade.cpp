/*
 * Runs one coroutine from fuse to removal: it waits, gathers colliders with an upward sphere cast,
 * spawns the blast effect, then damages and pushes the tagged ones through HealthController and
 * Rigidbody.
 */
#include "Script/Grenade.h"

#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "Script/HealthController.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace {

constexpr double kFuseSeconds = 1.25;
constexpr double kRemoveSeconds = 0.1;
constexpr float kExplosionForce = 6;

} // namespace

void Grenade::Start() { StartCoroutine(BlastGrenade()); }

engine::Routine Grenade::BlastGrenade() {
    co_await engine::WaitForSeconds{kFuseSeconds};

    // The blast is the column of the radius straight up from the grenade, closed below by a half sphere.
    const glm::vec3 at = transform()->position();
    // Kept as Refs and resolved again in the loop, because TakeDamage can raise death events, and
    // a handler may destroy an object later in the list.
    std::vector<engine::Ref<engine::Collider>> touched;
    for (const engine::RaycastHit& hit :
         engine::Physics::SphereCastAll(at, explosionRadius, glm::vec3(0, 1, 0)))
        touched.emplace_back(hit.collider);

    engine::Instantiate(blastParticleSystem.get(), at, glm::quat(1, 0, 0, 0));
    for (const engine::Ref<engine::Collider>& ref : touched) {
        engine::Collider* collider = ref.get();
        if (!collider || !collider->CompareTag("Enemy")) continue;
        engine::GameObject* object = collider->gameObject();
        // The false marks a hit that is not Chakri and is passed on with the death event; the true
        // asks for the floating damage number.
        if (HealthController* health = object->GetComponent<HealthController>())
            health->TakeDamage(damage, false, true);
        // Pushed whether or not it could be hurt.
        if (engine::Rigidbody* body = object->GetComponent<engine::Rigidbody>())
            body->AddExplosionForce(kExplosionForce, at, explosionRadius, 0, engine::ForceMode::Force);
    }
    engine::Destroy(gameObject(), kRemoveSeconds);
}
