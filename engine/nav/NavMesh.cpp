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
#include "engine/core/WorkerThread.h"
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

float Flat(glm::vec3 a, glm::vec3 b) {
    const float dx = a.x - b.x, dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

// Large frames are cut into steps no longer than this, so a slow frame does not throw agents past corners.
constexpr float kMaxStep = 0.05f;
constexpr int kMaxSteps = 8;
// A step cheaper than about a thread's wake-up and hand-back runs on the game thread; the gap between the
// two bounds keeps a crowd near the line from switching every frame.
constexpr double kHereBelowSeconds = 25e-6;
constexpr double kWorkerAboveSeconds = 60e-6;
constexpr double kRecentWeight = 0.1; // of each new step in the running figure
// Below this speed an agent keeps its facing.
constexpr float kTurnSpeed = 0.05f;
// Slack for a waiting agent to walk on, and the least distance an arrived one may be pushed before it does.
constexpr float kResumeSlack = 0.25f;
// Arrival tolerance, and the lowest braking speed (so braking ends in finite time).
constexpr float kArriveSlack = 0.01f;
constexpr float kMinBrakeSpeed = 0.25f;
// Callers test "flat distance < stopping distance" (an attack range, say), so agents arrive this far inside
// it (a tenth of it when that is less) and brake towards twice as far in: a nudge from a neighbour leaves
// them inside. One pushed out of it walks back.
constexpr float kArriveMargin = 0.1f;
float Margin(float stop) { return std::min(kArriveMargin, 0.1f * stop); }
float ArriveWithin(float stop) { return std::max(stop - Margin(stop), kArriveSlack); }
float AimAt(float stop) { return std::max(stop - 2.0f * Margin(stop), 0.0f); }
float ResumeBeyond(float stop) { return std::max(stop, kResumeSlack); }
// Queueing: how near a standing agent must be (the crowd may hold a blocked walker about this far short of
// it), how much nearer its goal an agent must get to count as moving on, and in how long.
constexpr float kQueueGap = 1.0f;
constexpr float kProgress = 0.2f;
constexpr float kQueueAfter = 1.0f;
// Before queueing, a blocked agent tries this many free places on its circle in range, one at a time; a
// waiting one looks for a free place beside it this often, and takes one only this many widths away.
constexpr int kPlaceTries = 3;
constexpr float kLookAgainEvery = 1.0f;
constexpr float kBesideWidths = 2.5f;
// A place is free when nobody's middle is nearer it than this share of the two radii.
constexpr float kFreeShare = 0.8f;
// How many circles, half a radius apart, a free place is looked for on.
constexpr int kPlaceDepths = 3;
// How far short of its goal an agent stops keeping its distance from the others.
constexpr float kApproach = 3.0f;
// The crowd looks for neighbours in a square of its grid cells but takes only the first 32 agents it finds
// there, in grid order rather than nearest first; in a dense crowd a wide square fills up with far agents,
// the ones touching go unseen, and nothing keeps them apart (nor lets a walker see those standing ahead). So
// each agent's square shrinks with the crowd around it (counted in cells of kDensityCell) to hold about
// kQueryFill agents, from kFarQuery radii out in the open down to just past those touching it. The square
// and the samples below are the crowd's whole cost: these are the least under which crowds still walk
// round each other, stand apart and queue round the tower (six radii of sight rather than twelve saves a
// quarter of the step at a hundred agents; fourteen neighbours to fill it rather than twenty a tenth more).
constexpr float kFarQuery = 6.0f;
constexpr float kQueryFill = 14.0f;
// The square costs one grid lookup per cell, so even a large agent looks no farther than this (but always
// past those touching it).
constexpr float kMostQuery = 6.0f;
float FarQuery(float radius) {
    return std::max(std::min(radius * kFarQuery, kMostQuery), 2.0f * radius + 0.25f);
}
constexpr float kDensityCell = 2.0f;
// The crowd thins and packs slowly: the ranges are fitted again every this many updates.
constexpr int kFitEvery = 4;
constexpr int kMaxPathPolys = 256;
constexpr int kQueryNodes = 2048;

} // namespace

