#pragma once
// The world: owns every object, runs the frame, and keeps time. One world exists at a time (the game's, or a
// test's); the static facades (Time, SceneManager, Random, Destroy, Instantiate ...) reach it through
// World::Current().
//
// Frame order: input → starts → fixed steps (each followed by the physics hook) → Update → routines and
// delayed calls → tweens → LateUpdate → render → destruction → pending scene load → end of frame.
#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/PagedVector.h"
#include "engine/core/Routine.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

namespace engine {

enum class Phase { Input, Physics, Tweens, Render, EndOfFrame, Count };

/// A per-world engine service (input state, tweens, UI, audio ...): made on first use with the world, kept
/// for its life and destroyed after every object, so components may still reach it while they are torn down.
class WorldService {
public:
    virtual ~WorldService() = default;
};

struct SceneData {
    int handle = 0;
    std::string name;
    int buildIndex = -1;
    bool persistent = false;
    std::vector<Transform*> roots;
};

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    /// The live world. Calling it when none exists is a programming error and aborts with a message.
    static World& Current();
    static World* CurrentOrNull();

    // --- Frames -------------------------------------------------------------------------------------
    /// Runs one frame of `unscaledSeconds` real time.
    void Frame(double unscaledSeconds);
    void StepFrames(int count, double unscaledSeconds = 1.0 / 60.0);
    /// Runs frames of `frameSeconds` until `seconds` more of unscaled time have passed.
    void Advance(double seconds, double frameSeconds = 1.0 / 60.0);
    /// Hooks of one phase run by `order`, lowest first, and in the order they were added among equals. A
    /// hook added while its phase runs waits for the next pass when it sorts before the running one.
    void AddPhaseHook(Phase phase, std::function<void()> hook, int order = 0);
    /// The tween system's order in Phase::Tweens: before every other hook there, so what steers from poses
    /// (camera brains, agents) sees this frame's tweens whichever service was made first.
    static constexpr int kTweenHookOrder = -100;

