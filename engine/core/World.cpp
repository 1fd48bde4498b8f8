/*
 * Drives a game frame by frame and carries its objects, components and scenes from creation to
 * destruction. Frame moves the clocks on, then runs hooks, starts, fixed steps, update lists and
 * routines in one fixed order, and keeps destruction and scene changes for its end, so pointers in
 * use during the frame hold until then. Objects sit in numbered slots with a generation, and
 * queues that outlast a call keep such handles rather than pointers. Component callbacks may
 * change the very lists being walked, so walks go by index, leave holes or work on a snapshot.
 * While deferLifecycle_ is above zero no Awake or OnEnable runs; Instantiate and ReplaceScene use
 * that to finish a whole tree first.
 */
#include "engine/core/World.h"

#include "engine/core/Guard.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace engine {

// Set by the constructor and cleared at the end of the destructor; at most one world is alive at a
// time.
World* World::current_ = nullptr;

namespace {
// Generations keep counting across worlds, so a handle kept from an earlier world never resolves.
uint32_t g_nextGeneration = 1;

// Slot in the high half, generation in the low: slot 3 with generation 7 gives 0x0000000300000007.
// Both overloads must pack alike, since CloneTree files copies under the first and Instantiate
// looks them up with the second.
uint64_t KeyOf(const Object& o) { return (static_cast<uint64_t>(o.slotIndex()) << 32) | o.generation(); }
uint64_t KeyOf(const RefBase& r) { return (static_cast<uint64_t>(r.index) << 32) | r.gen; }

// Indexed like lists_: 0, 1 and 2 here must mean the same callback as in the bits of AddToLists
// and the RunList calls.
const char* kListNames[3] = {"Update", "LateUpdate", "FixedUpdate"};
} // namespace

World::World() {
    // Current hands out one static pointer, so a second world would silently take over the first
    // one's callers; stopping at once is preferred.
    if (current_) {
        std::fprintf(stderr, "engine: a second World was created while one is alive\n");
        std::abort();
    }
    current_ = this;
    // Slot 0 is used up by an empty entry, so index 0 can mean "no object" in Unregister, Destroy
    // and the reference remapping. owned_ grows in step with slots_, because both are indexed by
    // slot.
    slots_.push_back({});
    owned_.emplace_back();
    // Unpredictable by default; Seed replaces both states when a run has to be repeatable.
    std::random_device device;
    random_.seed(device());
    guidRandom_.seed((static_cast<uint64_t>(device()) << 32) | device());

    // This scene stands beside active_, the one scene ReplaceScene closes, so objects moved into
    // it outlive a load.
    auto persistent = std::make_unique<SceneData>();
    persistent->handle = nextSceneHandle_++;
    persistent->name = "DontDestroyOnLoad";
    persistent->persistent = true;
    persistent_ = persistent.get();
    scenes_.push_back(std::move(persistent));
    // Like any engine, there is always an active scene, even before the first load.
    auto initial = std::make_unique<SceneData>();
    initial->handle = nextSceneHandle_++;
    active_ = initial.get();
    scenes_.push_back(std::move(initial));
}

// Scenes close first, while routines, hooks and services still exist for the OnDisable and
// OnDestroy handlers to use.
World::~World() {
    // Everything leaves the way it would at shutdown: OnDisable then OnDestroy, so components unsubscribe
    // from process-wide events before their memory goes.
    for (auto& scene : scenes_) CloseScene(*scene);
    routines_.Clear();
    for (int i = 0; i < static_cast<int>(Phase::Count); ++i) hooks_[i].clear();
    // Services go last entry first, so one listed later goes before those listed ahead of it. The
    // type key is read through the pointer before the erase, which may end the service it points
    // to.
    while (!serviceOrder_.empty()) {
        services_.erase(std::type_index(typeid(*serviceOrder_.back())));
        serviceOrder_.pop_back();
    }
    // Cleared last, so handlers run by the steps above can still reach the world through Current.
    current_ = nullptr;
}

// Ends the program when there is no world, so callers need no null check; code that may run
// without a world uses CurrentOrNull.
World& World::Current() {
    if (!current_) {
        std::fprintf(stderr, "engine: no World exists (create one before using objects, time or scenes)\n");
        std::abort();
    }
    return *current_;
}

World* World::CurrentOrNull() { return current_; }

// ---------------------------------------------------------------------------------------------------
// Frames

void World::Frame(double unscaledSeconds) {
    // A callback that calls Frame would restart the phases in the middle of a pass and destroy
    // objects whose code is still running, so the nested call is refused.
    if (inFrame_) {
        Debug::LogError("World::Frame called from inside a frame; ignored");
        return;
    }
    inFrame_ = true;
    if (unscaledSeconds < 0) unscaledSeconds = 0;
    ++frameCount_;
    unscaledDeltaTime_ = unscaledSeconds;
    unscaledTime_ += unscaledSeconds;
    // The cap comes before the scale and touches game time alone. With a maximum of 0.1 and a
    // scale of 2, a frame of 0.5 s has an unscaled delta of 0.5 but a delta of 0.2.
    deltaTime_ = std::min(unscaledSeconds, maximumDeltaTime_) * timeScale_;
    time_ += deltaTime_;

    // The order is a contract with components: input is read before anything reacts to it, Start
    // comes before a component's first update, LateUpdate sees what Update, routines and tweens
    // moved, and rendering sees the result of all of them.
    RunHooks(Phase::Input);
    RunStarts();
    RunFixedSteps();
    RunList(0, &Component::Update);
    routines_.RunDue({frameCount_, time_, unscaledTime_});
    RunHooks(Phase::Tweens);
    RunList(1, &Component::LateUpdate);
    RunHooks(Phase::Render);
    // Destruction waits until rendering is over, so an object destroyed in Update is still there
    // for the rest of the frame. The scene change follows, and inFrame_ stays set, so a load asked
    // for by an EndOfFrame hook is queued for the next frame.
    ProcessDestruction();
    ProcessSceneLoad();
    RunHooks(Phase::EndOfFrame);
    inFrame_ = false;
}

void World::StepFrames(int count, double unscaledSeconds) {
    for (int i = 0; i < count; ++i) Frame(unscaledSeconds);
}

