#include "engine/nav/NavMesh.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <string>

#include <DetourAlloc.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavMeshSource.h"

namespace engine {

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

bool Finite(glm::vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

glm::vec3 Vec(const float* p) { return {p[0], p[1], p[2]}; }

// Large frames are cut into steps no longer than this, so a slow frame does not throw agents past corners.
constexpr float kMaxStep = 0.05f;
constexpr int kMaxSteps = 8;
// Below this speed an agent keeps its facing.
constexpr float kTurnSpeed = 0.05f;
// An arrived agent pushed this much beyond its stopping distance (plus its radius) walks on again.
constexpr float kResumeSlack = 0.25f;
// Arrival tolerance, and the lowest braking speed (so braking ends in finite time).
constexpr float kArriveSlack = 0.01f;
constexpr float kMinBrakeSpeed = 0.25f;
// Queueing: how near a standing agent must be (the crowd may hold a blocked walker about this far short of
// it), how much nearer its goal an agent must get to count as moving on, and in how long.
constexpr float kQueueGap = 1.0f;
constexpr float kProgress = 0.2f;
constexpr float kQueueAfter = 1.0f;
// How far short of its goal an agent stops keeping its distance from the others.
constexpr float kApproach = 3.0f;
// The crowd looks for neighbours in a square of its grid cells but takes only the first 32 agents it finds
// there, in grid order rather than nearest first; in a dense crowd a wide square fills up with far agents,
// the ones touching go unseen, and nothing keeps them apart (nor lets a walker see those standing ahead). So
// each agent's square shrinks with the crowd around it (counted in cells of kDensityCell) to hold about
// kQueryFill agents, from kFarQuery radii out in the open down to just past those touching it.
constexpr float kFarQuery = 12.0f;
constexpr float kQueryFill = 20.0f;
constexpr float kDensityCell = 2.0f;
// The crowd thins and packs slowly: the ranges are fitted again every this many updates.
constexpr int kFitEvery = 4;
constexpr int kMaxPathPolys = 256;
constexpr int kQueryNodes = 2048;

} // namespace

NavMesh::NavMesh(World& world) : world_(world) {
    world_.AddPhaseHook(Phase::Tweens, [this] { Update(); });
}

NavMesh::~NavMesh() { DestroyMesh(); }

void NavMesh::SetSettings(const NavMeshSettings& settings) {
    settings_ = settings;
    dirty_ = true;
}

void NavMesh::DestroyMesh() {
    for (NavMeshAgent* agent : agents_) {
        agent->crowdIndex_ = -1;
        agent->moving_ = false;
        if (agent->hasDestination_) agent->retarget_ = true;
    }
    dtFreeCrowd(crowd_);
    dtFreeNavMeshQuery(query_);
    dtFreeNavMesh(mesh_);
    crowd_ = nullptr;
    query_ = nullptr;
    mesh_ = nullptr;
    byCrowdIndex_.clear();
    crowdCapacity_ = 0;
    polygons_ = 0;
}

bool NavMesh::Build() {
    dirty_ = false;
    std::vector<NavMeshBox> boxes;
    world_.ForEachObject(
        [&](GameObject& object) {
            for (NavMeshSource* source : object.GetComponents<NavMeshSource>()) {
                if (!source->isActiveAndEnabled()) continue;
                NavMeshBox box;
                if (!source->WorldBounds(&box.bounds)) {
                    Debug::LogWarning("NavMesh: '" + object.name() +
                                      "' has a NavMeshSource but neither a box nor a collider; left out");
                    continue;
                }
                box.walkable = source->kind() == NavMeshSource::Kind::Walkable;
                boxes.push_back(box);
            }
        },
        false);

    DestroyMesh();
    ++meshVersion_;
    NavMeshBuilder::Result built = NavMeshBuilder::Build(boxes, settings_);
    if (!built.error.empty()) {
        Debug::LogError("NavMesh: build failed: " + built.error);
        return false;
    }
    if (!built.data) return false;

    mesh_ = dtAllocNavMesh();
    if (!mesh_ || dtStatusFailed(mesh_->init(built.data, built.size, DT_TILE_FREE_DATA))) {
        if (!mesh_) dtFree(built.data);
        Debug::LogError("NavMesh: build failed: the navigation data did not load");
        DestroyMesh();
        return false;
    }
    query_ = dtAllocNavMeshQuery();
    if (!query_ || dtStatusFailed(query_->init(mesh_, kQueryNodes)) ||
        !MakeCrowd(std::max<int>(settings_.maxAgents, static_cast<int>(agents_.size())))) {
        Debug::LogError("NavMesh: build failed: out of memory for the path queries");
        DestroyMesh();
        return false;
    }
    polygons_ = built.polygons;
    return true;
}

bool NavMesh::MakeCrowd(int capacity) {
    capacity = std::max(capacity, 1);
    dtCrowd* crowd = dtAllocCrowd();
    if (!crowd || !crowd->init(capacity, std::max(settings_.agentRadius, 0.01f), mesh_)) {
        dtFreeCrowd(crowd);
        return false;
    }
    // Velocity sampling for avoidance: one adaptive pattern of middling cost, fit for crowds in the hundreds.
    dtObstacleAvoidanceParams avoid = *crowd->getObstacleAvoidanceParams(0);
    avoid.velBias = 0.5f;
    avoid.adaptiveDivs = 5;
    avoid.adaptiveRings = 2;
    avoid.adaptiveDepth = 2;
    crowd->setObstacleAvoidanceParams(0, &avoid);
    dtFreeCrowd(crowd_);
    crowd_ = crowd;
    crowdCapacity_ = capacity;
    return true;
}

void NavMesh::EnsureBuilt() {
    if (dirty_) Build();
}

bool NavMesh::FindNearest(glm::vec3 position, float extent, glm::vec3* point, uint64_t* ref) const {
    if (!query_ || !Finite(position) || !(extent > 0) || !std::isfinite(extent)) return false;
    const float half[3] = {extent, extent, extent};
    const dtQueryFilter filter;
    dtPolyRef found = 0;
    float nearest[3];
    if (dtStatusFailed(query_->findNearestPoly(&position.x, half, &filter, &found, nearest)) || !found)
        return false;
    const glm::vec3 p = Vec(nearest);
    if (glm::distance(p, position) > extent * 1.0001f) return false;
    *point = p;
    if (ref) *ref = found;
    return true;
}

bool NavMesh::SamplePosition(glm::vec3 position, float maxDistance, glm::vec3* out) {
    EnsureBuilt();
    glm::vec3 p;
    if (!FindNearest(position, maxDistance, &p, nullptr)) return false;
    if (out) *out = p;
    return true;
}

bool NavMesh::CalculatePath(glm::vec3 source, glm::vec3 target, NavMeshPath* path) {
    EnsureBuilt();
    NavMeshPath result;
    glm::vec3 start, end;
    uint64_t startRef = 0, endRef = 0;
    if (!FindNearest(source, settings_.sampleDistance, &start, &startRef) ||
        !FindNearest(target, settings_.sampleDistance, &end, &endRef)) {
        if (path) *path = result;
        return false;
    }
    const dtQueryFilter filter;
    dtPolyRef polys[kMaxPathPolys];
    int count = 0;
    const dtStatus status = query_->findPath(static_cast<dtPolyRef>(startRef), static_cast<dtPolyRef>(endRef),
                                             &start.x, &end.x, &filter, polys, &count, kMaxPathPolys);
    if (dtStatusFailed(status) || count == 0) {
        if (path) *path = result;
        return false;
    }
    const bool complete = polys[count - 1] == static_cast<dtPolyRef>(endRef) && !(status & DT_PARTIAL_RESULT);
    glm::vec3 stop = end;
    if (!complete) query_->closestPointOnPoly(polys[count - 1], &end.x, &stop.x, nullptr);
    float points[kMaxPathPolys * 3];
    int corners = 0;
    query_->findStraightPath(&start.x, &stop.x, polys, count, points, nullptr, nullptr, &corners,
                             kMaxPathPolys);
    for (int i = 0; i < corners; ++i) result.corners.push_back(Vec(points + 3 * i));
    result.status = complete ? NavMeshPathStatus::PathComplete : NavMeshPathStatus::PathPartial;
    if (path) *path = std::move(result);
    return true;
}

void NavMesh::AddAgent(NavMeshAgent& agent) {
    agent.listIndex_ = static_cast<int>(agents_.size());
    agent.triedVersion_ = 0;
    agents_.push_back(&agent);
}

void NavMesh::RemoveAgent(NavMeshAgent& agent) {
    Unplace(agent);
    const int i = agent.listIndex_;
    if (i < 0 || i >= static_cast<int>(agents_.size()) || agents_[static_cast<size_t>(i)] != &agent) return;
    agents_[static_cast<size_t>(i)] = agents_.back();
    agents_[static_cast<size_t>(i)]->listIndex_ = i;
    agents_.pop_back();
    agent.listIndex_ = -1;
}

void NavMesh::PushParams(NavMeshAgent& agent) {
    dtCrowdAgentParams params{};
    params.radius = std::max(agent.radius_, 0.01f);
    params.height = settings_.agentHeight;
    params.maxAcceleration = agent.acceleration_;
    params.maxSpeed = agent.brakeSpeed_ >= 0 ? std::min(agent.brakeSpeed_, agent.speed_) : agent.speed_;
    params.collisionQueryRange = agent.queryRange_ > 0 ? agent.queryRange_ : params.radius * kFarQuery;
    params.pathOptimizationRange = params.radius * 30.0f;
    params.separationWeight = 2.0f;
    // A standing agent neither dodges nor keeps its distance: the walkers steer round it, and it only moves
    // when one bumps into it.
    params.updateFlags = agent.moving_ ? DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE |
                                             (agent.finalApproach_ ? 0 : DT_CROWD_SEPARATION) |
                                             DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO
                                       : 0;
    params.obstacleAvoidanceType = 0;
    params.queryFilterType = 0;
    params.userData = nullptr;
    if (agent.crowdIndex_ >= 0) crowd_->updateAgentParameters(agent.crowdIndex_, &params);
    agent.paramsDirty_ = false;
}

bool NavMesh::Place(NavMeshAgent& agent, glm::vec3 position) {
    Unplace(agent);
    if (!crowd_) return false;
    glm::vec3 point;
    if (!FindNearest(position, settings_.placementDistance, &point, nullptr)) {
        agent.triedVersion_ = meshVersion_;
        agent.triedAt_ = position;
        if (!agent.warnedOffMesh_) {
            agent.warnedOffMesh_ = true;
            Debug::LogWarning("NavMeshAgent on '" + agent.gameObject()->name() +
                              "' is not close enough to the navigation mesh");
        }
        return false;
    }
    agent.brakeSpeed_ = -1;
    dtCrowdAgentParams params{};
    params.radius = std::max(agent.radius_, 0.01f);
    params.height = settings_.agentHeight;
    int index = crowd_->addAgent(&point.x, &params);
    if (index < 0) {
        // Full: a crowd twice the size, with everyone in it again where they stand.
        std::vector<std::pair<NavMeshAgent*, glm::vec3>> placed;
        for (NavMeshAgent* other : agents_)
            if (other->crowdIndex_ >= 0)
                placed.emplace_back(other, Vec(crowd_->getAgent(other->crowdIndex_)->npos));
        if (!MakeCrowd(crowdCapacity_ * 2)) {
            Debug::LogError("NavMesh: out of memory for a larger crowd");
            return false;
        }
        byCrowdIndex_.assign(static_cast<size_t>(crowdCapacity_), nullptr);
        for (auto& [other, at] : placed) {
            other->crowdIndex_ = crowd_->addAgent(&at.x, &params);
            if (other->crowdIndex_ >= 0) byCrowdIndex_[static_cast<size_t>(other->crowdIndex_)] = other;
            other->moving_ = false;
            if (other->hasDestination_) other->requestNeeded_ = true;
            if (other->crowdIndex_ >= 0) PushParams(*other);
        }
        index = crowd_->addAgent(&point.x, &params);
        if (index < 0) return false;
    }
    agent.crowdIndex_ = index;
    if (byCrowdIndex_.size() <= static_cast<size_t>(index))
        byCrowdIndex_.resize(static_cast<size_t>(index) + 1);
    byCrowdIndex_[static_cast<size_t>(index)] = &agent;
    agent.queued_ = false;
    agent.blockedFor_ = 0;
    PushParams(agent);
    agent.transform()->SetPosition(point);
    agent.written_ = point;
    agent.moving_ = false;
    agent.arrived_ = false;
    agent.velocity_ = glm::vec3(0.0f);
    if (agent.retarget_) {
        agent.retarget_ = false;
        glm::vec3 target;
        uint64_t ref = 0;
        if (agent.hasDestination_ &&
            FindNearest(agent.destination_, settings_.sampleDistance, &target, &ref)) {
            agent.target_ = target;
            agent.targetRef_ = ref;
        } else {
            agent.ResetPath();
        }
    }
    if (agent.hasDestination_) {
        agent.requestNeeded_ = true;
        agent.pending_ = true;
    }
    return true;
}

void NavMesh::Unplace(NavMeshAgent& agent) {
    if (agent.crowdIndex_ >= 0 && crowd_) {
        crowd_->removeAgent(agent.crowdIndex_);
        byCrowdIndex_[static_cast<size_t>(agent.crowdIndex_)] = nullptr;
    }
    agent.crowdIndex_ = -1;
    agent.moving_ = false;
}

bool NavMesh::SetDestination(NavMeshAgent& agent, glm::vec3 destination) {
    if (!Finite(destination)) return false;
    // The game sets the same destination every frame; asking for a new path each time would be wasted work.
    if (agent.hasDestination_ && !agent.retarget_ && agent.crowdIndex_ >= 0 && !dirty_) {
        const glm::vec3 d = destination - agent.destination_;
        if (glm::dot(d, d) < 1e-6f) return true;
    }
    EnsureBuilt();
    if (!mesh_) return false;
    if (agent.crowdIndex_ < 0 && !Place(agent, agent.transform()->position())) return false;
    glm::vec3 target;
    uint64_t ref = 0;
    if (!FindNearest(destination, settings_.sampleDistance, &target, &ref)) return false;
    agent.destination_ = destination;
    agent.hasDestination_ = true;
    agent.target_ = target;
    agent.targetRef_ = ref;
    agent.retarget_ = false;
    agent.requestNeeded_ = true;
    agent.arrived_ = false;
    agent.queued_ = false;
    agent.pending_ = true;
    agent.brakeSpeed_ = -1;
    agent.paramsDirty_ = true;
    return true;
}

bool NavMesh::Warp(NavMeshAgent& agent, glm::vec3 position) {
    EnsureBuilt();
    glm::vec3 point;
    if (!FindNearest(position, settings_.placementDistance, &point, nullptr)) return false;
    return Place(agent, point);
}

void NavMesh::SteerBeforeStep(NavMeshAgent& agent) {
    const bool wantMove = agent.hasDestination_ && !agent.isStopped_ && !agent.arrived_;
    if (wantMove) {
        if (agent.requestNeeded_ || !agent.moving_) {
            crowd_->requestMoveTarget(agent.crowdIndex_, static_cast<dtPolyRef>(agent.targetRef_),
                                      &agent.target_.x);
            agent.requestNeeded_ = false;
            agent.moving_ = true;
            agent.pending_ = true;
            agent.progressMark_ = std::numeric_limits<float>::max();
            agent.blockedFor_ = 0;
            PushParams(agent);
        }
    } else if (agent.moving_) {
        // Holding still: no steering, so the crowd brakes the agent at its acceleration.
        crowd_->resetMoveTarget(agent.crowdIndex_);
        agent.moving_ = false;
        agent.pending_ = false;
        PushParams(agent);
    }
}

void NavMesh::ReadAfterStep(NavMeshAgent& agent, float dt, bool moved) {
    const dtCrowdAgent* ca = crowd_->getAgent(agent.crowdIndex_);
    const glm::vec3 pos = Vec(ca->npos);
    Transform* t = agent.transform();
    if (moved) {
        agent.velocity_ = Vec(ca->vel);
        t->SetPosition(pos);
        agent.written_ = pos;
        const glm::vec3 flat(agent.velocity_.x, 0.0f, agent.velocity_.z);
        if (agent.updateRotation_ && glm::dot(flat, flat) > kTurnSpeed * kTurnSpeed) {
            const glm::quat goal = Transform::LookRotation(flat);
            const glm::quat now = t->rotation();
            const float angle = 2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(now, goal))));
            const float step = glm::radians(agent.angularSpeed_) * dt;
            t->SetRotation(angle <= step ? goal : glm::slerp(now, goal, step / angle));
        }
    }

    if (!agent.moving_) {
        agent.remaining_ = agent.hasDestination_ ? glm::distance(pos, agent.target_) : 0.0f;
        const bool resume = agent.queued_
                                ? !HolderAhead(agent, kQueueGap + kResumeSlack)
                                : std::min(agent.remaining_, glm::distance(pos, agent.destination_)) >
                                      agent.stoppingDistance_ + agent.radius_ + kResumeSlack;
        if (agent.arrived_ && !agent.isStopped_ && resume) {
            agent.arrived_ = false;
            agent.queued_ = false;
            agent.requestNeeded_ = true;
        }
        return;
    }

    switch (ca->targetState) {
    case DT_CROWDAGENT_TARGET_REQUESTING:
    case DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE:
    case DT_CROWDAGENT_TARGET_WAITING_FOR_PATH:
        agent.pending_ = true;
        agent.remaining_ = glm::distance(pos, agent.target_);
        return;
    case DT_CROWDAGENT_TARGET_VALID:
        break;
    case DT_CROWDAGENT_TARGET_FAILED: // stand still until a new destination comes
        agent.pending_ = false;
        agent.pathFound_ = false;
        agent.ResetPath();
        crowd_->resetMoveTarget(agent.crowdIndex_);
        agent.moving_ = false;
        return;
    default: // the crowd dropped the request: ask again at the next step
        agent.requestNeeded_ = true;
        agent.moving_ = false;
        return;
    }
    agent.pending_ = false;
    agent.pathFound_ = true;

    float remaining = 0;
    glm::vec3 from = pos;
    for (int i = 0; i < ca->ncorners; ++i) {
        const glm::vec3 corner = Vec(ca->cornerVerts + 3 * i);
        remaining += glm::distance(from, corner);
        from = corner;
    }
    const bool endInView =
        ca->ncorners == 0 || (ca->cornerFlags[ca->ncorners - 1] & DT_STRAIGHTPATH_END) != 0;
    if (!endInView) remaining += glm::distance(from, Vec(ca->corridor.getTarget()));
    agent.remaining_ = remaining;

    // A destination inside an obstacle (a building) snaps to one point of its rim. Measuring the stopping
    // distance to that point would stop agents on its side short of the destination itself and crowd
    // those from the far side round it; they measure to the destination instead (as long as their way
    // round is not much longer than the rim is from it, so they do not stop behind a wall). Only when the
    // destination lies deeper inside than the stopping distance is the rim point the goal.
    const float offset = glm::distance(agent.destination_, agent.target_);
    const bool toDestination = offset > kArriveSlack && offset < agent.stoppingDistance_;
    const float detour = agent.stoppingDistance_ + 2.0f * offset;
    const float straight = glm::distance(pos, agent.destination_);
    const bool arrive = toDestination
                            ? straight <= agent.stoppingDistance_ + kArriveSlack && remaining <= detour
                            : endInView && remaining <= agent.stoppingDistance_ + kArriveSlack;
    if (arrive) {
        agent.arrived_ = true;
        crowd_->resetMoveTarget(agent.crowdIndex_);
        agent.moving_ = false;
        PushParams(agent);
        return;
    }
    // The way left to go is never less than these straight measures.
    const float ahead = toDestination ? std::max(straight - agent.stoppingDistance_, remaining - detour)
                                      : remaining - agent.stoppingDistance_;
    // Queue behind those who stand nearer once pressing against them gets the agent no further for a
    // while; one that merely brushes past a standing agent on its way to a free place walks on.
    if (ahead < agent.progressMark_ - kProgress) {
        agent.progressMark_ = ahead;
        agent.blockedFor_ = 0;
    } else {
        agent.blockedFor_ += dt;
        if (agent.blockedFor_ >= kQueueAfter && HolderAhead(agent, kQueueGap)) {
            agent.arrived_ = true;
            agent.queued_ = true;
            crowd_->resetMoveTarget(agent.crowdIndex_);
            agent.moving_ = false;
            PushParams(agent);
            return;
        }
    }
    // Separation spreads walkers sideways; near the goal it would keep them off the free places beside
    // those who arrived first, so it ends a little before.
    const bool approach = ahead < kApproach;
    if (approach != agent.finalApproach_) {
        agent.finalApproach_ = approach;
        agent.paramsDirty_ = true;
    }
    // Brake so the agent comes to rest at its stopping distance rather than past it.
    const float left = std::max(0.0f, ahead);
    const float cap =
        std::min(agent.speed_, std::max(std::sqrt(2.0f * agent.acceleration_ * left), kMinBrakeSpeed));
    if (agent.paramsDirty_ || std::abs(cap - agent.brakeSpeed_) > 0.01f * std::max(agent.speed_, 0.1f)) {
        agent.brakeSpeed_ = cap;
        PushParams(agent);
    }
}

