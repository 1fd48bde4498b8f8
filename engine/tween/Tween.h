#pragma once
// Tweens: a property of an object goes from its value at the tween's start to a given value over a number
// of seconds of game time (scaled: they stand still while the time scale is 0), along an ease curve
// (out-quad unless told). The start value is read when the tween starts, after its delay. A tween ends
// quietly, with no completion, when its target (or the target's object) is destroyed. Several tweens of one
// property run side by side; the last to write in a frame wins. See TweenSystem.h for the exact timing.
#include <cstdint>
#include <functional>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/tween/Ease.h"
#include "engine/tween/TweenSystem.h"

namespace engine {

class Object;
class Transform;
class Renderer;
class SpriteRenderer;
class Slider;
class RectTransform;

/// A tween by id: cheap to copy and keep; once its tween is over (or its world gone) every call is a no-op.
class TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(uint64_t id) : id_(id) {}

    /// Waits `seconds` of game time before starting (set it right after making the tween).
    TweenHandle& SetDelay(double seconds);
    TweenHandle& SetEase(Ease ease);
    /// Runs once when the tween reaches its end value; never after a kill without completion, nor when its
    /// target went. On a tween of length 0 without delay, which completed when made, it runs at once.
    TweenHandle& OnComplete(std::function<void()> fn);
    /// Still waiting or running.
    bool IsActive() const;
    /// Stops the tween; with `complete`, jumps to the end value and runs the completion first.
    void Kill(bool complete = false);
    uint64_t id() const { return id_; }

private:
    uint64_t id_ = 0;
};

class Tween {
public:
    /// World position.
    static TweenHandle Move(Transform& t, glm::vec3 to, double duration);
    /// World y; x and z stay free for other tweens or code.
    static TweenHandle MoveY(Transform& t, float y, double duration);
    static TweenHandle LocalMove(Transform& t, glm::vec3 to, double duration);
    static TweenHandle LocalMoveY(Transform& t, float y, double duration);
    /// Local scale.
    static TweenHandle Scale(Transform& t, glm::vec3 to, double duration);
    static TweenHandle Scale(Transform& t, float to, double duration);
    static TweenHandle ScaleX(Transform& t, float to, double duration);
    /// World rotation, along the shorter arc.
    static TweenHandle Rotate(Transform& t, glm::quat to, double duration);
    /// Alpha of the renderer's own material (material(): the renderer gets its own copy).
    static TweenHandle Fade(Renderer& r, float alpha, double duration);
    /// Alpha of the sprite's colour.
    static TweenHandle Fade(SpriteRenderer& s, float alpha, double duration);
    /// The slider's value through SetValue (clamped to its range, reported to its listeners).
    static TweenHandle Value(Slider& s, float to, double duration);
    /// Anchored position y.
    static TweenHandle AnchorPosY(RectTransform& r, float y, double duration);
    /// Generic: `target` decides the tween's life (it ends quietly when the target is destroyed) and is
    /// what Kill(target) matches.
    static TweenHandle To(Object& target, std::function<float()> get, std::function<void(float)> set,
                          float to, double duration);
    static TweenHandle To(Object& target, std::function<glm::vec3()> get, std::function<void(glm::vec3)> set,
                          glm::vec3 to, double duration);

    /// Kills every tween whose target is `target`; when `target` is a GameObject, also the tweens of its
    /// Transform and of its components (not of its children). With `complete`, each jumps to its end value
    /// and runs its completion. Returns how many.
    static int Kill(const Object& target, bool complete = false);
    /// Tweens waiting or running in the current world.
    static int activeCount();

private:
    static TweenHandle Start(Object& target, TweenSystem::Property property, glm::vec4 to, double duration);
};

} // namespace engine