void World::Advance(double seconds, double frameSeconds) {
    // Written as a negated comparison so that NaN is refused along with zero and negative lengths;
    // with a zero length the loop below would not end.
    if (!(frameSeconds > 0)) {
        Debug::LogError("World::Advance needs a frame length above 0");
        return;
    }
    // Whole frames are run until the unscaled clock reaches the end, so the last may pass it: 0.1
    // s in frames of 0.04 s takes three and ends at 0.12. The epsilon stops a sum that rounding
    // left a hair short from costing one more frame.
    const double end = unscaledTime_ + seconds;
    while (unscaledTime_ + kTimeEpsilon < end) Frame(frameSeconds);
}

void World::AddPhaseHook(Phase phase, std::function<void()> hook, int order) {
    const int p = static_cast<int>(phase);
    auto& hooks = hooks_[p];
    // The upper bound puts a hook after those of equal order, so they run in the order they were
    // added: a new 0 among orders 0 and 10 lands at index 1.
    const auto at =
        std::upper_bound(hooks.begin(), hooks.end(), order, [](int o, const Hook& h) { return o < h.order; });
    // Taken before the insert, which invalidates the iterator; the running-hook test below needs
    // the position.
    const size_t index = static_cast<size_t>(at - hooks.begin());
    hooks.insert(at, Hook{order, std::move(hook)});
    // Inserted at or before the running hook: it moved one on, and must not run twice in this pass.
    if (p == runningPhase_ && index <= runningHook_) ++runningHook_;
}

// Position and phase are members rather than locals so that AddPhaseHook can correct them while a
// hook runs. The size is read anew each turn, so a hook added behind the running one still runs in
// this pass.
void World::RunHooks(Phase phase) {
    const int p = static_cast<int>(phase);
    auto& hooks = hooks_[p];
    const int outerPhase = runningPhase_;
    const size_t outerHook = runningHook_;
    runningPhase_ = p;
    for (runningHook_ = 0; runningHook_ < hooks.size(); ++runningHook_) {
        // A hook may add hooks, which can move the list under the one running.
        const std::function<void()> hook = hooks[runningHook_].run;
        // A throwing hook is logged and ends alone; the hooks after it and the rest of the frame
        // still run.
        try {
            hook();
        } catch (const std::exception& e) {
            Debug::LogError(std::string("engine phase hook failed: ") + e.what());
        } catch (...) {
            Debug::LogError("engine phase hook failed: unknown exception");
        }
    }
    // Puts back the position of an enclosing pass, in case this one was started from inside a
    // hook.
    runningPhase_ = outerPhase;
    runningHook_ = outerHook;
}

void World::SetFixedDeltaTime(double seconds) {
    // Below a tenth of a millisecond a frame would run thousands of physics steps.
    if (!(seconds >= kMinFixedDeltaTime)) return;
    // Counting restarts from the fixed time reached so far. Without that, 50 steps of 0.02 s (1.0
    // s) would be read as 0.5 s after a change to 0.01, and fixed time would jump back.
    fixedBase_ = fixedTime_;
    fixedSteps_ = 0;
    fixedDeltaTime_ = seconds;
}

void World::RunFixedSteps() {
    // Steps are counted, not summed, so 0.02 s steps do not drift against game time. The frame's delta is
    // capped, which bounds the number of steps per frame.
    while (fixedBase_ + static_cast<double>(fixedSteps_ + 1) * fixedDeltaTime_ <= time_ + kTimeEpsilon) {
        // Counted before the callbacks, so they see the time at this step's end. From 0 with steps
        // of 0.02 s, a game time of 0.05 runs the steps ending at 0.02 and 0.04; the one ending at
        // 0.06 waits for a later frame.
        ++fixedSteps_;
        fixedTime_ = fixedBase_ + static_cast<double>(fixedSteps_) * fixedDeltaTime_;
        // Stays set over both the FixedUpdate calls and the physics hooks, as both belong to the
        // step.
        inFixedStep_ = true;
        RunList(2, &Component::FixedUpdate);
        RunHooks(Phase::Physics);
        inFixedStep_ = false;
    }
}

void World::RunList(int which, void (Component::*method)()) {
    UpdateList& list = lists_[which];
    // While this is above zero, removals leave null holes and nobody compacts, so indexes keep
    // their meaning. It is a count, not a flag, so a nested pass over the same list does not allow
    // compaction too early.
    ++list.iterating;
    // Components added during the pass wait for the next frame.
    const size_t count = list.items.size();
    for (size_t i = 0; i < count; ++i) {
        // Read from the list on each turn: an earlier callback may have nulled this entry, or
        // added components and so moved the list's memory.
        Component* c = list.items[i];
        if (c) GuardCall(*c, kListNames[which], [&] { (c->*method)(); });
    }
    --list.iterating;
    if (list.holes && list.iterating == 0) CompactList(which);
}

// Closes the holes in place and keeps the order: A, null, B becomes A, B, and B's stored index
// goes from 2 to 1. That index must be rewritten here, because RemoveFromLists finds the entry by
// it. Must not run while the list is being iterated.
void World::CompactList(int which) {
    UpdateList& list = lists_[which];
    size_t out = 0;
    for (size_t i = 0; i < list.items.size(); ++i) {
        Component* c = list.items[i];
        if (!c) continue;
        c->listIndex_[which] = static_cast<int32_t>(out);
        list.items[out++] = c;
    }
    list.items.resize(out);
    list.holes = false;
}

void World::AddToLists(Component& c) {
    static constexpr uint32_t bits[3] = {kCallsUpdate, kCallsLateUpdate, kCallsFixedUpdate};
    for (int k = 0; k < 3; ++k) {
        // A component enters just the lists whose callbacks its type declares. An index of 0 or
        // more means it is listed already, so a repeated call cannot add it twice and have it
        // updated twice a frame.
        if (!(c.type_->callbacks & bits[k]) || c.listIndex_[k] >= 0) continue;
        c.listIndex_[k] = static_cast<int32_t>(lists_[k].items.size());
        lists_[k].items.push_back(&c);
    }
}

