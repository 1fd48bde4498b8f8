/*
 * Passes a component's calls on to its game object or to the current world, which keeps the
 * routines, pending invokes and enabled state. Name and tag are read through `gameObject_`, which
 * starts as null and is not checked, so they need a component that is already attached.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/World.h"

namespace engine {

const std::string& Component::name() const { return gameObject_->name(); }
const std::string& Component::tag() const { return gameObject_->tag(); }
bool Component::CompareTag(std::string_view tag) const { return gameObject_->CompareTag(tag); }
void Component::SetEnabled(bool enabled) { World::Current().SetComponentEnabled(*this, enabled); }

Coroutine Component::StartCoroutine(Routine routine) {
    return World::Current().StartRoutine(*this, std::move(routine));
}
void Component::StopCoroutine(Coroutine routine) { World::Current().StopRoutine(routine, this); }
void Component::StopAllCoroutines() { World::Current().StopRoutinesOf(*this); }

void Component::Invoke(std::string_view method, double seconds) {
    // A repeat rate of 0 marks a single call; InvokeRepeating goes through the same scheduler with
    // its own rate.
    World::Current().ScheduleInvoke(*this, method, seconds, 0);
}
void Component::InvokeRepeating(std::string_view method, double seconds, double repeatRate) {
    World::Current().ScheduleInvoke(*this, method, seconds, repeatRate);
}
bool Component::IsInvoking(std::string_view method) const {
    return World::Current().IsInvoking(*this, method);
}
void Component::CancelInvoke() { World::Current().CancelInvokes(*this, {}); }
void Component::CancelInvoke(std::string_view method) {
    // CancelInvoke() passes an empty name to cancel without naming a method, so an empty name is
    // dropped here.
    if (!method.empty()) World::Current().CancelInvokes(*this, method);
}

GameObject* Instantiate(const GameObject* original, glm::vec3 position, glm::quat rotation,
                        Transform* parent) {
    return original ? World::Current().Instantiate(*original, parent, &position, &rotation) : nullptr;
}

} // namespace engine
