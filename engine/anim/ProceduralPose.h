#pragma once
// Poses for the simple enemy bodies made of boxes and spheres: it reads the animation controller's state
// (or the mesh-animation player's clip) and moves the body's child transforms so one can see at a glance
// which pose an enemy is in: idle (a slight bob), walk (arms and legs swing), attack (the arm or weapon
// swings), death (the body falls over). A switched-off controller or player means death. Runs in scaled
// time, after the animation update of the frame. The object itself is left alone until it falls.
#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/MeshAnimator.h"
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace engine {

class ProceduralPose : public Component {
public:
    enum class Pose { Idle, Walk, Attack, Death };

    /// Where the pose comes from; when both are empty the first one found on this object or a parent
    /// is used at the first frame.
    Ref<Animator> animator;
    Ref<MeshAnimator> meshAnimator;
    /// The moving parts, each optional.
    Ref<Transform> body;
    Ref<Transform> head;
    Ref<Transform> leftArm;
    Ref<Transform> rightArm;
    Ref<Transform> leftLeg;
    Ref<Transform> rightLeg;
    Ref<Transform> weapon;
    /// Swings of walking per second.
    float walkRate = 1.5f;
    /// Seconds of one attack swing when the source has no clip to time it.
    float attackPeriod = 1;

    /// The pose a state or clip name stands for: it names attack, walk, death (or die) or anything else
    /// (idle), in any case.
    static Pose PoseForName(const std::string& name);

    Pose pose() const { return pose_; }
    /// Scaled seconds since the current pose began.
    float poseTime() const { return poseTime_; }

    void Start() override;
    void LateUpdate() override;
    void VisitRefs(RefVisitor& visitor) override;

private:
    struct Rest {
        glm::vec3 position{0};
        glm::quat rotation{1, 0, 0, 0};
    };
    enum Part { kSelf, kBody, kHead, kLeftArm, kRightArm, kLeftLeg, kRightLeg, kWeapon, kPartCount };

    Pose ReadPose();
    /// PoseForName, remembered for the last name asked.
    Pose PoseFor(const std::string& name);
    /// Share of the current attack swing, 0 to 1.
    float AttackPhase() const;
    Transform* PartAt(int part) const;
    /// Puts a part at its rest pose moved by `offset` and turned by `turn`.
    void Place(int part, glm::vec3 offset, glm::quat turn);

    Rest rest_[kPartCount];
    bool haveRest_ = false;
    Pose pose_ = Pose::Idle;
    float poseTime_ = 0;
    std::string lastName_;
    Pose lastNamePose_ = Pose::Idle;
};

} // namespace engine