NavMesh::NavMesh(World& world) : world_(world) {
    world_.AddPhaseHook(Phase::Tweens, [this] { Update(); });
    // After the frame's scene load: the new scene's mesh is ready before its first frame.
    world_.AddPhaseHook(Phase::EndOfFrame, [this] {
        if (dirty_) Build();
    });
}

NavMesh::~NavMesh() {
    DestroyMesh();
    for (NavMeshAgent* agent : agents_) agent->nav_ = nullptr; // none should be left; none may reach us
}

// The agents, their transforms and their crowd entries lie all over memory, and a crowd of a thousand
// waits on memory more than it computes: each pass over them asks for what it needs a few agents ahead.
void NavMesh::Prefetch(size_t i) const {
    constexpr size_t kAhead = 4;
    if (i + 2 * kAhead < agents_.size()) __builtin_prefetch(agents_[i + 2 * kAhead]);
    if (i + kAhead < agents_.size()) {
        const NavMeshAgent* next = agents_[i + kAhead];
        __builtin_prefetch(next->transform());
        if (next->crowdIndex_ >= 0 && crowd_) __builtin_prefetch(crowd_->getAgent(next->crowdIndex_));
    }
}

void NavMesh::FinishStep() {
    if (!stepInFlight_) return;
    if (stepOnWorker_) {
        const Clock::time_point waitBegin = Clock::now();
        worker_->Wait();
        waitedSeconds_ = Seconds(waitBegin, Clock::now());
        lastCrowdSeconds_ = stepSeconds_;
        finishedAtFrame_ = world_.frameCount();
    }
    stepInFlight_ = false;
    for (size_t i = 0; i < agents_.size(); ++i) {
        Prefetch(i);
        NavMeshAgent& agent = *agents_[i];
        if (agent.crowdIndex_ < 0) continue;
        // Moved by hand while the crowd stepped: it goes where its object went at the next update.
        const glm::vec3 d = agent.transform()->position() - agent.written_;
        if (glm::dot(d, d) > 1e-8f) continue;
        ReadAfterStep(agent, stepDt_, true);
    }
}

void NavMesh::RunStep() {
    const Clock::time_point begin = Clock::now();
    for (int s = 0; s < stepCount_; ++s) crowd_->update(stepLength_, nullptr);
    stepSeconds_ = Seconds(begin, Clock::now());
    recentStepSeconds_ += kRecentWeight * (stepSeconds_ - recentStepSeconds_);
}

void NavMesh::SetStepInline(bool inlineStep) {
    FinishStep();
    stepInline_ = inlineStep;
}

void NavMesh::SetSettings(const NavMeshSettings& settings) {
    settings_ = settings;
    dirty_ = true;
}

void NavMesh::DestroyMesh() {
    FinishStep();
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
    densityCells_.clear(); // another mesh, other cells
    usedCells_.clear();
    crowdCapacity_ = 0;
    polygons_ = 0;
}

bool NavMesh::Build() {
    FinishStep();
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
        // The mesh owns the data only once it holds the tile, which a failed init never does.
        dtFree(built.data);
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
    // The crowd's thread starts with the scene and runs once here: left to the first agent, its creation
    // and first run (far slower than any later wake-up) would fall in a frame of the level.
    if (!worker_ && !stepInline_) {
        worker_ = std::make_unique<WorkerThread>();
        worker_->Start([] {});
        worker_->Wait();
    }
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
    // One refinement of the best sample rather than two saves a fifth of the step at a thousand agents;
    // fewer directions (four) lets walkers push into those standing.
    dtObstacleAvoidanceParams avoid = *crowd->getObstacleAvoidanceParams(0);
    avoid.velBias = 0.5f;
    avoid.adaptiveDivs = 5;
    avoid.adaptiveRings = 2;
    avoid.adaptiveDepth = 1;
    crowd->setObstacleAvoidanceParams(0, &avoid);
    // Near the goal, looking far ahead stalls agents that close in on it together: each sees the others'
    // way cross its own and slows down, and they end standing short of it.
    avoid.horizTime = 0.25f;
    crowd->setObstacleAvoidanceParams(1, &avoid);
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
    agent.nav_ = this;
    agent.listIndex_ = static_cast<int>(agents_.size());
    agent.triedVersion_ = 0;
    agents_.push_back(&agent);
}

