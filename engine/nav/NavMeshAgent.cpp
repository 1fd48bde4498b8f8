/*
 * Holds an agent's settings and request flags, while the mesh service does the pathing and
 * movement. The speed, acceleration and radius setters raise paramsDirty_, and resuming raises
 * requestNeeded_, whereas SetDestination and Warp go straight through nav_ and answer false
 * without it. Enabling registers the agent with the current world's NavMesh; disabling removes it.
 */
#include "engine/nav/NavMeshAgent.h"

#include <cstdio>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/nav/NavMesh.h"

namespace engine {

// targetRef_ and target_ stay at their defaults in a copy, so retarget_ is raised when there is a
// destination to snap again.
NavMeshAgent::NavMeshAgent(const NavMeshAgent& other)
    : Component(other), speed_(other.speed_), acceleration_(other.acceleration_),
      angularSpeed_(other.angularSpeed_), stoppingDistance_(other.stoppingDistance_), radius_(other.radius_),
      isStopped_(other.isStopped_), updateRotation_(other.updateRotation_),
      hasDestination_(other.hasDestination_), destination_(other.destination_),
      retarget_(other.hasDestination_) {}

float NavMeshAgent::Limited(float value, float most, const char* what) const {
    // Sane turns negatives and NaN (which fails v > 0) into 0 without a warning; a speed of 300 is
    // logged and becomes 250.
    const float sane = Sane(value);
    if (sane <= most) return sane;
    char text[160];
    std::snprintf(text, sizeof text, "': %s %g is out of bounds; using %g", what, static_cast<double>(value),
                  static_cast<double>(most));
    Debug::LogWarning("NavMeshAgent on '" + (gameObject() ? gameObject()->name() : std::string()) + text);
    return most;
}

void NavMeshAgent::SetSpeed(float unitsPerSecond) {
    speed_ = Limited(unitsPerSecond, kMaxSpeed, "speed");
    ParamsChanged();
}

void NavMeshAgent::SetAcceleration(float unitsPerSecondSquared) {
    acceleration_ = Sane(unitsPerSecondSquared);
    ParamsChanged();
}

void NavMeshAgent::SetRadius(float radius) {
    radius_ = Limited(radius, kMaxRadius, "radius");
    ParamsChanged();
}

void NavMeshAgent::SetIsStopped(bool stopped) {
    if (isStopped_ == stopped) return;
    isStopped_ = stopped;
    // Resuming needs a new path only if a destination was kept.
    if (!stopped && hasDestination_) requestNeeded_ = true;
}

bool NavMeshAgent::SetDestination(glm::vec3 point) {
    if (!isActiveAndEnabled() || !nav_) return false;
    return nav_->SetDestination(*this, point);
}

glm::vec3 NavMeshAgent::destination() const {
    return hasDestination_ ? destination_ : transform()->position();
}

// destination_ keeps its old value, but destination() ignores it once hasDestination_ is false.
void NavMeshAgent::ResetPath() {
    hasDestination_ = false;
    requestNeeded_ = false;
    arrived_ = false;
    queued_ = false;
    hasPlace_ = false;
    claimed_ = false;
    pending_ = false;
    pathFound_ = false;
    remaining_ = 0;
}

bool NavMeshAgent::Warp(glm::vec3 position) {
    if (!isActiveAndEnabled() || !nav_) return false;
    return nav_->Warp(*this, position);
}

void NavMeshAgent::OnEnable() { World::Current().Service<NavMesh>().AddAgent(*this); }

void NavMeshAgent::OnDisable() {
    if (nav_) nav_->RemoveAgent(*this);
    velocity_ = glm::vec3(0.0f);
}

} // namespace engine
