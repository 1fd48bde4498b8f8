/*
 * Keeps the tweens of one world in a vector sorted by id and moves them towards their end values
 * once per tween phase. Add makes a record, Advance steps the live ones, and Step reads the start
 * value once the delay has passed, writes eased values and hands over to Complete at the end.
 * Getters, setters and completions run in the middle of this and may add or kill tweens, so
 * records are addressed by index and looked at again after such calls. End only marks a record
 * dead; erasing waits for Compact at the end of Advance, which keeps indices valid until then.
 */
#include "engine/tween/TweenSystem.h"

#include <algorithm>
#include <random>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Guard.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"

namespace engine {

namespace {

glm::vec4 FromQuat(glm::quat q) { return {q.x, q.y, q.z, q.w}; }
// The constructor takes w first, the vec4 keeps it last: the identity is (0, 0, 0, 1) here.
glm::quat ToQuat(glm::vec4 v) { return glm::quat(v.w, v.x, v.y, v.z); }

// NaN and negative lengths count as 0, so a bad number can neither stall a tween nor poison its value.
double Length(double seconds) { return seconds > 0 ? seconds : 0; }

} // namespace

TweenSystem::TweenSystem(World& world) : world_(world) {
    // Ids start at a random place per world, so a handle kept from an earlier world matches nothing here.
    std::random_device device;
    // The random part fills the high half and the counter starts at 1 in the low half: a random 5
    // gives 0x500000001 as the first id. No id is 0, the value that stands for no tween.
    nextId_ = (static_cast<uint64_t>(device() & 0x7fffffffu) << 32) | 1u;
    world_.AddPhaseHook(
        Phase::Tweens, [this] { Advance(); }, World::kTweenHookOrder);
}

// `ok` is set only after `fn` returns, so a throw leaves it false. True does not mean the tween is
// still live, since `fn` may have killed it; callers that go on must check the state. It takes an
// index because `fn` may grow records_ and move the records.
template <class F> bool TweenSystem::Guarded(size_t index, Object& target, F&& fn) {
    bool ok = false;
    GuardCall(GuardSubject(target, records_[index].targetIsGameObject), "Tween", [&] {
        fn();
        ok = true;
    });
    // A getter or setter that failed once would fail every frame: the tween ends.
    if (!ok) End(index);
    return ok;
}

uint64_t TweenSystem::Start(Object& target, Property property, glm::vec4 to, double duration) {
    return Add(target, property, to, duration, {});
}

// The single float travels in x, where Read and Write look for it.
uint64_t TweenSystem::StartCustom(Object& target, std::function<float()> get, std::function<void(float)> set,
                                  float to, double duration) {
    auto calls = NewCalls();
    calls->getFloat = std::move(get);
    calls->setFloat = std::move(set);
    return Add(target, Property::CustomFloat, glm::vec4(to, 0, 0, 0), duration, std::move(calls));
}

uint64_t TweenSystem::StartCustom(Object& target, std::function<glm::vec3()> get,
                                  std::function<void(glm::vec3)> set, glm::vec3 to, double duration) {
    auto calls = NewCalls();
    calls->getVec3 = std::move(get);
    calls->setVec3 = std::move(set);
    return Add(target, Property::CustomVec3, glm::vec4(to, 0), duration, std::move(calls));
}

// The common path of all starts. Returns 0 when the target has no slot; otherwise an id, even if
// the tween is already over on return.
uint64_t TweenSystem::Add(Object& target, Property property, glm::vec4 to, double duration,
                          std::unique_ptr<Callbacks> calls) {
    if (target.slotIndex() == 0) {
        Debug::LogError("Tween: the target is not an object of the world; no tween made");
        return 0;
    }
    Record r;
    // Ids only grow and records are only appended, which keeps records_ sorted for the binary
    // search in IndexOf.
    r.id = nextId_++;
    r.target.index = target.slotIndex();
    r.target.gen = target.generation();
    r.targetIsGameObject = dynamic_cast<GameObject*>(&target) != nullptr;
    // A target that is not a GameObject is taken to be a Component. The owner is stored so that
    // KillTarget can match a GameObject against the tweens of its components without touching
    // their targets.
    const GameObject* owner = r.targetIsGameObject ? static_cast<GameObject*>(&target)
                                                   : static_cast<Component&>(target).gameObject();
    if (owner) {
        r.owner.index = owner->slotIndex();
        r.owner.gen = owner->generation();
    }
    // Advance skips records born in the current frame, so a new tween does not get a delta that
    // began before it existed.
    r.bornFrame = world_.frameCount();
    r.duration = Length(duration);
    r.to = to;
    r.property = property;
    r.calls = std::move(calls);
    records_.push_back(std::move(r));
    ++active_;
    const uint64_t id = records_.back().id;

    if (records_.back().duration == 0) {
        // Applied inside this call; the record stays until the next phase so that chained calls still find
        // it (a delay puts the old value back and waits, a completion runs at once).
        const size_t index = records_.size() - 1;
        // No start value is read and nothing is written for a target on its way out; the id
        // returned then names a dead record.
        Object* live = LiveTarget(records_[index]);
        if (!live) {
            End(index);
            return id;
        }
        glm::vec4 from{};
        if (!Guarded(index, *live, [&] { from = Read(index, *live); })) return id;
        // Kept so that a SetDelay chained after this can write the old value back.
        records_[index].from = from;
        if (!Guarded(index, *live, [&] { Write(index, *live, to); })) return id;
        if (records_[index].state != State::Waiting) return id; // killed by its own setter
        records_[index].state = State::Applied;
        // Applied is not a live state, so the tween leaves the count here; End will not lower it a
        // second time.
        --active_;
        hasStale_ = true;
    }
    return id;
}

// Compact leaves gaps between ids, so the found record must be compared too: with ids 7, 9 and 12,
// a search for 10 lands on 12 and gives -1.
std::ptrdiff_t TweenSystem::IndexOf(uint64_t id) const {
    if (id == 0) return -1;
    auto it = std::lower_bound(records_.begin(), records_.end(), id,
                               [](const Record& r, uint64_t key) { return r.id < key; });
    return it != records_.end() && it->id == id ? it - records_.begin() : -1;
}

Object* TweenSystem::LiveTarget(const Record& record) const {
    Object* o = world_.Resolve(record.target.index, record.target.gen);
    if (!o || o->isDestroyPending()) return nullptr;
    const GameObject* go =
        record.targetIsGameObject ? static_cast<GameObject*>(o) : static_cast<Component*>(o)->gameObject();
    if (!go) return nullptr;
    // A child goes with its parent at the end of the frame.
    for (const Transform* t = go->transform(); t; t = t->parent())
        if (t->gameObject()->isDestroyPending()) return nullptr;
    return o;
}

// The guard needs a Component to attribute a failure to; a GameObject is not one, so its Transform
// stands in.
Component& TweenSystem::GuardSubject(Object& target, bool isGameObject) {
    return isGameObject ? *static_cast<GameObject&>(target).transform() : static_cast<Component&>(target);
}

void TweenSystem::Advance() {
    const double dt = world_.deltaTime();
    const int64_t frame = world_.frameCount();
    // Tweens made during this phase (by completions) are past `count` and wait for the next frame.
    const size_t count = records_.size();
    // Loops by index because a callback inside Step may grow records_; `r` must not be used after
    // Step.
    for (size_t i = 0; i < count; ++i) {
        const Record& r = records_[i];
        if (!IsLive(r.state) || r.bornFrame == frame) continue;
        Step(i, dt);
    }
    Compact();
}

// One frame of one tween. A target that has gone ends the tween without a write or a completion.
void TweenSystem::Step(size_t index, double deltaTime) {
    Object* target = LiveTarget(records_[index]);
    if (!target) {
        End(index);
        return;
    }
    {
        Record& r = records_[index];
        // Elapsed counts from the tween's birth and includes the delay, which is subtracted again
        // below.
        r.elapsed += deltaTime;
        if (r.state == State::Waiting) {
            // Time past the delay is not lost. With a delay of 0.5, a duration of 1 and steps of
            // 0.2, the tween waits at 0.2 and 0.4, starts at 0.6 and in that same frame writes the
            // value for 0.1.
            if (r.elapsed + World::kTimeEpsilon < r.delay) return;
            // Set before the getter runs, so a SetDelay made from inside it no longer has an
            // effect.
            r.state = State::Running;
            glm::vec4 from{};
            if (!Guarded(index, *target, [&] { from = Read(index, *target); })) return;
            // The getter may have killed its own tween; without this check the step would go on to
            // write a value for it.
            if (records_[index].state != State::Running) return;
            records_[index].from = from;
        }
    }
    // Fetched anew, since the getter may have added tweens and moved the records.
    const Record& r = records_[index];
    const double run = r.elapsed - r.delay;
    // Complete writes the exact end value instead of an eased one. A delayed tween of length 0
    // also leaves here as soon as its delay is over, so the division below gets a positive length.
    if (run + World::kTimeEpsilon >= r.duration) {
        Complete(index, target);
        return;
    }
    const float e = Evaluate(r.ease, static_cast<float>(run / r.duration));
    // Rotations are slerped, as blending the components one by one would not keep the quaternion
    // at unit length. Other values blend linearly: from 2 to 6 with e = 0.25 gives 3. For
    // single-axis properties the other components are blended too, but Write ignores them.
    const glm::vec4 value = r.property == Property::Rotation
                                ? FromQuat(glm::slerp(ToQuat(r.from), ToQuat(r.to), e))
                                : r.from + (r.to - r.from) * e;
    Guarded(index, *target, [&] { Write(index, *target, value); });
}

// Serves both the natural end and a kill with completion. A tween killed while still waiting jumps
// to its end value without its start ever being read. A null target skips both write and
// completion, and a setter that throws means no completion either.
void TweenSystem::Complete(size_t index, Object* target) {
    if (target) {
        const glm::vec4 to = records_[index].to;
        if (!Guarded(index, *target, [&] { Write(index, *target, to); })) return;
        if (!IsLive(records_[index].state)) return; // killed by its own setter
    }
    // Moved into a local, so the function being run does not depend on the record or its
    // callbacks.
    std::function<void()> onComplete;
    if (records_[index].calls) onComplete = std::move(records_[index].calls->onComplete);
    const bool isGameObject = records_[index].targetIsGameObject;
    // Ended before the completion runs, so code inside it sees the tween as inactive and killing
    // it again does nothing.
    End(index);
    if (target && onComplete) GuardCall(GuardSubject(*target, isGameObject), "Tween.OnComplete", onComplete);
}

// May be called twice for one record, as when a setter kills its own tween and then throws; the
// live check lowers the count just once.
void TweenSystem::End(size_t index) {
    Record& r = records_[index];
    if (IsLive(r.state)) --active_;
    r.state = State::Dead;
    hasStale_ = true;
}

// Returns the current value in the layout Write takes. The casts are unchecked, so the property
// must belong to the target's type. Single-axis transform properties return the whole vector,
// which keeps each axis in its own component.
glm::vec4 TweenSystem::Read(size_t index, Object& target) {
    switch (records_[index].property) {
    case Property::Position:
    case Property::PositionY:
        return glm::vec4(static_cast<Transform&>(target).position(), 0);
    case Property::LocalPosition:
    case Property::LocalPositionY:
        return glm::vec4(static_cast<Transform&>(target).localPosition(), 0);
    case Property::LocalScale:
    case Property::LocalScaleX:
        return glm::vec4(static_cast<Transform&>(target).localScale(), 0);
    case Property::Rotation:
        return FromQuat(static_cast<Transform&>(target).rotation());
    case Property::MaterialAlpha:
        return glm::vec4(static_cast<Renderer&>(target).material().color.a, 0, 0, 0);
    case Property::SpriteAlpha:
        return glm::vec4(static_cast<SpriteRenderer&>(target).color.a, 0, 0, 0);
    case Property::SliderValue:
        return glm::vec4(static_cast<Slider&>(target).value(), 0, 0, 0);
    case Property::AnchoredPositionY:
        return glm::vec4(static_cast<RectTransform&>(target).anchoredPosition().y, 0, 0, 0);
    case Property::CustomFloat: {
        Callbacks* calls = records_[index].calls.get(); // stable while the call adds records
        // Without a getter the tween starts from 0.
        return glm::vec4(calls->getFloat ? calls->getFloat() : 0.0f, 0, 0, 0);
    }
    case Property::CustomVec3: {
        Callbacks* calls = records_[index].calls.get();
        return glm::vec4(calls->getVec3 ? calls->getVec3() : glm::vec3(0), 0);
    }
    }
    return {};
}

void TweenSystem::Write(size_t index, Object& target, glm::vec4 value) {
    // Single-axis tweens read the other axes at each write, so tweens of different axes run side by side.
    switch (records_[index].property) {
    case Property::Position:
        static_cast<Transform&>(target).SetPosition(glm::vec3(value));
        break;
    case Property::PositionY: {
        auto& t = static_cast<Transform&>(target);
        glm::vec3 p = t.position();
        p.y = value.y;
        t.SetPosition(p);
        break;
    }
    case Property::LocalPosition:
        static_cast<Transform&>(target).SetLocalPosition(glm::vec3(value));
        break;
    case Property::LocalPositionY: {
        auto& t = static_cast<Transform&>(target);
        glm::vec3 p = t.localPosition();
        p.y = value.y;
        t.SetLocalPosition(p);
        break;
    }
    case Property::LocalScale:
        static_cast<Transform&>(target).SetLocalScale(glm::vec3(value));
        break;
    case Property::LocalScaleX: {
        auto& t = static_cast<Transform&>(target);
        glm::vec3 s = t.localScale();
        s.x = value.x;
        t.SetLocalScale(s);
        break;
    }
    case Property::Rotation:
        static_cast<Transform&>(target).SetRotation(ToQuat(value));
        break;
    case Property::MaterialAlpha:
        static_cast<Renderer&>(target).material().color.a = value.x;
        break;
    case Property::SpriteAlpha:
        static_cast<SpriteRenderer&>(target).color.a = value.x;
        break;
    case Property::SliderValue:
        // Goes through the setter rather than a field, so code reacting to the new value may run
        // inside this call.
        static_cast<Slider&>(target).SetValue(value.x);
        break;
    case Property::AnchoredPositionY: {
        auto& rect = static_cast<RectTransform&>(target);
        // Reads the current x again so that only y changes; the new y arrives in value.x.
        glm::vec2 p = rect.anchoredPosition();
        p.y = value.x;
        rect.SetAnchoredPosition(p);
        break;
    }
    case Property::CustomFloat: {
        Callbacks* calls = records_[index].calls.get();
        // Without a setter nothing is written, but the tween still runs its time and completes.
        if (calls->setFloat) calls->setFloat(value.x);
        break;
    }
    case Property::CustomVec3: {
        Callbacks* calls = records_[index].calls.get();
        if (calls->setVec3) calls->setVec3(glm::vec3(value));
        break;
    }
    }
}

// Works while the tween is waiting, or right after a zero-length one applied itself. A running
// tween keeps its timing, since its start value has been read already.
void TweenSystem::SetDelay(uint64_t id, double seconds) {
    const std::ptrdiff_t i = IndexOf(id);
    if (i < 0) return;
    const size_t index = static_cast<size_t>(i);
    const double delay = Length(seconds);
    Record& r = records_[index];
    if (r.state == State::Waiting) {
        r.delay = delay;
    } else if (r.state == State::Applied && delay > World::kTimeEpsilon) {
        // A zero-length tween applied itself before its delay was known: undo that and wait.
        r.state = State::Waiting;
        r.delay = delay;
        // Add took the tween out of the count when it applied itself, so it goes back in. Its
        // elapsed time is still 0, so the full delay lies ahead, and the start value is read again
        // once that is over.
        ++active_;
        if (Object* target = LiveTarget(records_[index])) {
            // Copied out first, because a custom setter may add tweens and move the records.
            const glm::vec4 from = records_[index].from;
            Guarded(index, *target, [&] { Write(index, *target, from); });
        }
    }
}

// Takes effect at the next step. On a running tween the value moves over to the new curve at the
// same point in time, with no blend between the two.
void TweenSystem::SetEase(uint64_t id, Ease ease) {
    const std::ptrdiff_t i = IndexOf(id);
    if (i >= 0) records_[static_cast<size_t>(i)].ease = ease;
}

void TweenSystem::SetOnComplete(uint64_t id, std::function<void()> fn) {
    const std::ptrdiff_t i = IndexOf(id);
    // An empty function is ignored, so it cannot be used to remove a completion set earlier.
    if (i < 0 || !fn) return;
    const size_t index = static_cast<size_t>(i);
    Record& r = records_[index];
    if (IsLive(r.state)) {
        // Built-in properties start without callbacks; custom tweens already have a set, whose
        // getter and setter must be kept.
        if (!r.calls) r.calls = NewCalls();
        r.calls->onComplete = std::move(fn);
    } else if (r.state == State::Applied) {
        // Completed inside the statement that made it: the completion belongs to that moment too.
        if (Object* target = LiveTarget(r))
            GuardCall(GuardSubject(*target, r.targetIsGameObject), "Tween.OnComplete", fn);
    }
}

// False for a zero-length tween that has applied itself, although its record is still there for
// chained calls.
bool TweenSystem::IsActive(uint64_t id) const {
    const std::ptrdiff_t i = IndexOf(id);
    return i >= 0 && IsLive(records_[static_cast<size_t>(i)].state);
}

void TweenSystem::Kill(uint64_t id, bool complete) {
    const std::ptrdiff_t i = IndexOf(id);
    if (i < 0) return;
    const size_t index = static_cast<size_t>(i);
    // Makes a repeated kill harmless, and keeps `complete` from running on a zero-length tween
    // that already applied its value.
    if (!IsLive(records_[index].state)) return;
    if (complete)
        Complete(index, LiveTarget(records_[index]));
    else
        End(index);
}

// Returns how many tweens it ended itself. One that an earlier completion in this loop has killed
// is skipped by the live check and not counted.
int TweenSystem::KillTarget(const Object& target, bool complete) {
    if (target.slotIndex() == 0) return 0;
    const bool isGameObject = dynamic_cast<const GameObject*>(&target) != nullptr;
    // Slot and generation are copied before any completion runs, and both must match, so the loop
    // does not go back to `target`.
    const uint32_t index = target.slotIndex(), gen = target.generation();
    int killed = 0;
    // Tweens that completions start while this runs are new ones, and stay.
    const size_t count = records_.size();
    for (size_t i = 0; i < count; ++i) {
        const Record& r = records_[i];
        if (!IsLive(r.state)) continue;
        const bool match = (r.target.index == index && r.target.gen == gen) ||
                           (isGameObject && r.owner.index == index && r.owner.gen == gen);
        if (!match) continue;
        // Counted before completing, so a tween whose setter throws or whose target is gone counts
        // as well.
        ++killed;
        if (complete)
            Complete(i, LiveTarget(r));
        else
            End(i);
    }
    return killed;
}

// The set is empty on both paths, since Compact clears each one before storing it as a spare.
std::unique_ptr<TweenSystem::Callbacks> TweenSystem::NewCalls() {
    if (spareCalls_.empty()) return std::make_unique<Callbacks>();
    std::unique_ptr<Callbacks> calls = std::move(spareCalls_.back());
    spareCalls_.pop_back();
    return calls;
}

// Drops dead and applied records alike. From then on a zero-length tween no longer answers chained
// calls, and its id finds nothing.
void TweenSystem::Compact() {
    if (!hasStale_) return;
    // Callbacks are taken out before the erase, which would otherwise destroy them along with
    // their records.
    for (Record& r : records_)
        if (!IsLive(r.state) && r.calls) {
            *r.calls = Callbacks{}; // lets go of what the callbacks held
            spareCalls_.push_back(std::move(r.calls));
        }
    // Stable, so the records stay sorted by id; moving them allocates nothing.
    records_.erase(
        std::remove_if(records_.begin(), records_.end(), [](const Record& r) { return !IsLive(r.state); }),
        records_.end());
    hasStale_ = false;
}

} // namespace engine