void World::RemoveFromLists(Component& c) {
    for (int k = 0; k < 3; ++k) {
        if (c.listIndex_[k] < 0) continue;
        // The entry is nulled rather than erased, since erasing would shift the entries a running
        // pass has yet to reach. Outside a pass the list is compacted at once; during one, RunList
        // does it at the end.
        lists_[k].items[static_cast<size_t>(c.listIndex_[k])] = nullptr;
        lists_[k].holes = true;
        c.listIndex_[k] = -1;
        if (lists_[k].iterating == 0) CompactList(k);
    }
}

void World::RunStarts() {
    // Starts asked for while these run wait for the next frame; the two lists trade their memory.
    std::vector<Component*> batch;
    // First the spare memory of the last batch, then the waiting entries: afterwards
    // pendingStarts_ is empty but has room, and Starts asked for from here on gather there.
    batch.swap(startBatch_);
    batch.swap(pendingStarts_);
    for (Component* c : batch) {
        // Destruction nulls the entries of components that were still waiting. During the batch
        // itself Destroy merely queues, so the pointers here hold until the end of the frame.
        if (!c) continue;
        c->pendingStart_ = false;
        // A component disabled before its turn loses its place; as pendingStart_ is now clear,
        // EnableComponent queues it again when it comes back.
        if (!c->live_ || c->started_) continue;
        // Set before the call: if Start switches the component off and on again, EnableComponent
        // then lists it instead of queueing a second Start.
        c->started_ = true;
        GuardCall(*c, "Start", [&] { c->Start(); });
        // Start may have disabled its own component, which must then stay off the lists.
        if (c->live_) AddToLists(*c);
    }
    batch.clear();
    // The larger of the two blocks is kept for the next frame.
    if (batch.capacity() > startBatch_.capacity()) startBatch_.swap(batch);
}

// ---------------------------------------------------------------------------------------------------
// Objects and their lifecycle

void World::Register(Object& object) {
    uint32_t index;
    if (!freeSlots_.empty()) {
        // The slot freed last is reused first. Its new generation sets the newcomer apart from
        // handles to the previous occupant.
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        index = static_cast<uint32_t>(slots_.size());
        slots_.push_back({});
        owned_.emplace_back();
    }
    // Generation 0 is left out: when the 32-bit counter wraps round to 0, the next value, 1, is
    // taken instead.
    uint32_t gen = g_nextGeneration++;
    if (gen == 0) gen = g_nextGeneration++;
    slots_[index] = {&object, gen};
    object.slot_ = index;
    object.gen_ = gen;
    ++liveObjects_;
}

void World::Unregister(Object& object) {
    // A slot of 0 means unregistered already, so a second call cannot put the same slot on the
    // free list twice.
    if (object.slot_ == 0) return;
    slots_[object.slot_].object = nullptr;
    freeSlots_.push_back(object.slot_);
    object.slot_ = 0;
    --liveObjects_;
}

GameObject* World::CreateGameObject(std::string name, Transform* parent, bool isTemplate,
                                    size_t componentCapacity) {
    std::unique_ptr<GameObject> owned(new GameObject());
    GameObject* go = owned.get();
    go->name_ = std::move(name);
    // Anything created under a template is part of that template, whatever the caller passed.
    go->isTemplate_ = isTemplate || (parent && parent->gameObject()->isTemplate_);
    Register(*go);
    // The world owns game objects through owned_, and each game object owns its components, so a
    // component's slot has no owner entry.
    owned_[go->slot_] = std::move(owned);

    // The transform is put together by hand instead of through AttachComponent: marked awoken, it
    // gets no Awake. It goes in as the first component, which CloneTree relies on when it starts
    // copying from index 1.
    auto transform = std::make_unique<Transform>();
    Transform* t = transform.get();
    t->gameObject_ = go;
    t->transform_ = t;
    t->type_ = &ComponentTypeOf<Transform>();
    t->awoken_ = true;
    Register(*t);
    go->transform_ = t;
    go->components_.reserve(std::max<size_t>(componentCapacity, 1));
    go->components_.push_back(std::move(transform));

    // A child goes into its parent's scene and list of children; an object without a parent goes
    // into its scene's roots. It must be in exactly one of these, as Reparent and DestroyNow look
    // for it in one place.
    if (parent) {
        go->scene_ = parent->gameObject()->scene_;
        t->parent_ = parent;
        parent->children_.push_back(t);
        parent->NoteChange();
    } else {
        go->scene_ = sceneForNewObjects();
        go->scene_->roots.push_back(t);
    }
    return go;
}

void World::AttachComponent(GameObject& object, std::unique_ptr<Component> component,
                            const ComponentType& type) {
    // The component lives on the heap, so this reference stays good after the pointer is moved
    // into the list and when Awake adds more components.
    Component& c = *component;
    c.gameObject_ = &object;
    c.transform_ = object.transform_;
    c.type_ = &type;
    if (object.transform_) object.transform_->NoteChange();
    Register(c);
    object.components_.push_back(std::move(component));
    // On an inactive object, or during a deferral, nothing is called here; a later Activate gives
    // the component its Awake and OnEnable.
    if (deferLifecycle_ == 0 && object.activeInHierarchy()) {
        // Marked before the call, so an activation set off from inside Awake does not wake the
        // component again.
        c.awoken_ = true;
        GuardCall(c, "Awake", [&] { c.Awake(); });
        // Everything is tested again because Awake may have disabled, enabled or destroyed the
        // component or switched its object off.
        if (c.enabled_ && !c.live_ && !c.isDestroyPending() && object.activeInHierarchy()) EnableComponent(c);
    }
}

// Each component gets its Awake and then at once its OnEnable, before the next component is
// touched; the children follow after all of them. Components already awake and live are passed
// over, so a repeated call does no harm to them.
void World::Activate(GameObject& object) {
    ++walking_;
    // Goes by index and rereads the size, since a callback may add components and so move the
    // list.
    for (size_t i = 0; i < object.components_.size(); ++i) {
        Component& c = *object.components_[i];
        if (c.isDestroyPending()) continue;
        // A callback above may have switched the object off, and the remaining components must
        // then not be enabled.
        if (!object.activeInHierarchy()) break;
        if (!c.awoken_) {
            c.awoken_ = true;
            GuardCall(c, "Awake", [&] { c.Awake(); });
        }
        if (c.enabled_ && !c.live_ && object.activeInHierarchy()) EnableComponent(c);
    }
    // Callbacks may move children out (Reparent then sets them right) or in; walk the children as they were.
    const size_t begin = PushChildren(*object.transform_);
    // Fixed here, because nested walks push their own children above this range and drop them
    // again before they return.
    const size_t end = walkStack_.size();
    for (size_t i = begin; i < end; ++i) {
        Transform* t = walkStack_[i].get();
        // Skips a child that has died or was moved elsewhere by a callback, and the rest of them
        // once the object itself has gone inactive.
        if (!t || t->parent_ != object.transform_ || !object.activeInHierarchy()) continue;
        if (t->gameObject()->activeSelf_) Activate(*t->gameObject());
    }
    PopChildren(begin);
    --walking_;
}