void NavMesh::RemoveAgent(NavMeshAgent& agent) {
    agent.nav_ = nullptr;
    Unplace(agent);
    agent.hasPlace_ = false;
    agent.claimed_ = false;
    std::erase(claimants_, &agent);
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
    params.collisionQueryRange = agent.queryRange_ > 0 ? agent.queryRange_ : FarQuery(params.radius);
    params.pathOptimizationRange = params.radius * 30.0f;
    params.separationWeight = 2.0f;
    // A standing agent neither dodges nor keeps its distance: the walkers steer round it, and it only moves
    // when one bumps into it.
    const bool squeeze = agent.claimed_ && agent.finalApproach_;
    params.updateFlags = agent.moving_
                             ? DT_CROWD_ANTICIPATE_TURNS | (squeeze ? 0 : DT_CROWD_OBSTACLE_AVOIDANCE) |
                                   (agent.finalApproach_ ? 0 : DT_CROWD_SEPARATION) | DT_CROWD_OPTIMIZE_VIS |
                                   DT_CROWD_OPTIMIZE_TOPO
                             : 0;
    params.obstacleAvoidanceType = agent.finalApproach_ ? 1 : 0;
    params.queryFilterType = 0;
    params.userData = nullptr;
    if (agent.crowdIndex_ >= 0) crowd_->updateAgentParameters(agent.crowdIndex_, &params);
    agent.paramsDirty_ = false;
}

bool NavMesh::Place(NavMeshAgent& agent, glm::vec3 position) {
    FinishStep();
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
    agent.hasPlace_ = false;
    agent.claimed_ = false; // its mesh reference may be gone
    agent.placeTries_ = 0;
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
        FinishStep();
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
    FinishStep();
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
    agent.hasPlace_ = false;
    agent.claimed_ = false;
    agent.placeTries_ = 0;
    agent.pending_ = true;
    agent.brakeSpeed_ = -1;
    agent.paramsDirty_ = true;
    return true;
}

bool NavMesh::Warp(NavMeshAgent& agent, glm::vec3 position) {
    FinishStep();
    EnsureBuilt();
    glm::vec3 point;
    if (!FindNearest(position, settings_.placementDistance, &point, nullptr)) return false;
    return Place(agent, point);
}