const NavMeshAgent* NavMesh::HolderAhead(const NavMeshAgent& agent, float gap) const {
    const dtCrowdAgent* ca = crowd_->getAgent(agent.crowdIndex_);
    const glm::vec3 pos = Vec(ca->npos);
    const float mine = glm::distance(pos, agent.destination_);
    for (int i = 0; i < ca->nneis; ++i) {
        const int index = ca->neis[i].idx;
        const NavMeshAgent* other = index >= 0 && static_cast<size_t>(index) < byCrowdIndex_.size()
                                        ? byCrowdIndex_[static_cast<size_t>(index)]
                                        : nullptr;
        if (!other || !other->arrived_ || !other->hasDestination_) continue;
        if (glm::distance(other->destination_, agent.destination_) > 0.5f) continue;
        const glm::vec3 at = Vec(crowd_->getAgent(index)->npos);
        if (glm::distance(at, pos) > agent.radius_ + other->radius_ + gap) continue;
        if (glm::distance(at, other->destination_) < mine) return other;
    }
    return nullptr;
}

void NavMesh::FitQueryRanges() {
    // So few that no query can fill up: everyone looks as far as in the open.
    constexpr size_t kQueryCap = 32;
    if (agents_.size() <= kQueryCap) {
        for (NavMeshAgent* agent : agents_)
            if (agent->queryRange_ != 0) {
                agent->queryRange_ = 0;
                agent->paramsDirty_ = true;
            }
        return;
    }
    auto cell = [](glm::vec3 p) {
        return glm::ivec2(static_cast<int>(std::floor(p.x / kDensityCell)),
                          static_cast<int>(std::floor(p.z / kDensityCell)));
    };
    auto key = [](glm::ivec2 c) {
        return (static_cast<int64_t>(c.x) << 32) ^ static_cast<int64_t>(static_cast<uint32_t>(c.y));
    };
    densityCells_.clear();
    for (const NavMeshAgent* agent : agents_)
        if (agent->crowdIndex_ >= 0)
            ++densityCells_[key(cell(Vec(crowd_->getAgent(agent->crowdIndex_)->npos)))].count;
    // The agents in each occupied cell and the eight round it.
    for (auto& [k, cellCount] : densityCells_) {
        const glm::ivec2 c(static_cast<int>(k >> 32), static_cast<int>(static_cast<uint32_t>(k)));
        cellCount.around = 0;
        for (int dx = -1; dx <= 1; ++dx)
            for (int dz = -1; dz <= 1; ++dz) {
                const auto found = densityCells_.find(key(c + glm::ivec2(dx, dz)));
                if (found != densityCells_.end()) cellCount.around += found->second.count;
            }
    }
    const float gridCell = 3.0f * std::max(settings_.agentRadius, 0.01f); // the crowd's own cell size
    for (NavMeshAgent* agent : agents_) {
        if (agent->crowdIndex_ < 0) continue;
        const int around =
            densityCells_.find(key(cell(Vec(crowd_->getAgent(agent->crowdIndex_)->npos))))->second.around;
        const float radius = std::max(agent->radius_, 0.01f);
        const float density = static_cast<float>(around) / (9.0f * kDensityCell * kDensityCell);
        const float fit = 0.5f * (std::sqrt(kQueryFill / density) - gridCell);
        const float range = std::clamp(fit, 2.0f * radius + 0.25f, radius * kFarQuery);
        if (std::abs(range - agent->queryRange_) > 0.1f * range) {
            agent->queryRange_ = range;
            agent->paramsDirty_ = true;
        }
    }
}