void World::Deactivate(GameObject& object) {
    ++walking_;
    for (size_t i = 0; i < object.components_.size(); ++i) {
        Component& c = *object.components_[i];
        if (c.live_) DisableComponent(c);
        // Done for disabled components too: StartRoutine asks only for an active object, so a
        // component that is not live may still own routines.
        routines_.StopAllOf(c);
    }
    // Children switched off by a callback above are still live: their switch-off saw an inactive parent and
    // did nothing, so every child is walked, whatever its own flag.
    const size_t begin = PushChildren(*object.transform_);
    const size_t end = walkStack_.size();
    for (size_t i = begin; i < end; ++i) {
        Transform* t = walkStack_[i].get();
        if (t && t->parent_ == object.transform_) Deactivate(*t->gameObject());
    }
    PopChildren(begin);
    --walking_;
}

// All levels of a walk share one stack, which saves a copy per object. If a parent pushes 3
// children its range is 0 to 3; a child with 2 of its own uses 3 to 5 and then cuts the stack back
// to 3.
size_t World::PushChildren(const Transform& t) {
    const size_t begin = walkStack_.size();
    walkStack_.insert(walkStack_.end(), t.children_.begin(), t.children_.end());
    return begin;
}

void World::EnableComponent(Component& c) {
    c.live_ = true;
    GuardCall(c, "OnEnable", [&] { c.OnEnable(); });
    // OnEnable may have switched the component off again; DisableComponent has then already run,
    // and listing it now would update a disabled component.
    if (!c.live_) return;
    // One that has had its Start goes straight back to the lists. Others wait for RunStarts, and
    // the flag keeps repeated switching from queueing them twice.
    if (c.started_) {
        AddToLists(c);
    } else if (!c.pendingStart_) {
        c.pendingStart_ = true;
        pendingStarts_.push_back(&c);
    }
}

void World::DisableComponent(Component& c) {
    // Off the lists before the handler runs, so OnDisable sees the final state and may enable the
    // component again. A waiting Start stays queued, and RunStarts drops it if the component is
    // still off by then.
    c.live_ = false;
    RemoveFromLists(c);
    GuardCall(c, "OnDisable", [&] { c.OnDisable(); });
}

void World::SetObjectActive(GameObject& object, bool active) {
    if (object.activeSelf_ == active) return;
    // What counts is the state including the parents: under an inactive parent both readings are
    // false, so the flag is stored and no callback runs.
    const bool was = object.activeInHierarchy();
    object.activeSelf_ = active;
    object.transform_->NoteChange();
    if (Transform* parent = object.transform_->parent_) parent->NoteChange();
    const bool now = object.activeInHierarchy();
    if (was == now || deferLifecycle_ > 0) return;
    if (now)
        Activate(object);
    else
        Deactivate(object);
}

void World::SetComponentEnabled(Component& c, bool enabled) {
    // Transforms cannot be disabled, and setting the value a component already has is no change.
    if (&c == c.gameObject_->transform_ || c.enabled_ == enabled) return;
    c.enabled_ = enabled;
    c.gameObject_->transform_->NoteChange();
    // Before Awake, or on an inactive object, storing the flag is enough, as Activate reads it
    // later.
    if (deferLifecycle_ > 0 || !c.awoken_ || !c.gameObject_->activeInHierarchy()) return;
    if (enabled && !c.live_)
        EnableComponent(c);
    else if (!enabled && c.live_)
        DisableComponent(c);
}

// Sets the scene of the whole subtree but leaves the lists of roots alone; moving the root between
// them is the caller's part.
void World::MoveToScene(Transform& root, SceneData* scene) {
    root.gameObject()->scene_ = scene;
    for (Transform* child : root.children_) MoveToScene(*child, scene);
}

void World::Reparent(Transform& child, Transform* parent, bool worldPositionStays) {
    GameObject& go = *child.gameObject();
    // The world pose has to be read while the old parent is still linked, as it cannot be worked
    // out from the local values afterwards.
    const glm::vec3 position = child.position();
    const glm::quat rotation = child.rotation();
    const glm::vec3 scale = child.lossyScale();
    const bool was = go.activeInHierarchy();

    auto& oldSiblings = child.parent_ ? child.parent_->children_ : go.scene_->roots;
    oldSiblings.erase(std::remove(oldSiblings.begin(), oldSiblings.end(), &child), oldSiblings.end());
    if (child.parent_) child.parent_->NoteChange();
    if (parent) parent->NoteChange();
    if (parent) {
        child.parent_ = parent;
        parent->children_.push_back(&child);
        MoveToScene(child, parent->gameObject()->scene_);
    } else {
        child.parent_ = nullptr;
        // Without a new parent the object becomes a root of the scene it is already in.
        go.scene_->roots.push_back(&child);
    }
    if (worldPositionStays) {
        child.SetPosition(position);
        child.SetRotation(rotation);
        // Worked out per axis: a world scale of 2 under a parent scale of 4 gives a local 0.5.
        // Where the parent's scale is 0 nothing can be divided, and the world scale is taken as it
        // is.
        const glm::vec3 parentScale = parent ? parent->lossyScale() : glm::vec3(1.0f);
        for (int i = 0; i < 3; ++i)
            child.localScale_[i] = parentScale[i] != 0 ? scale[i] / parentScale[i] : scale[i];
    }
    // The new parent (and a scale written above) is a new pose: marked before any OnEnable below reads it.
    child.Touch();
    child.parentMark_ = child.poseMark_;
    const bool now = go.activeInHierarchy();
    // Inside an activation walk an object the walk has not reached yet reads as switched already; moved
    // out of the walk, it is set right here (both calls leave what is already right alone).
    if ((was != now || walking_ > 0) && deferLifecycle_ == 0) {
        if (now)
            Activate(go);
        else
            Deactivate(go);
    }
}

