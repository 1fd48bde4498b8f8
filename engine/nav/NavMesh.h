#pragma once
// The navigation of one world: a Detour mesh built from the enabled NavMeshSource boxes, a query object for
// path and nearest-point questions, and the crowd that steers every enabled NavMeshAgent.
//
// Building: the mesh is (re)built at the end of the frame in which a source was enabled, disabled or
// destroyed (a scene load does all three, so the build falls in the load's frame, never in the first frame
// an enemy walks), at the first navigation query before that, or at once by Build(). A rebuild drops the
// crowd and places every agent again where it stands, keeping its destination.
//
// Each frame, after Update and the routines (the tween phase), the crowd starts a step of the frame's scaled
// time (nothing moves at a time scale of 0) on a worker thread, so it runs alongside the rest of the frame
// and the next frame's game code. Its results are read at the next update (or as soon as an agent joins,
// leaves, is warped, gets a new destination or the mesh is rebuilt): each agent's object is moved to its
// crowd position then, one frame after the step began. The mesh surface lies a little above the floor
// boxes and agents stand on it.
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/World.h"
#include "engine/nav/NavMeshSettings.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtCrowd;

namespace engine {

class NavMeshAgent;
class WorkerThread;

enum class NavMeshPathStatus { PathComplete, PathPartial, PathInvalid };

/// A path as corner points from start to end. A partial path ends at the reachable point nearest the target.
struct NavMeshPath {
    std::vector<glm::vec3> corners;
    NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;
};

class NavMesh final : public WorldService {
public:
    explicit NavMesh(World& world);
    ~NavMesh() override;
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    const NavMeshSettings& settings() const { return settings_; }
    /// New settings take effect at the next (lazy) build.
    void SetSettings(const NavMeshSettings& settings);

    /// Builds the mesh now from the enabled sources; false when no mesh came out (nothing walkable, or a
    /// build failure, which is logged).
    bool Build();
    /// Has the mesh rebuilt at the next navigation update or query.
    void MarkDirty() { dirty_ = true; }
    bool hasMesh() const { return mesh_ != nullptr; }
    int polygonCount() const { return polygons_; }

    /// The mesh point nearest `position` within `maxDistance`; false (and `out` untouched) when there is
    /// none.
    bool SamplePosition(glm::vec3 position, float maxDistance, glm::vec3* out);
    /// A path over the mesh; true for a complete or partial path. Both ends must lie within
    /// settings().sampleDistance of the mesh.
    bool CalculatePath(glm::vec3 source, glm::vec3 target, NavMeshPath* path);

    /// One navigation step (the world calls it each frame).
    void Update();

    /// Enabled agents.
    size_t agentCount() const { return agents_.size(); }
    /// Wall-clock cost of the last Update on the game thread, and of the crowd's own step alone (the step
    /// whose results that Update read), in seconds.
    double lastUpdateSeconds() const { return lastUpdateSeconds_; }
    double lastCrowdSeconds() const { return lastCrowdSeconds_; }
    /// How long the last Update waited for that step to finish, in seconds (0 when it had finished
    /// already, or had been read earlier in the frame).
    double lastWaitSeconds() const { return lastWaitSeconds_; }
    /// Runs the crowd's step on the game thread inside Update rather than on the worker (measurements:
    /// the frame's wall time is then all its work). Agents move the same either way; lastCrowdSeconds()
    /// is then the step of this Update.
    void SetStepInline(bool inlineStep);
    bool stepInline() const { return stepInline_; }

private:
    friend class NavMeshAgent;

    void EnsureBuilt();
    /// Waits for the crowd step in flight, if any, and reads its results into the agents.
    void FinishStep();
    /// The crowd's step in flight, on whichever thread runs it.
    void RunStep();
    /// Asks the memory for the agents a little ahead of agent `i` in a pass over them all.
    void Prefetch(size_t i) const;
    void DestroyMesh();
    bool MakeCrowd(int capacity);
    /// Puts the agent into the crowd at the mesh point nearest `position`; false when it is off the mesh.
    bool Place(NavMeshAgent& agent, glm::vec3 position);
    void Unplace(NavMeshAgent& agent);
    bool FindNearest(glm::vec3 position, float extent, glm::vec3* point, uint64_t* ref) const;
    void PushParams(NavMeshAgent& agent);
    void SteerBeforeStep(NavMeshAgent& agent);
    void ReadAfterStep(NavMeshAgent& agent, float dt, bool moved);
    /// Sizes each agent's neighbour search to the crowd around it.
    void FitQueryRanges();