void NavMesh::SteerBeforeStep(NavMeshAgent& agent) {
    const bool wantMove = agent.hasDestination_ && !agent.isStopped_ && !agent.arrived_;
    if (wantMove) {
        if (agent.requestNeeded_ || !agent.moving_) {
            // Unless it has found a free place already, it makes for the place in range on its own side:
            // walking to the destination's rim point would send all round the obstacle to one side.
            if (!agent.claimed_) {
                const glm::vec3 pos = Vec(crowd_->getAgent(agent.crowdIndex_)->npos);
                agent.hasPlace_ = FindPlace(agent, pos, std::numeric_limits<float>::infinity(), false,
                                            &agent.place_, &agent.placeRef_);
            }
            if (agent.hasPlace_)
                crowd_->requestMoveTarget(agent.crowdIndex_, static_cast<dtPolyRef>(agent.placeRef_),
                                          &agent.place_.x);
            else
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
        if (!agent.arrived_ || agent.isStopped_) return;
        bool resume = agent.queued_ ? !HolderAhead(agent, kQueueGap + kResumeSlack)
                                    : Reach(agent, pos) > ResumeBeyond(agent.stoppingDistance_);
        if (resume) agent.placeTries_ = 0;
        // A place in range may come free beside a waiting agent (one ahead was taken away); it gets one
        // try at it.
        agent.lookAgainIn_ -= dt;
        if (!resume && agent.queued_ && moved && agent.lookAgainIn_ <= 0) {
            agent.lookAgainIn_ = kLookAgainEvery;
            agent.placeTries_ = kPlaceTries - 1;
            resume = TakePlace(agent, pos, kBesideWidths * 2.0f * std::max(agent.radius_, 0.01f));
        }
        if (resume) {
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
    // On the way to a place, what is left is told as far as the destination's own mesh point.
    agent.remaining_ = agent.hasPlace_ ? remaining + glm::distance(agent.place_, agent.target_) : remaining;

    // A destination inside an obstacle (a building) snaps to one point of its rim. Measuring the stopping
    // distance to that point would stop agents on its side short of the destination itself and crowd
    // those from the far side round it; they measure to the destination instead (as long as their way
    // round is not much longer than the rim is from it, so they do not stop behind a wall). Only when the
    // destination lies deeper inside than the stopping distance is the rim point the goal. An agent making
    // for a place on the circle in range (which looks at the destination with no wall between) measures
    // to the destination too; its path there is at most about the circle's width.
    const float stop = agent.stoppingDistance_;
    const bool toDestination = agent.hasPlace_ || MeasuresToDestination(agent);
    const float offset = Flat(agent.destination_, agent.target_);
    const float detour =
        agent.hasPlace_ ? std::max(stop + 2.0f * offset, 2.0f * stop + agent.radius_) : stop + 2.0f * offset;
    const float straight = Flat(pos, agent.destination_);
    const float within = ArriveWithin(stop), aim = AimAt(stop);
    const bool arrive =
        toDestination ? straight <= within && remaining <= detour : endInView && remaining <= within;
    if (arrive) {
        agent.arrived_ = true;
        agent.hasPlace_ = false;
        agent.claimed_ = false;
        agent.placeTries_ = 0;
        crowd_->resetMoveTarget(agent.crowdIndex_);
        agent.moving_ = false;
        PushParams(agent);
        return;
    }
    // The way left to go is never less than these straight measures; on the way to a place, the path
    // there (which may run along the circle) is what shrinks.
    const float ahead = toDestination ? std::max(straight - aim, remaining - detour) : remaining - aim;
    const float progress = agent.hasPlace_ ? remaining : ahead;
    // Once pressing against those who stand nearer gets the agent no further for a while, it tries a free
    // place on the circle in range, and queues behind them only when there is none (or several such tries
    // got it nowhere). One that merely brushes past a standing agent on its way walks on.
    if (progress < agent.progressMark_ - kProgress) {
        agent.progressMark_ = progress;
        agent.blockedFor_ = 0;
    } else {
        agent.blockedFor_ += dt;
        if (agent.blockedFor_ >= kQueueAfter) {
            // The next step asks for the way to the place.
            if (agent.placeTries_ < kPlaceTries && moved &&
                TakePlace(agent, pos, std::numeric_limits<float>::infinity()))
                return;
            if (HolderAhead(agent, kQueueGap)) {
                agent.arrived_ = true;
                agent.queued_ = true;
                agent.hasPlace_ = false;
                agent.claimed_ = false;
                agent.lookAgainIn_ = kLookAgainEvery;
                crowd_->resetMoveTarget(agent.crowdIndex_);
                agent.moving_ = false;
                PushParams(agent);
                return;
            }
        }
    }
    // Separation spreads walkers sideways; near the goal it would keep them off the free places beside
    // those who arrived first, so it ends a little before.
    const bool approach = ahead < kApproach;
    if (approach != agent.finalApproach_) {
        agent.finalApproach_ = approach;
        agent.paramsDirty_ = true;
    }
    // Brake so the agent comes to rest inside its stopping distance rather than past it, and never goes
    // farther in one frame than it has left (which matters only for outlandish accelerations).
    const float left = std::max(
        0.0f, agent.hasPlace_ ? std::max(std::min(remaining, straight - aim), remaining - detour) : ahead);
    float cap = std::sqrt(2.0f * agent.acceleration_ * left);
    if (dt > 0) cap = std::min(cap, left / dt);
    cap = std::min(agent.speed_, std::max(cap, kMinBrakeSpeed));
    const float least = agent.brakeSpeed_ < 0 ? 0.0f : std::min(cap, agent.brakeSpeed_);
    if (agent.paramsDirty_ || std::abs(cap - agent.brakeSpeed_) > 0.02f * std::max(least, 0.1f)) {
        agent.brakeSpeed_ = cap;
        PushParams(agent);
    }
}

bool NavMesh::MeasuresToDestination(const NavMeshAgent& agent) {
    const float offset = Flat(agent.destination_, agent.target_);
    return offset > kArriveSlack && offset < agent.stoppingDistance_;
}

float NavMesh::Reach(const NavMeshAgent& agent, glm::vec3 pos) {
    return Flat(pos, MeasuresToDestination(agent) ? agent.destination_ : agent.target_);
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
        // One stopped out of range is about to walk back in: nobody to wait for.
        if (!other->queued_ && Reach(*other, at) > ResumeBeyond(other->stoppingDistance_)) continue;
        if (glm::distance(at, other->destination_) < mine) return other;
    }
    return nullptr;
}

NavMesh::RingView& NavMesh::ViewOf(const NavMeshAgent& agent, float ring, float me) {
    for (size_t i = 0; i < usedViews_; ++i) {
        RingView& view = ringViews_[i];
        if (view.middle == agent.destination_ && view.ring == ring && view.me == me) return view;
    }
    if (usedViews_ == ringViews_.size()) ringViews_.emplace_back();
    RingView& view = ringViews_[usedViews_++];
    view.middle = agent.destination_;
    view.ring = ring;
    view.me = me;
    view.full = false;
    view.others.clear();
    // Everyone who could stand on a place from the circle in to the deepest one looked at.
    const float deepest = ring - 0.5f * me * static_cast<float>(kPlaceDepths - 1);
    for (const NavMeshAgent* other : agents_) {
        if (other->crowdIndex_ < 0) continue;
        const float* p = crowd_->getAgent(other->crowdIndex_)->npos;
        const float r = std::max(other->radius_, 0.01f);
        const float d = Flat(Vec(p), view.middle);
        if (d > ring + me + r || d < deepest - me - r) continue;
        view.others.push_back({p[0], p[2], r, other->crowdIndex_});
    }
    return view;
}

bool NavMesh::IsFree(const RingView& view, const NavMeshAgent& agent, glm::vec3 point) {
    const float me = view.me;
    for (const RingView::Other& other : view.others) {
        if (other.index == agent.crowdIndex_) continue;
        const float dx = other.x - point.x, dz = other.z - point.z, near = kFreeShare * (me + other.radius);
        if (dx * dx + dz * dz < near * near) return false;
    }
    // Nor is one free that another agent is on its way to.
    for (size_t i = 0; i < claimants_.size();) {
        const NavMeshAgent* other = claimants_[i];
        if (!other->claimed_ || other->crowdIndex_ < 0) {
            claimants_[i] = claimants_.back();
            claimants_.pop_back();
            continue;
        }
        if (other != &agent && Flat(other->place_, point) < kFreeShare * (me + other->radius_)) return false;
        ++i;
    }
    return true;
}

bool NavMesh::FindPlace(const NavMeshAgent& agent, glm::vec3 pos, float reach, bool free, glm::vec3* place,
                        uint64_t* ref) {
    const float stop = agent.stoppingDistance_;
    // Only where the stopping distance reaches past the rim round the destination is there a circle.
    const float rim = Flat(agent.destination_, agent.target_);
    if (!(rim < stop)) return false;
    const float ring = AimAt(stop);
    const float me = std::max(agent.radius_, 0.01f);
    if (ring < me) return false; // a point, not a circle: the one standing there holds it
    const glm::vec3 middle = agent.destination_;
    // Round the circle both ways from the agent's own side, half a width at a time: the first place
    // found is the nearest.
    constexpr float kPi = 3.14159265f;
    const float start = std::atan2(pos.z - middle.z, pos.x - middle.x);
    const float step = std::max(me / ring, kPi / 32.0f);
    const int steps = static_cast<int>(kPi / step);
    // Free places are looked for deeper in too, between those standing on the circle. Once a look all
    // round has found none, none is free this frame.
    RingView* view = free ? &ViewOf(agent, ring, me) : nullptr;
    if (view && view->full) return false;
    const int depths = free ? kPlaceDepths : 1;
    for (int k = 0; k <= 2 * steps; ++k) {
        const float side = static_cast<float>(k % 2 ? (k + 1) / 2 : -(k / 2));
        const float a = start + side * step;
        const glm::vec3 dir(std::cos(a), 0.0f, std::sin(a));
        if (Flat(middle + ring * dir, pos) > reach) {
            if (k % 2 == 0) break; // both ways beyond reach now
            continue;
        }
        for (int depth = 0; depth < depths; ++depth) {
            const float r = ring - 0.5f * me * static_cast<float>(depth);
            if (r < me) break;
            glm::vec3 p = middle + r * dir;
            p.y = pos.y;
            if (view && !IsFree(*view, agent, p)) continue;
            // A point just off the mesh (round a corner of the obstacle) moves onto it, if still in range.
            glm::vec3 onMesh;
            uint64_t found = 0;
            if (!FindNearest(p, me, &onMesh, &found) || Flat(onMesh, p) > 0.5f * me)
                break; // deeper is off too
            if (Flat(onMesh, middle) >= ArriveWithin(stop) || !InSight(onMesh, found, middle, rim)) continue;
            if (view && Flat(onMesh, p) > 0.05f && !IsFree(*view, agent, onMesh)) continue;
            *place = onMesh;
            *ref = found;
            return true;
        }
    }
    if (view && !std::isfinite(reach)) view->full = true;
    return false;
}

bool NavMesh::InSight(glm::vec3 place, uint64_t ref, glm::vec3 middle, float rim) const {
    const dtQueryFilter filter;
    const glm::vec3 end(middle.x, place.y, middle.z);
    float t = 0, normal[3];
    int visited = 0;
    if (dtStatusFailed(query_->raycast(static_cast<dtPolyRef>(ref), &place.x, &end.x, &filter, &t, normal,
                                       nullptr, &visited, 0)))
        return false;
    if (t > 1.0f) return true; // the destination lies on the mesh in plain view
    // The mesh ends where the obstacle round the destination begins (at the rim, or round a corner a
    // little farther), not at a wall between.
    return Flat(place + t * (end - place), middle) <= 1.5f * rim + 0.1f;
}

bool NavMesh::TakePlace(NavMeshAgent& agent, glm::vec3 pos, float reach) {
    ++agent.placeTries_;
    glm::vec3 place;
    uint64_t ref = 0;
    if (!FindPlace(agent, pos, reach, true, &place, &ref)) return false;
    if (std::find(claimants_.begin(), claimants_.end(), &agent) == claimants_.end())
        claimants_.push_back(&agent);
    agent.hasPlace_ = true;
    agent.claimed_ = true;
    agent.place_ = place;
    agent.placeRef_ = ref;
    agent.requestNeeded_ = true;
    agent.progressMark_ = std::numeric_limits<float>::max();
    agent.blockedFor_ = 0;
    return true;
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
    // An open-addressed table of at least twice as many slots as agents (so never more than half full):
    // it is cleared and filled again each time without freeing or allocating anything, and grows only
    // with the crowd.
    size_t slots = 64;
    while (slots < 2 * agents_.size()) slots *= 2;
    if (densityCells_.size() < slots) densityCells_.assign(slots, CellCount{});
    for (size_t used : usedCells_) densityCells_[used] = CellCount{};
    usedCells_.clear();
    const size_t mask = densityCells_.size() - 1;
    auto find = [&](int64_t k, bool insert) -> CellCount* {
        uint64_t h = static_cast<uint64_t>(k) * 0x9E3779B97F4A7C15ull;
        for (size_t i = static_cast<size_t>(h >> 32) & mask;; i = (i + 1) & mask) {
            CellCount& slot = densityCells_[i];
            if (slot.used && slot.key == k) return &slot;
            if (!slot.used) {
                if (!insert) return nullptr;
                slot.used = true;
                slot.key = k;
                usedCells_.push_back(i);
                return &slot;
            }
        }
    };
    for (const NavMeshAgent* agent : agents_)
        if (agent->crowdIndex_ >= 0)
            ++find(key(cell(Vec(crowd_->getAgent(agent->crowdIndex_)->npos))), true)->count;
    // The agents in each occupied cell and the eight round it.
    for (size_t used : usedCells_) {
        CellCount& cellCount = densityCells_[used];
        const int64_t k = cellCount.key;
        const glm::ivec2 c(static_cast<int>(k >> 32), static_cast<int>(static_cast<uint32_t>(k)));
        cellCount.around = 0;
        for (int dx = -1; dx <= 1; ++dx)
            for (int dz = -1; dz <= 1; ++dz)
                if (const CellCount* next = find(key(c + glm::ivec2(dx, dz)), false))
                    cellCount.around += next->count;
    }
    const float gridCell = 3.0f * std::max(settings_.agentRadius, 0.01f); // the crowd's own cell size
    for (NavMeshAgent* agent : agents_) {
        if (agent->crowdIndex_ < 0) continue;
        const int around = find(key(cell(Vec(crowd_->getAgent(agent->crowdIndex_)->npos))), false)->around;
        const float radius = std::max(agent->radius_, 0.01f);
        const float density = static_cast<float>(around) / (9.0f * kDensityCell * kDensityCell);
        const float fit = 0.5f * (std::sqrt(kQueryFill / density) - gridCell);
        const float range = std::clamp(fit, 2.0f * radius + 0.25f, FarQuery(radius));
        if (std::abs(range - agent->queryRange_) > 0.1f * range) {
            agent->queryRange_ = range;
            agent->paramsDirty_ = true;
        }
    }
}

void NavMesh::Update() {
    const Clock::time_point begin = Clock::now();
    waitedSeconds_ = 0;
    FinishStep();
    // Only a wait inside this update counts: one earlier in the frame (a new destination) is game code's.
    lastWaitSeconds_ = waitedSeconds_;
    if (finishedAtFrame_ != world_.frameCount()) lastCrowdSeconds_ = 0;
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
        Prefetch(i);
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

    usedViews_ = 0; // the agents move
    if (dt > 0) {
        // The crowd steps on the worker while the rest of this frame and the next one's game code run; its
        // results are read at the next update, or as soon as anything needs the crowd before that.
        const int steps = std::min(kMaxSteps, static_cast<int>(std::ceil(dt / kMaxStep)));
        const float step = dt / static_cast<float>(steps);
        stepDt_ = dt;
        stepCount_ = steps;
        stepLength_ = step;
        stepInFlight_ = true;
        if (smallStepHere_ && recentStepSeconds_ > kWorkerAboveSeconds) smallStepHere_ = false;
        if (!smallStepHere_ && recentStepSeconds_ < kHereBelowSeconds) smallStepHere_ = true;
        const bool here = stepInline_ || smallStepHere_;
        stepOnWorker_ = !here;
        if (here) {
            RunStep();
            lastCrowdSeconds_ = stepSeconds_;
            finishedAtFrame_ = world_.frameCount();
        } else {
            if (!worker_) worker_ = std::make_unique<WorkerThread>();
            // Only `this` is captured: it fits the job's inline buffer, so starting a step allocates nothing.
            worker_->Start([this] { RunStep(); });
        }
    } else {
        for (NavMeshAgent* agent : agents_)
            if (agent->crowdIndex_ >= 0) ReadAfterStep(*agent, dt, false);
    }
    lastUpdateSeconds_ = Seconds(begin, Clock::now());
}

} // namespace engine