void World::DontDestroyOnLoad(GameObject* object) {
    Transform* root = object->transform_->root();
    if (root != object->transform_)
        Debug::LogWarning("DontDestroyOnLoad only works for root objects; applied to '" +
                          root->gameObject()->name() + "'");
    SceneData* from = root->gameObject()->scene_;
    // Already there; going on would only move it to the end of the list.
    if (from == persistent_) return;
    from->roots.erase(std::remove(from->roots.begin(), from->roots.end(), root), from->roots.end());
    persistent_->roots.push_back(root);
    MoveToScene(*root, persistent_);
}

std::vector<Transform*>& World::RootsOf(const GameObject& object) { return object.scene_->roots; }

GameObject* World::CloneTree(const GameObject& root, Transform* parent, CopyMap& map,
                             std::vector<Component*>& clones) {
    // The originals are listed before anything is made: the copy may be going into the original's own tree.
    struct Node {
        const GameObject* original;
        // The tree is listed parents first, so a node's parent has its copy by the time the node
        // is reached. It is an index because the vector may move as it grows.
        size_t parent; // index in `nodes`, or SIZE_MAX for the root
    };
    std::vector<Node> nodes;
    nodes.reserve(16);
    size_t components = 0;
    auto collect = [&](auto& self, const GameObject& go, size_t up) -> void {
        nodes.push_back({&go, up});
        // This count includes the transforms, so nodes plus components is enough for every entry
        // of the map; components left out below make it a little too large.
        components += go.components_.size();
        const size_t me = nodes.size() - 1;
        for (Transform* child : go.transform_->children_) self(self, *child->gameObject(), me);
    };
    collect(collect, root, SIZE_MAX);
    // Every original and its copy (objects, transforms, components) are known up front: one block each.
    map.reserve(nodes.size() + components);
    clones.reserve(components);

    std::vector<GameObject*> copies;
    copies.reserve(nodes.size());
    for (const Node& node : nodes) {
        const GameObject& original = *node.original;
        GameObject* copy = CreateGameObject(
            original.name_, node.parent == SIZE_MAX ? parent : copies[node.parent]->transform_, false,
            original.components_.size());
        copies.push_back(copy);
        copy->tag_ = original.tag_;
        // Written straight to the field: SetObjectActive would compare states and mark changes,
        // while here the caller's deferral holds all callbacks back anyway.
        copy->activeSelf_ = original.activeSelf_;
        Transform* t = copy->transform_;
        t->localPosition_ = original.transform_->localPosition_;
        t->localRotation_ = original.transform_->localRotation_;
        t->localScale_ = original.transform_->localScale_;
        t->children_.reserve(original.transform_->children_.size());
        t->Touch();
        map.emplace_back(KeyOf(original), copy);
        map.emplace_back(KeyOf(*original.transform_), t);
        // Starts at 1 because the transform came with CreateGameObject and had its values copied
        // above.
        for (size_t i = 1; i < original.components_.size(); ++i) {
            const Component& source = *original.components_[i];
            if (source.isDestroyPending()) continue;
            if (!source.type_->clone) {
                Debug::LogError("Instantiate: component " + source.type_->name + " on '" + original.name_ +
                                "' cannot be copied");
                continue;
            }
            Component* c = source.type_->clone(source);
            // With the lifecycle deferred this registers the copy and hands it to its object
            // without waking it.
            AttachComponent(*copy, std::unique_ptr<Component>(c), *source.type_);
            map.emplace_back(KeyOf(source), c);
            clones.push_back(c);
        }
    }
    // Sorted by key for the binary search in Instantiate.
    std::sort(map.begin(), map.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return copies.front();
}

GameObject* World::Instantiate(const GameObject& original, Transform* parent, const glm::vec3* position,
                               const glm::quat* rotation) {
    // Holds back Awake and OnEnable until the copy is complete, its references point inside it and
    // its pose is set.
    ++deferLifecycle_;
    CopyMap map;
    std::vector<Component*> clones;
    GameObject* root = CloneTree(original, parent, map, clones);

    class Remap : public RefVisitor {
    public:
        explicit Remap(const CopyMap& m) : map_(m) {}
        void Visit(const char*, RefBase& ref, bool) override {
            if (ref.index == 0) return;
            const uint64_t key = KeyOf(ref);
            auto it = std::lower_bound(map_.begin(), map_.end(), key,
                                       [](const auto& entry, uint64_t k) { return entry.first < k; });
            // Not part of the copied tree, so the reference keeps its target. A copied gun that
            // refers to its own barrel gets the new barrel, but one that refers to a player
            // outside the tree still refers to the same player.
            if (it == map_.end() || it->first != key) return;
            ref.index = it->second->slotIndex();
            ref.gen = it->second->generation();
        }

    private:
        const CopyMap& map_;
    } remap(map);
    for (Component* c : clones) c->VisitRefs(remap);

    if (position) root->transform_->SetPosition(*position);
    if (rotation) root->transform_->SetRotation(*rotation);
    --deferLifecycle_;
    // Inside an outer deferral, such as a scene being built, the copy stays asleep and is
    // activated with the rest.
    if (deferLifecycle_ == 0 && root->activeInHierarchy()) Activate(*root);
    return root;
}

// Marks and queues, but calls no handler and frees nothing itself; ProcessDestruction does that.
// Null and objects already unregistered are ignored.
void World::Destroy(Object* object, double delaySeconds) {
    if (!object || object->slot_ == 0) return;
    if (auto* t = dynamic_cast<Transform*>(object)) {
        (void)t;
        Debug::LogError("Destroying a Transform is not allowed; destroy its game object instead");
        return;
    }
    // The wait is in game time, so it stretches with the time scale. A handle is kept rather than
    // a pointer, as the object may be gone before it is due.
    if (delaySeconds > kTimeEpsilon) {
        RefBase ref;
        ref.index = object->slot_;
        ref.gen = object->gen_;
        timedDestroys_.push_back({ref, time_ + delaySeconds});
        return;
    }
    // The mark makes a second request harmless, and Activate, AttachComponent and ForEachInTree
    // read it to leave the dying object out.
    if (object->destroyPending_) return;
    object->destroyPending_ = true;
    RefBase ref;
    ref.index = object->slot_;
    ref.gen = object->gen_;
    destroyQueue_.push_back(ref);
}

void World::ProcessDestruction() {
    for (size_t i = 0; i < timedDestroys_.size();) {
        if (time_ + kTimeEpsilon >= timedDestroys_[i].due) {
            Object* o = timedDestroys_[i].ref.Resolve();
            // The index stays where it is after an erase, as the next entry has moved into its
            // place.
            timedDestroys_.erase(timedDestroys_.begin() + static_cast<std::ptrdiff_t>(i));
            if (o && !o->destroyPending_) {
                o->destroyPending_ = true;
                RefBase ref;
                ref.index = o->slot_;
                ref.gen = o->gen_;
                destroyQueue_.push_back(ref);
            }
        } else {
            ++i;
        }
    }
    // Repeats until nothing is queued: what an OnDestroy handler destroys goes in a further round
    // of the same call, not a frame later.
    while (!destroyQueue_.empty()) {
        // The batch takes the memory kept from the last one, so a frame's destruction allocates nothing.
        std::vector<RefBase> batch = std::move(spareDestroyBatch_);
        batch.clear();
        batch.swap(destroyQueue_);
        for (const RefBase& ref : batch) {
            // Resolved only now, since an object earlier in the batch may have taken this one with
            // it, as a parent does its child.
            Object* o = ref.Resolve();
            if (!o) continue;
            if (auto* go = dynamic_cast<GameObject*>(o))
                DestroyNow(*go);
            else
                DestroyComponentNow(*static_cast<Component*>(o));
        }
        batch.clear();
        // A moved-from or smaller spare is replaced, so the largest block seen goes on being
        // reused.
        if (batch.capacity() > spareDestroyBatch_.capacity()) spareDestroyBatch_.swap(batch);
    }
}

void World::DestroyNow(GameObject& object) {
    // A dying object goes inactive first, so nothing its handlers do (moving it, adding components,
    // starting routines) can switch it on again on its way out; a child they move out of it lives on.
    const bool active = object.activeInHierarchy();
    // Cleared after the state was read, because Deactivate is needed just for an object that was
    // active until now.
    object.activeSelf_ = false;
    if (active) Deactivate(object);
    // Drained rather than copied: a child's handlers may move a sibling under it, which then goes with it.
    Transform& t = *object.transform_;
    while (!t.children_.empty()) DestroyNow(*t.children_.front()->gameObject());

    for (size_t i = 0; i < object.components_.size(); ++i) {
        Component& c = *object.components_[i];
        // A component that was never woken gets no OnDestroy, and neither does the transform. The
        // children are already gone at this point.
        if (c.awoken_ && &c != object.transform_) GuardCall(c, "OnDestroy", [&] { c.OnDestroy(); });
        // Repeated after Deactivate because OnDestroy may have started something; anything left
        // would call into freed memory later.
        routines_.StopAllOf(c);
        routines_.CancelInvokes(c, {});
        RemoveFromLists(c);
        if (c.pendingStart_)
            std::replace(pendingStarts_.begin(), pendingStarts_.end(), &c, static_cast<Component*>(nullptr));
    }
    // Looked up after the handlers, which may have moved the object to another parent or scene.
    auto& siblings = t.parent_ ? t.parent_->children_ : object.scene_->roots;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), &t), siblings.end());
    if (t.parent_) t.parent_->NoteChange();
    // Children created by OnDestroy handlers have nowhere to live: they go too.
    while (!t.children_.empty()) DestroyNow(*t.children_.front()->gameObject());

    for (auto& owned : object.components_) Unregister(*owned);
    // Saved first, as Unregister sets the slot to 0. The last line then frees the object together
    // with its components, after their handles have been cleared from the table.
    const uint32_t slot = object.slot_;
    Unregister(object);
    owned_[slot].reset();
}