void NavMesh::Update() {
    const Clock::time_point begin = Clock::now();
    lastCrowdSeconds_ = 0;
    if (agents_.empty()) {
        lastUpdateSeconds_ = Seconds(begin, Clock::now());
        return;
    }
    EnsureBuilt();
    if (!crowd_) {
        lastUpdateSeconds_ = Seconds(begin, Clock::now());
        return;
    }
    const float dt = static_cast<float>(world_.deltaTime());
    if (--fitCountdown_ <= 0) {
        fitCountdown_ = kFitEvery;
        FitQueryRanges();
    }

    for (size_t i = 0; i < agents_.size(); ++i) {
        NavMeshAgent& agent = *agents_[i];
        const glm::vec3 pos = agent.transform()->position();
        if (agent.crowdIndex_ < 0) {
            if (agent.triedVersion_ == meshVersion_ && agent.triedAt_ == pos) continue;
            if (!Place(agent, pos)) continue;
        } else {
            const glm::vec3 d = pos - agent.written_;
            // Moved by hand since the last step: the agent goes where its object went.
            if (glm::dot(d, d) > 1e-8f && !Place(agent, pos)) continue;
        }
        if (agent.paramsDirty_) PushParams(agent);
        SteerBeforeStep(agent);
    }

    const bool moved = dt > 0;
    if (moved) {
        const int steps = std::min(kMaxSteps, static_cast<int>(std::ceil(dt / kMaxStep)));
        const float step = dt / static_cast<float>(steps);
        const Clock::time_point crowdBegin = Clock::now();
        for (int s = 0; s < steps; ++s) crowd_->update(step, nullptr);
        lastCrowdSeconds_ = Seconds(crowdBegin, Clock::now());
    }

    for (NavMeshAgent* agent : agents_)
        if (agent->crowdIndex_ >= 0) ReadAfterStep(*agent, dt, moved);
    lastUpdateSeconds_ = Seconds(begin, Clock::now());
}

} // namespace engine
