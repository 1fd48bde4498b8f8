/*
 * Turns the name of an animator state or mesh clip into one of four poses and moves the body's
 * parts to show it. Start saves how each part rests, and LateUpdate then picks the pose, runs its
 * clock and sets the parts through Place. Place works from the saved rest and not from the last
 * frame, so offsets never add up over time. Until Start has saved the rest, LateUpdate does
 * nothing.
 */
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
    // Only the characters of the name are lowered, so a word with a capital in it would never
    // match. The cast is needed because tolower is undefined for negative char values.
    return std::search(name.begin(), name.end(), word.begin(), word.end(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == b;
           }) != name.end();
}

// Time the death pose takes to go from upright to flat.
constexpr float kFallSeconds = 0.6f;

// Every turn of a pose is about one axis: a half-angle sine and cosine instead of a full Euler rotation,
// which for a thousand walkers is most of the pose's cost.
glm::quat AboutX(float degrees) {
    const float half = glm::radians(degrees) * 0.5f;
    // The scalar part comes first: AboutX(90) has a half-angle of 45 degrees and gives about
    // (0.707, 0.707, 0, 0).
    return {std::cos(half), std::sin(half), 0, 0};
}
glm::quat AboutZ(float degrees) {
    const float half = glm::radians(degrees) * 0.5f;
    return {std::cos(half), 0, 0, std::sin(half)};
}
/// The same turn the other way.
glm::quat Back(glm::quat q) { return glm::conjugate(q); }
const glm::quat kNoTurn(1, 0, 0, 0);

} // namespace

// The order of the tests decides names that hold several words: "WalkAttack" is an attack. An
// empty name is idle.
ProceduralPose::Pose ProceduralPose::PoseForName(const std::string& name) {
    if (Names(name, "attack")) return Pose::Attack;
    if (Names(name, "walk")) return Pose::Walk;
    if (Names(name, "death") || Names(name, "die") || Names(name, "dead")) return Pose::Death;
    return Pose::Idle;
}

// Gives null for a part that is not set or an index out of range, so callers test the result.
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
    // The search runs only when neither source was assigned, and an Animator found on the way up
    // wins over a MeshAnimator.
    if (!animator && !meshAnimator) {
        animator = GetComponentInParent<Animator>();
        if (!animator) meshAnimator = GetComponentInParent<MeshAnimator>();
    }
    // A part that is missing now keeps the default rest of zero position and no rotation, so a
    // part assigned later would be placed around its parent's origin.
    for (int part = 0; part < kPartCount; ++part)
        if (Transform* t = PartAt(part)) rest_[part] = {t->localPosition(), t->localRotation()};
    haveRest_ = true;
    // Reading the pose here means the first LateUpdate sees a change only if the state really
    // changed in between.
    pose_ = ReadPose();
}

ProceduralPose::Pose ProceduralPose::ReadPose() {
    // An Animator hides the MeshAnimator completely, even when it is switched off.
    if (const Animator* a = animator.get()) return a->enabled() ? PoseFor(a->currentState()) : Pose::Death;
    if (const MeshAnimator* m = meshAnimator.get())
        return m->enabled() ? PoseFor(m->currentClipName()) : Pose::Death;
    return Pose::Idle;
}

ProceduralPose::Pose ProceduralPose::PoseFor(const std::string& name) {
    // The state changes a few times in a life, and is read every frame.
    if (name != lastName_) {
        // The cache starts as an empty name with the idle pose, which is what PoseForName gives
        // for an empty name, so the pair is valid from the start.
        lastName_ = name;
        lastNamePose_ = PoseForName(name);
    }
    return lastNamePose_;
}

// Keeps the fraction of the source's normalized time, so a looping clip at 2.25 gives 0.25. A
// source without a current clip falls through to the pose's own clock.
float ProceduralPose::AttackPhase() const {
    if (const Animator* a = animator.get(); a && a->clip(a->currentState()))
        return static_cast<float>(a->normalizedTime() - std::floor(a->normalizedTime()));
    if (const MeshAnimator* m = meshAnimator.get(); m && m->currentClipIndex() >= 0)
        return static_cast<float>(m->normalizedTime() - std::floor(m->normalizedTime()));
    // The lower limit keeps a zero or negative period out of the division. With a period of 1, a
    // pose time of 2.5 gives 0.5.
    const float period = std::max(attackPeriod, 0.05f);
    return std::fmod(poseTime_, period) / period;
}