void World::DestroyComponentNow(Component& c) {
    GameObject& object = *c.gameObject_;
    // A live component gets OnDisable before OnDestroy, the same order as when its whole object
    // goes.
    if (c.live_) DisableComponent(c);
    if (c.awoken_) GuardCall(c, "OnDestroy", [&] { c.OnDestroy(); });
    routines_.StopAllOf(c);
    routines_.CancelInvokes(c, {});
    RemoveFromLists(c);
    if (c.pendingStart_)
        std::replace(pendingStarts_.begin(), pendingStarts_.end(), &c, static_cast<Component*>(nullptr));
    Unregister(c);
    // The transform keeps a direct pointer to this component, which has to go before the component
    // does.
    if (object.transform_ && object.transform_->rectTransform_ == &c)
        object.transform_->rectTransform_ = nullptr;
    if (object.transform_) object.transform_->NoteChange();
    // The erase frees the component, so nothing may use the reference after it.
    auto& list = object.components_;
    list.erase(std::remove_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &c; }),
               list.end());
}

void World::ForEachInTree(Transform& root, const std::function<void(GameObject&)>& fn,
                          bool includeInactive) const {
    GameObject& go = *root.gameObject();
    // Returns before the children, so the whole tree below a template or a dying object is left
    // out.
    if (go.isTemplate_ || go.destroyPending_) return;
    // The object's own flag is enough, since an inactive parent has already ended the walk above
    // it.
    if (!includeInactive && !go.activeSelf_) return;
    fn(go);
    // The size is reread, so children that the callback adds to this object are visited as well.
    for (size_t i = 0; i < root.children_.size(); ++i) ForEachInTree(*root.children_[i], fn, includeInactive);
}

void World::ForEachObject(const std::function<void(GameObject&)>& fn, bool includeInactive) const {
    // By index over the live list, as far as it reached at the start: it is walked every frame by the
    // renderer, and a copy would cost an allocation each time. Objects are destroyed at the end of the
    // frame, so a callback cannot take a root away; roots it makes are not visited.
    auto visit = [&](const SceneData& scene) {
        const size_t count = scene.roots.size();
        for (size_t i = 0; i < count && i < scene.roots.size(); ++i)
            ForEachInTree(*scene.roots[i], fn, includeInactive);
    };
    // The active scene comes first, whatever its place in the list, and is then skipped in the
    // loop.
    if (active_) visit(*active_);
    for (const auto& scene : scenes_)
        if (scene.get() != active_) visit(*scene);
}

