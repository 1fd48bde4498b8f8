#include "engine/nav/NavMeshAgent.h"

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/nav/NavMesh.h"

namespace engine {

NavMeshAgent::NavMeshAgent(const NavMeshAgent& other)
    : Component(other), speed_(other.speed_), acceleration_(other.acceleration_),
      angularSpeed_(other.angularSpeed_), stoppingDistance_(other.stoppingDistance_), radius_(other.radius_),
      isStopped_(other.isStopped_), updateRotation_(other.updateRotation_),
      hasDestination_(other.hasDestination_), destination_(other.destination_),
      retarget_(other.hasDestination_) {}

void NavMeshAgent::SetSpeed(float unitsPerSecond) {
    speed_ = Sane(unitsPerSecond);
    ParamsChanged();
}

void NavMeshAgent::SetAcceleration(float unitsPerSecondSquared) {
    acceleration_ = Sane(unitsPerSecondSquared);
    ParamsChanged();
}

void NavMeshAgent::SetRadius(float radius) {
    radius_ = Sane(radius);
    ParamsChanged();
}

void NavMeshAgent::SetIsStopped(bool stopped) {
    if (isStopped_ == stopped) return;
    isStopped_ = stopped;
    if (!stopped && hasDestination_) requestNeeded_ = true;
}

bool NavMeshAgent::SetDestination(glm::vec3 point) {
    if (!isActiveAndEnabled()) return false;
    return World::Current().Service<NavMesh>().SetDestination(*this, point);
}

glm::vec3 NavMeshAgent::destination() const {
    return hasDestination_ ? destination_ : transform()->position();
}

void NavMeshAgent::ResetPath() {
    hasDestination_ = false;
    requestNeeded_ = false;
    arrived_ = false;
    queued_ = false;
    pending_ = false;
    pathFound_ = false;
    remaining_ = 0;
}

bool NavMeshAgent::Warp(glm::vec3 position) {
    if (!isActiveAndEnabled()) return false;
    return World::Current().Service<NavMesh>().Warp(*this, position);
}

void NavMeshAgent::OnEnable() { World::Current().Service<NavMesh>().AddAgent(*this); }

void NavMeshAgent::OnDisable() {
    if (World* world = World::CurrentOrNull())
        if (NavMesh* nav = world->FindService<NavMesh>()) nav->RemoveAgent(*this);
    velocity_ = glm::vec3(0.0f);
}

} // namespace engine