    // Called by agents.
    void AddAgent(NavMeshAgent& agent);
    void RemoveAgent(NavMeshAgent& agent);
    bool SetDestination(NavMeshAgent& agent, glm::vec3 destination);
    bool Warp(NavMeshAgent& agent, glm::vec3 position);

    World& world_;
    NavMeshSettings settings_;
    dtNavMesh* mesh_ = nullptr;
    dtNavMeshQuery* query_ = nullptr;
    dtCrowd* crowd_ = nullptr;
    int crowdCapacity_ = 0;
    int polygons_ = 0;
    uint32_t meshVersion_ = 0;
    bool dirty_ = true;
    /// A holding agent touching `agent`, nearer their common destination, that stands in range of it or
    /// waits behind one who does; null when none.
    const NavMeshAgent* HolderAhead(const NavMeshAgent& agent, float gap) const;
    /// Whether the agent measures its stopping distance to its destination rather than to the mesh point
    /// the destination snapped to, and that distance from `pos`.
    static bool MeasuresToDestination(const NavMeshAgent& agent);
    static float Reach(const NavMeshAgent& agent, glm::vec3 pos);
    /// The place on the mesh just inside the agent's stopping distance of its destination nearest `pos`
    /// (and within `reach` of it), free of other agents when `free`; false when there is none.
    bool FindPlace(const NavMeshAgent& agent, glm::vec3 pos, float reach, bool free, glm::vec3* place,
                   uint64_t* ref);
    /// Whether the mesh runs straight from `place` towards `middle` up to the obstacle round it (whose
    /// rim lies `rim` from it), with no wall between.
    bool InSight(glm::vec3 place, uint64_t ref, glm::vec3 middle, float rim) const;
    /// Sends the agent to the nearest free place (see FindPlace), which others then leave to it.
    bool TakePlace(NavMeshAgent& agent, glm::vec3 pos, float reach);
    /// Who stands near one circle round a destination (for agents of one radius), gathered once per
    /// update when an agent looks for a free place on it.
    struct RingView {
        struct Other {
            float x, z, radius;
            int index; // in the crowd
        };
        glm::vec3 middle{0.0f};
        float ring = 0, me = 0;
        std::vector<Other> others;
        bool full = false; // a look all round found no free place
    };
    RingView& ViewOf(const NavMeshAgent& agent, float ring, float me);
    /// No other agent stands on `point`, nor is on its way to a place there.
    bool IsFree(const RingView& view, const NavMeshAgent& agent, glm::vec3 point);

    std::vector<NavMeshAgent*> agents_; // enabled agents; each leaves in its OnDisable
    std::vector<NavMeshAgent*> byCrowdIndex_;
    std::vector<RingView> ringViews_; // the first usedViews_ are this update's
    size_t usedViews_ = 0;
    std::vector<const NavMeshAgent*> claimants_; // agents walking to a place (and some that gave it up)
    struct CellCount {
        int64_t key = 0;
        int count = 0;  // agents in the cell
        int around = 0; // and in the eight next to it
        bool used = false;
    };
    std::vector<CellCount> densityCells_; // a hash table by cell, kept to reuse its memory
    std::vector<size_t> usedCells_;       // its slots in use
    int fitCountdown_ = 0;                // updates until the ranges are fitted again
    double lastUpdateSeconds_ = 0;
    double lastCrowdSeconds_ = 0;
    double lastWaitSeconds_ = 0;
    double waitedSeconds_ = 0;             // the wait of the last FinishStep
    std::unique_ptr<WorkerThread> worker_; // made at the first step
    bool stepInFlight_ = false;
    bool stepOnWorker_ = false; // the step in flight runs on the worker
    bool stepInline_ = false;
    // A small crowd steps on the game thread: waking the worker and handing the step back costs more than a
    // step of a few agents. Decided from the recent steps' cost, with a gap so it does not flip every frame.
    bool smallStepHere_ = true;
    double recentStepSeconds_ = 0;
    float stepDt_ = 0;       // the scaled time of the step in flight
    int stepCount_ = 0;      // cut into this many crowd updates
    float stepLength_ = 0;   // of this length each
    double stepSeconds_ = 0; // its cost, written by the worker
    int64_t finishedAtFrame_ = -1;
};

} // namespace engine