std::string World::PathOf(const GameObject& object) const {
    // Built from the object upwards by putting each parent in front: a Button in a Panel in a
    // Canvas gives Canvas/Panel/Button.
    std::string path = object.name_;
    for (Transform* t = object.transform_->parent_; t; t = t->parent_)
        path = t->gameObject()->name_ + "/" + path;
    return path;
}

// Walks every scene by its raw lists, so inactive objects and templates are checked too. It gives
// one line per required reference that does not resolve, such as "Gun/Barrel: Shooter.muzzle is
// not set".
std::vector<std::string> World::CheckReferences() const {
    std::vector<std::string> missing;
    class Check : public RefVisitor {
    public:
        std::vector<std::string>* out;
        std::string prefix;
        void Visit(const char* field, RefBase& ref, bool required) override {
            if (required && !ref.Resolve()) out->push_back(prefix + field + " is not set");
        }
    } check;
    check.out = &missing;
    auto visitScene = [&](const SceneData& scene) {
        std::function<void(Transform&)> walk = [&](Transform& t) {
            GameObject& go = *t.gameObject();
            for (auto& c : go.components_) {
                check.prefix = PathOf(go) + ": " + c->type_->name + ".";
                c->VisitRefs(check);
            }
            for (Transform* child : t.children_) walk(*child);
        };
        for (Transform* root : scene.roots) walk(*root);
    };
    for (const auto& scene : scenes_) visitScene(*scene);
    return missing;
}

// ---------------------------------------------------------------------------------------------------
// Scenes

void World::RegisterScene(std::string name, int buildIndex, std::function<void()> builder) {
    // Name and index must each be unique, as a scene can be asked for by either; the first
    // registration stays.
    for (auto& s : registry_)
        if (s.name == name || s.buildIndex == buildIndex) {
            Debug::LogError("Scene '" + name + "' or build index " + std::to_string(buildIndex) +
                            " is registered twice; the later one is ignored");
            return;
        }
    registry_.push_back({std::move(name), buildIndex, std::move(builder)});
}

// Returns null without a message; SceneToLoad wraps it for callers that want a failed load logged.
const World::RegisteredScene* World::FindRegistered(std::string_view name) const {
    for (auto& s : registry_)
        if (s.name == name) return &s;
    return nullptr;
}

const World::RegisteredScene* World::FindRegistered(int buildIndex) const {
    for (auto& s : registry_)
        if (s.buildIndex == buildIndex) return &s;
    return nullptr;
}

const World::RegisteredScene* World::SceneToLoad(std::string_view name) const {
    const RegisteredScene* s = FindRegistered(name);
    if (!s)
        Debug::LogError("Scene '" + std::string(name) +
                        "' couldn't be loaded because it has not been added to the build");
    return s;
}

const World::RegisteredScene* World::SceneToLoad(int buildIndex) const {
    const RegisteredScene* s = FindRegistered(buildIndex);
    if (!s)
        Debug::LogError("Scene with build index " + std::to_string(buildIndex) +
                        " couldn't be loaded because it has not been added to the build");
    return s;
}

bool World::Request(const RegisteredScene* scene) {
    if (!scene) return false;
    // There is one place for a request, so the last one made before the end of the frame wins.
    pendingLoad_ = scene;
    return true;
}

std::shared_ptr<AsyncOperation> World::RequestAsync(const RegisteredScene* scene) {
    if (!scene) return nullptr;
    auto op = std::make_shared<AsyncOperation>();
    // The frame is noted so that the switch cannot come in the same frame as the request.
    asyncLoads_.push_back({scene, op, frameCount_});
    return op;
}

bool World::LoadNow(const RegisteredScene* scene) {
    if (!scene) return false;
    // In a frame the caller may be a component of the scene about to go, so the change is queued
    // and true means accepted, not yet loaded.
    if (inFrame_) return Request(scene);
    ReplaceScene(*scene);
    return true;
}

bool World::RequestLoad(std::string_view name) { return Request(SceneToLoad(name)); }
bool World::RequestLoad(int buildIndex) { return Request(SceneToLoad(buildIndex)); }
std::shared_ptr<AsyncOperation> World::RequestLoadAsync(std::string_view name) {
    return RequestAsync(SceneToLoad(name));
}
std::shared_ptr<AsyncOperation> World::RequestLoadAsync(int buildIndex) {
    return RequestAsync(SceneToLoad(buildIndex));
}
bool World::LoadSceneNow(std::string_view name) { return LoadNow(SceneToLoad(name)); }
bool World::LoadSceneNow(int buildIndex) { return LoadNow(SceneToLoad(buildIndex)); }

void World::ProcessSceneLoad() {
    // A plain request goes ahead of the asynchronous ones. It is cleared before the change, so a
    // load asked for while the new scene wakes is kept for a later frame.
    if (pendingLoad_) {
        const RegisteredScene* s = pendingLoad_;
        pendingLoad_ = nullptr;
        ReplaceScene(*s);
        return;
    }
    // Scenes are built by code on this thread, so "loading" is immediate: progress reaches 0.9 at the end of
    // the frame that asked, and the switch happens at the end of a later frame whose activation is allowed.
    for (size_t i = 0; i < asyncLoads_.size(); ++i) {
        AsyncLoad& load = asyncLoads_[i];
        // For a request made during frame 10, progress turns 0.9 at the end of frame 10, and the
        // switch can come at the end of frame 11 at the earliest.
        if (load.op->progress_ < 0.9f) {
            load.op->progress_ = 0.9f;
            continue;
        }
        // Only the first in the queue may switch, so loads finish in the order asked; one that is
        // held back holds those behind it, though their progress still reaches 0.9.
        if (i == 0 && load.op->allow_ && frameCount_ > load.frame) {
            // Copied out, because the erase and the clean-up in ReplaceScene both change the queue
            // the reference points into.
            AsyncLoad done = load;
            asyncLoads_.erase(asyncLoads_.begin());
            ReplaceScene(*done.scene);
            done.op->progress_ = 1.0f;
            done.op->done_ = true;
            return;
        }
    }
}