    // --- Time ---------------------------------------------------------------------------------------
    double time() const { return time_; }
    double unscaledTime() const { return unscaledTime_; }
    double deltaTime() const { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
    double unscaledDeltaTime() const { return unscaledDeltaTime_; }
    double fixedTime() const { return fixedTime_; }
    double fixedDeltaTime() const { return fixedDeltaTime_; }
    void SetFixedDeltaTime(double seconds);
    double timeScale() const { return timeScale_; }
    /// Clamped to 0..100 (NaN reads as 0), so a bad value can neither poison game time nor stall a frame.
    void SetTimeScale(double scale) { timeScale_ = scale > 0 ? std::min(scale, kMaxTimeScale) : 0; }
    static constexpr double kMaxTimeScale = 100;
    int64_t frameCount() const { return frameCount_; }
    int targetFrameRate() const { return targetFrameRate_; }
    void SetTargetFrameRate(int rate) { targetFrameRate_ = rate; }
    double maximumDeltaTime() const { return maximumDeltaTime_; }
    /// Tolerance of time comparisons, so sums of 1/60 reach a 1.0 s wait on the 60th frame.
    static constexpr double kTimeEpsilon = 1e-7;
    static constexpr double kMinFixedDeltaTime = 1e-4;

    // --- Objects ------------------------------------------------------------------------------------
    GameObject* CreateGameObject(std::string name, Transform* parent, bool isTemplate,
                                 size_t componentCapacity = 1);
    GameObject* Instantiate(const GameObject& original, Transform* parent,
                            const glm::vec3* position = nullptr, const glm::quat* rotation = nullptr);
    void Destroy(Object* object, double delaySeconds = 0);
    void DontDestroyOnLoad(GameObject* object);
    Object* Resolve(uint32_t index, uint32_t gen) const {
        if (index >= slots_.size()) return nullptr;
        const Slot& s = slots_[index];
        return s.gen == gen ? s.object : nullptr;
    }
    /// Live, non-template objects in hierarchy order: the active scene's roots first, then the others.
    void ForEachObject(const std::function<void(GameObject&)>& fn, bool includeInactive = true) const;
    template <class T> T* FindObjectOfType(bool includeInactive = false) const;
    template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
    size_t objectCount() const { return liveObjects_; }

    // --- Scenes -------------------------------------------------------------------------------------
    void RegisterScene(std::string name, int buildIndex, std::function<void()> builder);
    int sceneCountInBuildSettings() const { return static_cast<int>(registry_.size()); }
    bool HasScene(std::string_view name) const { return FindRegistered(name) != nullptr; }
    bool HasScene(int buildIndex) const { return FindRegistered(buildIndex) != nullptr; }
    /// Replaces the current scene at the end of this frame.
    bool RequestLoad(std::string_view name);
    bool RequestLoad(int buildIndex);
    std::shared_ptr<AsyncOperation> RequestLoadAsync(std::string_view name);
    std::shared_ptr<AsyncOperation> RequestLoadAsync(int buildIndex);
    /// Replaces the current scene now (start-up and tests, outside a frame).
    bool LoadSceneNow(std::string_view name);
    bool LoadSceneNow(int buildIndex);
    Scene activeScene() const;
    SceneData* activeSceneData() const { return active_; }
    std::vector<Transform*>& RootsOf(const GameObject& object);
    /// Editor references that a scene left empty, as "path: Type.field" lines (also logged at load).
    std::vector<std::string> CheckReferences() const;

    // --- Routines and delayed calls -----------------------------------------------------------------
    /// Fails (empty handle, error logged) while the owner's object is inactive.
    Coroutine StartRoutine(Component& owner, Routine routine);
    /// Stops the routine; with `owner`, only when that component started it.
    void StopRoutine(Coroutine routine, const Component* owner = nullptr) { routines_.Stop(routine, owner); }
    void StopRoutinesOf(const Component& owner) { routines_.StopAllOf(owner); }
    bool IsRoutineRunning(uint64_t id) const { return routines_.IsRunning(id); }
    bool IsRoutineStopping(uint64_t id) const { return routines_.IsStopping(id); }
    size_t routineCount() const { return routines_.count(); }
    void ScheduleInvoke(Component& target, std::string_view method, double delay, double repeat);
    bool IsInvoking(const Component& target, std::string_view method) const {
        return routines_.IsInvoking(target, method);
    }
    void CancelInvokes(const Component& target, std::string_view method) {
        routines_.CancelInvokes(target, method);
    }

    // --- Services -----------------------------------------------------------------------------------
    /// The world's service of type T (constructed as T(World&) on first use).
    template <class T> T& Service();
    /// The service when it has been made, else null.
    template <class T> T* FindService() const;

    // --- Application --------------------------------------------------------------------------------
    /// Calls OnApplicationQuit on every live component (once).
    void NotifyQuit();
    void NotifyPause(bool paused);
    bool quitNotified() const { return quitNotified_; }

    // --- Randomness ---------------------------------------------------------------------------------
    std::mt19937& random() { return random_; }
    std::mt19937_64& guidRandom() { return guidRandom_; }
    void Seed(uint32_t seed);

    // Engine-internal entry points (used by GameObject, Component, Transform).
    void SetObjectActive(GameObject& object, bool active);
    void SetComponentEnabled(Component& component, bool enabled);
    void Reparent(Transform& child, Transform* parent, bool worldPositionStays);
    void AttachComponent(GameObject& object, std::unique_ptr<Component> component, const ComponentType& type);
    SceneData* sceneForNewObjects() const { return building_ ? building_ : active_; }

private:
    struct Slot {
        Object* object = nullptr;
        uint32_t gen = 0;
    };
    struct UpdateList {
        std::vector<Component*> items;
        bool holes = false;
        int iterating = 0;
    };
    struct TimedDestroy {
        RefBase ref;
        double due;
    };
    struct RegisteredScene {
        std::string name;
        int buildIndex;
        std::function<void()> builder;
    };
    struct AsyncLoad {
        const RegisteredScene* scene;
        std::shared_ptr<AsyncOperation> op;
        int64_t frame;
    };

    void Register(Object& object);
    void Unregister(Object& object);
    void Activate(GameObject& object);
    void Deactivate(GameObject& object);
    /// Pushes handles to the children of `t` as they are now onto the walk stack; returns where they begin
    /// (they end at the stack's size). The caller drops them again with PopChildren.
    size_t PushChildren(const Transform& t);
    void PopChildren(size_t begin) { walkStack_.resize(begin); }
    void EnableComponent(Component& c);
    void DisableComponent(Component& c);
    void AddToLists(Component& c);
    void RemoveFromLists(Component& c);
    void RunList(int which, void (Component::*method)());
    void CompactList(int which);
    void RunStarts();
    void RunFixedSteps();
    void ProcessDestruction();
    void DestroyNow(GameObject& object);
    void DestroyComponentNow(Component& component);
    void ProcessSceneLoad();
    void ReplaceScene(const RegisteredScene& scene);
    /// Destroys every object of the scene; false when handlers kept making new ones.
    bool CloseScene(SceneData& scene);
    const RegisteredScene* FindRegistered(std::string_view name) const;
    const RegisteredScene* FindRegistered(int buildIndex) const;
    /// The registered scene, or null with the engine's error line.
    const RegisteredScene* SceneToLoad(std::string_view name) const;
    const RegisteredScene* SceneToLoad(int buildIndex) const;
    bool Request(const RegisteredScene* scene);
    std::shared_ptr<AsyncOperation> RequestAsync(const RegisteredScene* scene);
    bool LoadNow(const RegisteredScene* scene);
    void RunHooks(Phase phase);
    /// An original's key (KeyOf) and its copy, sorted by key once the tree is copied.
    using CopyMap = std::vector<std::pair<uint64_t, Object*>>;
    GameObject* CloneTree(const GameObject& original, Transform* parent, CopyMap& map,
                          std::vector<Component*>& clones);
    void ActivateScene(SceneData& scene);
    void MoveToScene(Transform& root, SceneData* scene);
    std::string PathOf(const GameObject& object) const;
    /// Handles to every enabled component of an active object, in hierarchy order (callbacks may destroy).
    std::vector<Ref<Component>> LiveComponents() const;
    void ForEachInTree(Transform& root, const std::function<void(GameObject&)>& fn,
                       bool includeInactive) const;

    static World* current_;

    PagedVector<Slot> slots_;
    std::vector<uint32_t> freeSlots_;
    size_t liveObjects_ = 0;
    PagedVector<std::unique_ptr<GameObject>> owned_;

    std::vector<std::unique_ptr<SceneData>> scenes_;
    SceneData* active_ = nullptr;
    SceneData* persistent_ = nullptr;
    SceneData* building_ = nullptr;
    int nextSceneHandle_ = 1;
    std::deque<RegisteredScene> registry_; // a deque: pending loads point into it while scenes are added
    const RegisteredScene* pendingLoad_ = nullptr;
    std::vector<AsyncLoad> asyncLoads_;

    UpdateList lists_[3];
    std::vector<Component*> pendingStarts_;
    std::vector<Component*> startBatch_;    // the starts being run; kept to keep its memory
    std::vector<Ref<Transform>> walkStack_; // the children of each Activate/Deactivate walk in progress

    RoutineScheduler routines_;

    std::vector<RefBase> destroyQueue_;
    std::vector<RefBase> spareDestroyBatch_; // the last batch's memory, for the next
    std::vector<TimedDestroy> timedDestroys_;

    struct Hook {
        int order;
        std::function<void()> run;
    };
    std::vector<Hook> hooks_[static_cast<int>(Phase::Count)];
    int runningPhase_ = -1;  // the phase whose hooks are running, -1 when none
    size_t runningHook_ = 0; // the index of the hook running in it
    std::unordered_map<std::type_index, WorldService*> services_;
    std::vector<std::unique_ptr<WorldService>> serviceOrder_; // destroyed newest first

    double time_ = 0, unscaledTime_ = 0, deltaTime_ = 0, unscaledDeltaTime_ = 0, fixedTime_ = 0;
    double fixedDeltaTime_ = 0.02, timeScale_ = 1, maximumDeltaTime_ = 1.0 / 3.0;
    int64_t frameCount_ = 0;
    int targetFrameRate_ = -1;
    int64_t fixedSteps_ = 0;
    double fixedBase_ = 0;
    int deferLifecycle_ = 0;
    int walking_ = 0; // depth of Activate/Deactivate walks in progress
    bool inFrame_ = false;
    bool inFixedStep_ = false;
    bool quitNotified_ = false;
    std::mt19937 random_;
    std::mt19937_64 guidRandom_;
};

template <class T> T& World::Service() {
    static_assert(std::is_base_of_v<WorldService, T>);
    if (auto it = services_.find(std::type_index(typeid(T))); it != services_.end())
        return static_cast<T&>(*it->second);
    auto made = std::make_unique<T>(*this);
    T& service = *made;
    services_.emplace(std::type_index(typeid(T)), &service);
    serviceOrder_.push_back(std::move(made));
    return service;
}

template <class T> T* World::FindService() const {
    auto it = services_.find(std::type_index(typeid(T)));
    return it == services_.end() ? nullptr : static_cast<T*>(it->second);
}

template <class T> T* World::FindObjectOfType(bool includeInactive) const {
    T* found = nullptr;
    ForEachObject(
        [&](GameObject& o) {
            if (found) return;
            for (size_t i = 0; i < o.componentCount(); ++i)
                if (auto* t = dynamic_cast<T*>(o.componentAt(i)); t && !t->isDestroyPending()) {
                    found = t;
                    return;
                }
        },
        includeInactive);
    return found;
}

template <class T> std::vector<T*> World::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    ForEachObject(
        [&](GameObject& o) {
            for (size_t i = 0; i < o.componentCount(); ++i)
                if (auto* t = dynamic_cast<T*>(o.componentAt(i)); t && !t->isDestroyPending())
                    out.push_back(t);
        },
        includeInactive);
    return out;
}

} // namespace engine
