#include "engine/anim/ProceduralPose.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string_view>

#include <glm/gtc/constants.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace engine {

namespace {

/// Whether `name` holds the lower-case `word` in any case. Asked for every enemy every frame, so it
/// compares in place rather than lowering a copy.
bool Names(const std::string& name, std::string_view word) {
    return std::search(name.begin(), name.end(), word.begin(), word.end(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == b;
           }) != name.end();
}

constexpr float kFallSeconds = 0.6f;

} // namespace

ProceduralPose::Pose ProceduralPose::PoseForName(const std::string& name) {
    if (Names(name, "attack")) return Pose::Attack;
    if (Names(name, "walk")) return Pose::Walk;
    if (Names(name, "death") || Names(name, "die") || Names(name, "dead")) return Pose::Death;
    return Pose::Idle;
}

Transform* ProceduralPose::PartAt(int part) const {
    switch (part) {
    case kSelf:
        return transform();
    case kBody:
        return body.get();
    case kHead:
        return head.get();
    case kLeftArm:
        return leftArm.get();
    case kRightArm:
        return rightArm.get();
    case kLeftLeg:
        return leftLeg.get();
    case kRightLeg:
        return rightLeg.get();
    case kWeapon:
        return weapon.get();
    default:
        return nullptr;
    }
}

void ProceduralPose::Start() {
    if (!animator && !meshAnimator) {
        animator = GetComponentInParent<Animator>();
        if (!animator) meshAnimator = GetComponentInParent<MeshAnimator>();
    }
    for (int part = 0; part < kPartCount; ++part)
        if (Transform* t = PartAt(part)) rest_[part] = {t->localPosition(), t->localRotation()};
    haveRest_ = true;
    pose_ = ReadPose();
}

ProceduralPose::Pose ProceduralPose::ReadPose() const {
    if (const Animator* a = animator.get())
        return a->enabled() ? PoseForName(a->currentState()) : Pose::Death;
    if (const MeshAnimator* m = meshAnimator.get())
        return m->enabled() ? PoseForName(m->currentClipName()) : Pose::Death;
    return Pose::Idle;
}

float ProceduralPose::AttackPhase() const {
    if (const Animator* a = animator.get(); a && a->clip(a->currentState()))
        return static_cast<float>(a->normalizedTime() - std::floor(a->normalizedTime()));
    if (const MeshAnimator* m = meshAnimator.get(); m && m->currentClipIndex() >= 0)
        return static_cast<float>(m->normalizedTime() - std::floor(m->normalizedTime()));
    const float period = std::max(attackPeriod, 0.05f);
    return std::fmod(poseTime_, period) / period;
}

void ProceduralPose::Place(int part, glm::vec3 offset, glm::vec3 eulerDegrees) {
    Transform* t = PartAt(part);
    if (!t) return;
    t->SetLocalPosition(rest_[part].position + offset);
    // Many parts are not turned in a pose: they skip the trigonometry.
    if (eulerDegrees == glm::vec3(0.0f))
        t->SetLocalRotation(rest_[part].rotation);
    else
        t->SetLocalRotation(rest_[part].rotation * glm::quat(glm::radians(eulerDegrees)));
}

void ProceduralPose::LateUpdate() {
    if (!haveRest_) return;
    const Pose now = ReadPose();
    if (now != pose_) {
        pose_ = now;
        poseTime_ = 0;
        // The object itself only moves in the fall, from wherever its owner (a walking agent) left it.
        if (pose_ == Pose::Death) rest_[kSelf] = {transform()->localPosition(), transform()->localRotation()};
    } else {
        poseTime_ += Time::deltaTime();
    }
    const float tau = glm::two_pi<float>();
    const float t = poseTime_;
    switch (pose_) {
    case Pose::Idle: {
        const float bob = 0.04f * std::sin(tau * 0.5f * t);
        Place(kBody, {0, bob, 0}, {0, 0, 0});
        Place(kHead, {0, bob, 0}, {0, 0, 0});
        Place(kLeftArm, {0, bob, 0}, {0, 0, 4});
        Place(kRightArm, {0, bob, 0}, {0, 0, -4});
        Place(kLeftLeg, {0, 0, 0}, {0, 0, 0});
        Place(kRightLeg, {0, 0, 0}, {0, 0, 0});
        Place(kWeapon, {0, bob, 0}, {0, 0, 0});
        break;
    }
    case Pose::Walk: {
        const float swing = 30 * std::sin(tau * walkRate * t);
        const float bob = 0.05f * std::abs(std::sin(tau * walkRate * t));
        Place(kBody, {0, bob, 0}, {0, 0, 0});
        Place(kHead, {0, bob, 0}, {0, 0, 0});
        Place(kLeftArm, {0, bob, 0}, {swing, 0, 0});
        Place(kRightArm, {0, bob, 0}, {-swing, 0, 0});
        Place(kLeftLeg, {0, 0, 0}, {-swing, 0, 0});
        Place(kRightLeg, {0, 0, 0}, {swing, 0, 0});
        Place(kWeapon, {0, bob, 0}, {-swing * 0.5f, 0, 0});
        break;
    }
    case Pose::Attack: {
        // Raised behind the head for most of the pass, then a fast strike forward.
        const float phase = AttackPhase();
        const float strike = phase < 0.6f ? -110 * (phase / 0.6f) : -110 + 150 * ((phase - 0.6f) / 0.4f);
        Place(kBody, {0, 0, 0}, {8, 0, 0});
        Place(kHead, {0, 0, 0}, {0, 0, 0});
        Place(kLeftArm, {0, 0, 0}, {-20, 0, 0});
        Place(kRightArm, {0, 0, 0}, {strike, 0, 0});
        Place(kLeftLeg, {0, 0, 0}, {10, 0, 0});
        Place(kRightLeg, {0, 0, 0}, {-10, 0, 0});
        Place(kWeapon, {0, 0, 0}, {strike, 0, 0});
        break;
    }
    case Pose::Death: {
        const float fall = std::min(t / kFallSeconds, 1.0f);
        const float angle = -90 * fall * fall; // speeds up like a fall
        Place(kSelf, {0, 0, 0}, {angle, 0, 0});
        Place(kLeftArm, {0, 0, 0}, {0, 0, 60 * fall});
        Place(kRightArm, {0, 0, 0}, {0, 0, -60 * fall});
        break;
    }
    }
}

void ProceduralPose::VisitRefs(RefVisitor& visitor) {
    visitor.optional("animator", animator);
    visitor.optional("meshAnimator", meshAnimator);
    visitor.optional("body", body);
    visitor.optional("head", head);
    visitor.optional("leftArm", leftArm);
    visitor.optional("rightArm", rightArm);
    visitor.optional("leftLeg", leftLeg);
    visitor.optional("rightLeg", rightLeg);
    visitor.optional("weapon", weapon);
}

} // namespace engine