bool World::CloseScene(SceneData& scene) {
    // Objects that OnDisable and OnDestroy handlers make while the scene closes belong to it and close
    // with it, in further rounds; a handler that spawns on every round cannot hold the close up for ever.
    for (int round = 0; round < 8 && !scene.roots.empty(); ++round) {
        // A snapshot of handles: destroying a root changes the list, and its handlers may destroy
        // or move other roots.
        for (const Ref<Transform>& ref :
             std::vector<Ref<Transform>>(scene.roots.begin(), scene.roots.end())) {
            Transform* root = ref.get();
            // A root that a handler gave a parent or moved to another scene no longer belongs here
            // and is spared.
            if (root && !root->parent_ && root->gameObject()->scene_ == &scene)
                DestroyNow(*root->gameObject());
        }
    }
    // False when objects are still left after the eighth round; the caller then has to find a
    // place for them.
    return scene.roots.empty();
}

void World::ActivateScene(SceneData& scene) {
    // Again a snapshot, since Awake and OnEnable may add, move or reparent roots. Roots made
    // meanwhile are not in it; AttachComponent wakes their components itself.
    for (const Ref<Transform>& ref : std::vector<Ref<Transform>>(scene.roots.begin(), scene.roots.end())) {
        Transform* root = ref.get();
        if (!root) continue;
        GameObject& go = *root->gameObject();
        if (!go.isTemplate_ && go.activeSelf_) Activate(go);
    }
}

// The old scene stays active_ while it closes. The order after that matters: new scene in place,
// build without callbacks, check references, then activate.
void World::ReplaceScene(const RegisteredScene& registered) {
    SceneData* old = active_;
    std::vector<Transform*> stragglers;
    if (!CloseScene(*old)) {
        Debug::LogError("Objects kept being created while scene '" + old->name +
                        "' closed; the last of them move to scene '" + registered.name + "'");
        // Copied before the old scene and its list are erased just below.
        stragglers = old->roots;
    }
    scenes_.erase(
        std::remove_if(scenes_.begin(), scenes_.end(), [&](const auto& s) { return s.get() == old; }),
        scenes_.end());

    auto scene = std::make_unique<SceneData>();
    scene->handle = nextSceneHandle_++;
    scene->name = registered.name;
    scene->buildIndex = registered.buildIndex;
    active_ = scene.get();
    scenes_.push_back(std::move(scene));
    // Asynchronous loads still held belonged to the scene that just went and nobody is left to release
    // them; left queued they would block every later asynchronous load. Their operations never finish.
    asyncLoads_.erase(std::remove_if(asyncLoads_.begin(), asyncLoads_.end(),
                                     [](const AsyncLoad& load) { return !load.op->allow_; }),
                      asyncLoads_.end());
    for (Transform* root : stragglers) {
        active_->roots.push_back(root);
        MoveToScene(*root, active_);
    }

    building_ = active_;
    // The builder's components stay asleep until the whole scene stands, so an Awake can find
    // objects that are built later than its own.
    ++deferLifecycle_;
    // If the builder throws, what it made up to then stays and is activated like a complete scene.
    try {
        registered.builder();
    } catch (const std::exception& e) {
        Debug::LogError("Building scene '" + registered.name + "' failed: " + e.what());
    } catch (...) {
        Debug::LogError("Building scene '" + registered.name + "' failed: unknown exception");
    }
    // Must drop before ActivateScene, or components added by an Awake would be deferred with
    // nobody left to wake them.
    --deferLifecycle_;
    building_ = nullptr;

    for (const std::string& line : CheckReferences())
        Debug::LogError("Scene '" + registered.name + "': " + line);
    ActivateScene(*active_);
    // The load ends its frame: what the new scene's Awake and OnEnable destroyed (a duplicate singleton)
    // goes now, before the scene's first frame could start or update it.
    ProcessDestruction();
}

Scene World::activeScene() const { return Scene{active_->handle, active_->name, active_->buildIndex}; }

// ---------------------------------------------------------------------------------------------------
// Routines and delayed calls

Coroutine World::StartRoutine(Component& owner, Routine routine) {
    // Asks for an active object but not for an enabled component. On failure the caller gets an
    // empty Coroutine.
    if (!owner.gameObject_ || !owner.gameObject_->activeInHierarchy()) {
        Debug::LogError("Coroutine couldn't be started because the game object '" +
                        (owner.gameObject_ ? owner.gameObject_->name() : std::string("?")) + "' is inactive");
        return {};
    }
    return routines_.Start(owner, std::move(routine));
}

void World::ScheduleInvoke(Component& target, std::string_view method, double delay, double repeat) {
    // The delay becomes a due moment in game time, so it follows the time scale and the frame cap.
    routines_.ScheduleInvoke(target, method, time_ + delay, repeat, frameCount_);
}

// ---------------------------------------------------------------------------------------------------
// Application

std::vector<Ref<Component>> World::LiveComponents() const {
    // Handles, because the callbacks these are gathered for may destroy components further down
    // the list.
    std::vector<Ref<Component>> live;
    ForEachObject(
        [&](GameObject& go) {
            for (auto& c : go.components_)
                if (c->live_) live.emplace_back(c.get());
        },
        false);
    return live;
}

void World::NotifyQuit() {
    if (quitNotified_) return;
    // Set before the calls, so a handler that asks to quit again does not start a second round.
    quitNotified_ = true;
    for (auto& ref : LiveComponents())
        if (Component* c = ref.get()) GuardCall(*c, "OnApplicationQuit", [&] { c->OnApplicationQuit(); });
}

// Unlike quitting, this has no memory of the last state: each call reaches every component live at
// that moment.
void World::NotifyPause(bool paused) {
    for (auto& ref : LiveComponents())
        if (Component* c = ref.get())
            GuardCall(*c, "OnApplicationPause", [&] { c->OnApplicationPause(paused); });
}

// The same seed repeats both sequences. The two generators have separate states, so draws from
// guidRandom_ do not shift what random_ gives next.
void World::Seed(uint32_t seed) {
    random_.seed(seed);
    guidRandom_.seed(0x9e3779b97f4a7c15ull ^ seed);
}

} // namespace engine
