#pragma once
// A character that walks over the navigation mesh to a destination, steered by the world's crowd (so agents
// keep apart and go around obstacles). Enabled, it joins the crowd at the mesh point nearest its object;
// disabled, it leaves and stays where it is. Its object's position (and, with updateRotation, its facing)
// follows the crowd each frame; moving the object by hand teleports the agent there.
//
// It stops a little inside stoppingDistance of its destination, measured flat (of the path's end when the
// destination lies deeper inside an obstacle than that), braking on the way so it does not overshoot, and
// walks back if it gets pushed out of that distance. One that gets no nearer for a while, pressed against
// agents standing between it and the same destination, first looks for a free place on the circle just
// inside the distance and walks there; only when there is none does it queue behind those standing in
// range, and it holds until the way ahead clears or a place comes free beside it.
#include <cstdint>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace engine {

class NavMesh;

class NavMeshAgent : public Component {
public:
    /// Larger values (bad data) are clamped with a warning: the crowd's neighbour search grows with the
    /// radius (a huge one stalls the game), and no walker is anywhere near this fast.
    static constexpr float kMaxRadius = 5.0f;
    static constexpr float kMaxSpeed = 250.0f;

    NavMeshAgent() = default;
    /// A copy (Instantiate) carries the settings and the destination, not the crowd membership.
    NavMeshAgent(const NavMeshAgent& other);

    float speed() const { return speed_; }
    void SetSpeed(float unitsPerSecond);
    float acceleration() const { return acceleration_; }
    void SetAcceleration(float unitsPerSecondSquared);
    /// Turning speed in degrees per second.
    float angularSpeed() const { return angularSpeed_; }
    void SetAngularSpeed(float degreesPerSecond) { angularSpeed_ = Sane(degreesPerSecond); }
    float stoppingDistance() const { return stoppingDistance_; }
    void SetStoppingDistance(float distance) { stoppingDistance_ = Sane(distance); }
    float radius() const { return radius_; }
    void SetRadius(float radius);
    /// While stopped the agent brakes to a halt and stays; its destination is kept (and may still be set).
    bool isStopped() const { return isStopped_; }
    void SetIsStopped(bool stopped);
    bool updateRotation() const { return updateRotation_; }
    void SetUpdateRotation(bool update) { updateRotation_ = update; }

    /// Asks for a path to the mesh point nearest `point`. False, with the old destination kept, when the
    /// agent is not enabled and on the mesh, or no mesh lies near `point`.
    bool SetDestination(glm::vec3 point);
    /// The point last given to SetDestination (the agent's position when it has none).
    glm::vec3 destination() const;
    /// Forgets the destination; the agent brakes to a halt.
    void ResetPath();
    /// Moves the agent to the mesh point nearest `position` at once, keeping its destination; false when
    /// no mesh lies near.
    bool Warp(glm::vec3 position);

    /// Distance along the path to its end, the mesh point the destination snapped to (by way of the place in
    /// range it makes for, if any; straight once arrived or stopped); 0 without a path.
    float remainingDistance() const { return remaining_; }
    glm::vec3 velocity() const { return velocity_; }
    bool hasPath() const { return hasDestination_ && !pathPending() && pathFound_; }
    bool pathPending() const { return hasDestination_ && pending_; }
    bool isOnNavMesh() const { return crowdIndex_ >= 0; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavMesh;

    static float Sane(float v) { return v > 0 ? v : 0; }
    /// `value` made sane and at most `most`; a larger one (bad data) is clamped with a warning.
    float Limited(float value, float most, const char* what) const;
    void ParamsChanged() { paramsDirty_ = true; }

    float speed_ = 3.5f;
    float acceleration_ = 8.0f;
    float angularSpeed_ = 120.0f;
    float stoppingDistance_ = 0.0f;
    float radius_ = 0.5f;
    bool isStopped_ = false;
    bool updateRotation_ = true;
    bool hasDestination_ = false;
    glm::vec3 destination_{0.0f};

    // Crowd state, kept by NavMesh.
    NavMesh* nav_ = nullptr; // the world's, while the agent is enabled (no lookup per call)
    int crowdIndex_ = -1;
    int listIndex_ = -1;
    uint64_t targetRef_ = 0;
    glm::vec3 target_{0.0f};  // destination snapped onto the mesh
    glm::vec3 written_{0.0f}; // position last written to the transform
    glm::vec3 velocity_{0.0f};
    float remaining_ = 0;
    float brakeSpeed_ = -1;      // speed cap sent to the crowd, -1 before the first
    float queryRange_ = 0;       // how far it looks for neighbours, fitted to the crowd; 0 before the first
    uint32_t triedVersion_ = 0;  // mesh version of the last failed placement
    glm::vec3 triedAt_{0.0f};    // and where it was tried
    bool requestNeeded_ = false; // a path request is due at the next step
    bool moving_ = false;        // following a path (not holding still)
    bool arrived_ = false;
    bool finalApproach_ = false; // near its goal: no separation from the others
    bool queued_ = false;        // holding behind agents that arrived before it
    bool hasPlace_ = false;      // walking to a place in range rather than to the destination itself
    bool claimed_ = false;       // one found free beside those who arrived first (others leave it be)
    glm::vec3 place_{0.0f};
    uint64_t placeRef_ = 0;
    int placeTries_ = 0;     // places tried since it last arrived
    float lookAgainIn_ = 0;  // seconds until a waiting agent looks for a free place again
    float progressMark_ = 0; // how far it had left to go when it last got on
    float blockedFor_ = 0;   // seconds since then
    bool pending_ = false;
    bool pathFound_ = false;
    bool paramsDirty_ = true;
    bool retarget_ = false; // the destination must be snapped again (the mesh was rebuilt)
    bool warnedOffMesh_ = false;
};

} // namespace engine
