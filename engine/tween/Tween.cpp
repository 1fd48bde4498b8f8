/*
 * Packs each request (target, property, end value) into the vec4 layout TweenSystem expects and
 * passes it to the current world's system, which keeps the record and does the animating. The
 * handle that comes back holds only an id, so each call on it looks up the current world's system
 * again and lets it find the record. An end value must sit in the component that TweenSystem's
 * Read and Write use for that property, or the wrong axis would move.
 */
#include "engine/tween/Tween.h"

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"

namespace engine {

namespace {

// Handles outlive worlds; without one they do nothing.
TweenSystem* System() {
    World* world = World::CurrentOrNull();
    return world ? world->FindService<TweenSystem>() : nullptr;
}

using Property = TweenSystem::Property;

} // namespace

// Returns the handle itself so that settings can be chained in the statement that makes the tween.
TweenHandle& TweenHandle::SetDelay(double seconds) {
    if (TweenSystem* s = System()) s->SetDelay(id_, seconds);
    return *this;
}

TweenHandle& TweenHandle::SetEase(Ease ease) {
    if (TweenSystem* s = System()) s->SetEase(id_, ease);
    return *this;
}

// A second call replaces the completion set before while the tween is still live; an empty
// function is ignored.
TweenHandle& TweenHandle::OnComplete(std::function<void()> fn) {
    if (TweenSystem* s = System()) s->SetOnComplete(id_, std::move(fn));
    return *this;
}

bool TweenHandle::IsActive() const {
    const TweenSystem* s = System();
    return s && s->IsActive(id_);
}

void TweenHandle::Kill(bool complete) {
    if (TweenSystem* s = System()) s->Kill(id_, complete);
}

// Unlike the calls on a handle, which do nothing without a world, starting a tween asks for the
// current world and its service outright.
TweenHandle Tween::Start(Object& target, Property property, glm::vec4 to, double duration) {
    return TweenHandle(World::Current().Service<TweenSystem>().Start(target, property, to, duration));
}

TweenHandle Tween::Move(Transform& t, glm::vec3 to, double duration) {
    return Start(t, Property::Position, glm::vec4(to, 0), duration);
}

// The value sits in y because the start value is the whole position, so y blends with y. From (3,
// 1, 2) to y = 5, only the 1 to 5 part is written.
TweenHandle Tween::MoveY(Transform& t, float y, double duration) {
    return Start(t, Property::PositionY, glm::vec4(0, y, 0, 0), duration);
}

TweenHandle Tween::LocalMove(Transform& t, glm::vec3 to, double duration) {
    return Start(t, Property::LocalPosition, glm::vec4(to, 0), duration);
}

TweenHandle Tween::LocalMoveY(Transform& t, float y, double duration) {
    return Start(t, Property::LocalPositionY, glm::vec4(0, y, 0, 0), duration);
}

TweenHandle Tween::Scale(Transform& t, glm::vec3 to, double duration) {
    return Start(t, Property::LocalScale, glm::vec4(to, 0), duration);
}

TweenHandle Tween::Scale(Transform& t, float to, double duration) {
    return Start(t, Property::LocalScale, glm::vec4(to, to, to, 0), duration);
}

TweenHandle Tween::ScaleX(Transform& t, float to, double duration) {
    return Start(t, Property::LocalScaleX, glm::vec4(to, 0, 0, 0), duration);
}

// Slerp needs unit quaternions, so the end is normalized here. The vec4 order is x, y, z, w, while
// glm::quat's constructor takes w first.
TweenHandle Tween::Rotate(Transform& t, glm::quat to, double duration) {
    const glm::quat q = glm::normalize(to);
    return Start(t, Property::Rotation, glm::vec4(q.x, q.y, q.z, q.w), duration);
}

TweenHandle Tween::Fade(Renderer& r, float alpha, double duration) {
    return Start(r, Property::MaterialAlpha, glm::vec4(alpha, 0, 0, 0), duration);
}

TweenHandle Tween::Fade(SpriteRenderer& s, float alpha, double duration) {
    return Start(s, Property::SpriteAlpha, glm::vec4(alpha, 0, 0, 0), duration);
}

TweenHandle Tween::Value(Slider& s, float to, double duration) {
    return Start(s, Property::SliderValue, glm::vec4(to, 0, 0, 0), duration);
}

// This y travels in x, unlike MoveY: Read and Write both keep the anchored y there.
TweenHandle Tween::AnchorPosY(RectTransform& r, float y, double duration) {
    return Start(r, Property::AnchoredPositionY, glm::vec4(y, 0, 0, 0), duration);
}

// The start value comes from `get`, called when the tween starts, not here unless the duration is
// 0.
TweenHandle Tween::To(Object& target, std::function<float()> get, std::function<void(float)> set, float to,
                      double duration) {
    return TweenHandle(World::Current().Service<TweenSystem>().StartCustom(target, std::move(get),
                                                                           std::move(set), to, duration));
}

TweenHandle Tween::To(Object& target, std::function<glm::vec3()> get, std::function<void(glm::vec3)> set,
                      glm::vec3 to, double duration) {
    return TweenHandle(World::Current().Service<TweenSystem>().StartCustom(target, std::move(get),
                                                                           std::move(set), to, duration));
}

// Returns 0 when there is no world or no tween system.
int Tween::Kill(const Object& target, bool complete) {
    TweenSystem* s = System();
    return s ? s->KillTarget(target, complete) : 0;
}

int Tween::activeCount() {
    const TweenSystem* s = System();
    return s ? s->activeCount() : 0;
}

} // namespace engine
