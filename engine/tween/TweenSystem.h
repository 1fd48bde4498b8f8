#pragma once
// The tweens of one world: a flat list of records advanced once a frame in the tween phase (scaled time,
// after routines, before LateUpdate). Game code uses the Tween facade; this is its engine side.
//
// Timing: a tween made during frame N first advances in frame N+1, by that frame's deltaTime (a tween made
// between frames, in the next frame). Its start value is read when it starts, i.e. when its delay has passed.
// It completes on the first frame whose summed deltas reach delay + duration (within World::kTimeEpsilon).
// A tween of length 0 without delay applies its end value inside the call that makes it.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/tween/Ease.h"

namespace engine {

class TweenSystem final : public WorldService {
public:
    /// What a tween writes. The y moves keep their value in `y`, the other single values in `x`.
    enum class Property : uint8_t {
        Position,
        PositionY,
        LocalPosition,
        LocalPositionY,
        LocalScale,
        LocalScaleX,
        Rotation, // quaternion as (x, y, z, w), slerped
        MaterialAlpha,
        SpriteAlpha,
        SliderValue,
        AnchoredPositionY,
        CustomFloat,
        CustomVec3,
    };

    explicit TweenSystem(World& world);
    TweenSystem(const TweenSystem&) = delete;
    TweenSystem& operator=(const TweenSystem&) = delete;

    // By id; an id that names no live tween is ignored.
    void SetDelay(uint64_t id, double seconds);
    void SetEase(uint64_t id, Ease ease);
    /// On a tween of length 0 that already applied itself in this statement, `fn` runs at once.
    void SetOnComplete(uint64_t id, std::function<void()> fn);
    bool IsActive(uint64_t id) const;
    void Kill(uint64_t id, bool complete);
    /// Kills the tweens of `target`; for a GameObject also those of its Transform and components.
    int KillTarget(const Object& target, bool complete);
    int activeCount() const { return active_; }

    /// One tween phase: advances every running tween by the frame's deltaTime.
    void Advance();

private:
    friend class Tween;

    enum class State : uint8_t { Waiting, Running, Applied, Dead };
    static bool IsLive(State state) { return state == State::Waiting || state == State::Running; }

    // Callbacks live apart from the records, at a stable address: a callback may add tweens (which moves
    // the records) while it runs.
    struct Callbacks {
        std::function<void()> onComplete;
        std::function<float()> getFloat;
        std::function<void(float)> setFloat;
        std::function<glm::vec3()> getVec3;
        std::function<void(glm::vec3)> setVec3;
    };
    // What the per-frame loop reads, kept small and contiguous.
    struct Record {
        uint64_t id = 0;
        RefBase target;
        RefBase owner; // the target's GameObject (the target itself when it is one)
        int64_t bornFrame = 0;
        double elapsed = 0;
        double delay = 0;
        double duration = 0;
        glm::vec4 from{0.0f};
        glm::vec4 to{0.0f};
        std::unique_ptr<Callbacks> calls; // only for tweens with a completion or custom access
        Property property = Property::Position;
        Ease ease = Ease::Default;
        State state = State::Waiting;
        bool targetIsGameObject = false;
    };

    /// A tween of one of the built-in properties of `target`, which must be of the type the property
    /// belongs to (the Tween facade sees to that). Returns its id, 0 when none was made.
    uint64_t Start(Object& target, Property property, glm::vec4 to, double duration);
    uint64_t StartCustom(Object& target, std::function<float()> get, std::function<void(float)> set, float to,
                         double duration);
    uint64_t StartCustom(Object& target, std::function<glm::vec3()> get, std::function<void(glm::vec3)> set,
                         glm::vec3 to, double duration);
    uint64_t Add(Object& target, Property property, glm::vec4 to, double duration,
                 std::unique_ptr<Callbacks> calls);
    /// An empty set of callbacks, from those of finished tweens where one is spare: a steady stream of
    /// tweens with completions allocates none.
    std::unique_ptr<Callbacks> NewCalls();
    /// Index of the record with `id` (records stay sorted by id), or -1.
    std::ptrdiff_t IndexOf(uint64_t id) const;
    /// The target when it exists and is not on its way out (nor its object, nor any parent of it).
    Object* LiveTarget(const Record& record) const;
    static Component& GuardSubject(Object& target, bool isGameObject);
    void Step(size_t index, double deltaTime);
    /// Writes the end value (when the target lives) and runs the completion; the record is dead after.
    void Complete(size_t index, Object* target);
    void End(size_t index);
    /// Runs `fn` under the engine's guard; a throw is logged and ends the tween. False when it threw.
    template <class F> bool Guarded(size_t index, Object& target, F&& fn);
    glm::vec4 Read(size_t index, Object& target);
    void Write(size_t index, Object& target, glm::vec4 value);
    void Compact();

    World& world_;
    std::vector<Record> records_; // sorted by id
    std::vector<std::unique_ptr<Callbacks>> spareCalls_;
    uint64_t nextId_ = 1;
    int active_ = 0;
    bool hasStale_ = false; // records that are no longer live wait for the next compaction
};

} // namespace engine