void ProceduralPose::Place(int part, glm::vec3 offset, glm::quat turn) {
    Transform* t = PartAt(part);
    if (!t) return;
    t->SetLocalPosition(rest_[part].position + offset);
    // The turn is multiplied on the right, so it acts about the part's own axes at rest, while the
    // offset is in the parent's space.
    t->SetLocalRotation(turn == kNoTurn ? rest_[part].rotation : rest_[part].rotation * turn);
}

void ProceduralPose::LateUpdate() {
    if (!haveRest_) return;
    const Pose now = ReadPose();
    if (now != pose_) {
        pose_ = now;
        // The frame that changes the pose shows it at time 0; its delta is not counted.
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
        static const glm::quat tilt = AboutZ(4);
        // Half a cycle per second: up 0.04 at 0.5 s, back at 1 s, down 0.04 at 1.5 s.
        const float bob = 0.04f * std::sin(tau * 0.5f * t);
        Place(kBody, {0, bob, 0}, kNoTurn);
        Place(kHead, {0, bob, 0}, kNoTurn);
        Place(kLeftArm, {0, bob, 0}, tilt);
        Place(kRightArm, {0, bob, 0}, Back(tilt));
        Place(kLeftLeg, {0, 0, 0}, kNoTurn);
        Place(kRightLeg, {0, 0, 0}, kNoTurn);
        Place(kWeapon, {0, bob, 0}, kNoTurn);
        break;
    }
    case Pose::Walk: {
        const float wave = std::sin(tau * walkRate * t);
        const float swing = 30 * wave;
        // The absolute value lifts the body twice per cycle, once for each step. At a rate of 1.5
        // the first peak, 30 degrees and 0.05 up, comes at 1/6 s.
        const float bob = 0.05f * std::abs(wave);
        const glm::quat forward = AboutX(swing);
        Place(kBody, {0, bob, 0}, kNoTurn);
        Place(kHead, {0, bob, 0}, kNoTurn);
        Place(kLeftArm, {0, bob, 0}, forward);
        Place(kRightArm, {0, bob, 0}, Back(forward));
        // Each leg turns against the arm on its own side, as in a natural walk.
        Place(kLeftLeg, {0, 0, 0}, Back(forward));
        Place(kRightLeg, {0, 0, 0}, forward);
        // Follows the right arm at half its angle.
        Place(kWeapon, {0, bob, 0}, AboutX(-swing * 0.5f));
        break;
    }
    case Pose::Attack: {
        static const glm::quat lean = AboutX(8), guard = AboutX(-20), step = AboutX(10);
        // Raised behind the head for most of the pass, then a fast strike forward.
        const float phase = AttackPhase();
        // The two pieces meet at -110 degrees when the phase is 0.6. At 0.3 the arm is at -55, at
        // 0.8 at -35, and at 1 it ends at 40.
        const float strike = phase < 0.6f ? -110 * (phase / 0.6f) : -110 + 150 * ((phase - 0.6f) / 0.4f);
        const glm::quat swing = AboutX(strike);
        Place(kBody, {0, 0, 0}, lean);
        Place(kHead, {0, 0, 0}, kNoTurn);
        Place(kLeftArm, {0, 0, 0}, guard);
        Place(kRightArm, {0, 0, 0}, swing);
        Place(kLeftLeg, {0, 0, 0}, step);
        Place(kRightLeg, {0, 0, 0}, Back(step));
        Place(kWeapon, {0, 0, 0}, swing);
        break;
    }
    case Pose::Death: {
        const float fall = std::min(t / kFallSeconds, 1.0f);
        // Halfway through, at 0.3 s, the object has turned only 22.5 of its 90 degrees. The clamp
        // above then holds it flat.
        const float angle = -90 * fall * fall; // speeds up like a fall
        const glm::quat spread = AboutZ(60 * fall);
        // Body, head, legs and weapon are not placed here, so they keep what the previous pose
        // gave them.
        Place(kSelf, {0, 0, 0}, AboutX(angle));
        Place(kLeftArm, {0, 0, 0}, spread);
        Place(kRightArm, {0, 0, 0}, Back(spread));
        break;
    }
    }
}

// Names both pose sources and all seven parts as optional, in line with the null checks made
// wherever they are used.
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
