#pragma once
// Draws the floating damage numbers of a scene: every floating-text feedback played in the world (a hit
// that asks for its number) becomes a number that rises from above the point of the hit and fades away.
// The feedback players only record their plays, so one drawer per scene turns those records into labels.
#include <cstddef>
#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/TextMesh.h"

class DamageNumbers : public engine::Component {
public:
    /// Game seconds a number stays (scaled time: it holds still while the game is paused).
    float lifetime = 0.6f;
    /// World units a second it rises.
    float riseSpeed = 2.5f;
    /// Numbers that follow each other step this far sideways in turn (left, middle, right), so a quick
    /// run of hits on one enemy does not print every number over the last.
    float sideStep = 0.35f;
    /// How far above the played point a number starts: the point is the middle of the body that was hit,
    /// which would hide it.
    float startHeight = 1.5f;
    /// Height of the digits in world units.
    float textSize = 1.2f;
    glm::vec4 color{1, 0.93f, 0.35f, 1};
    /// A dark copy just behind and below each number, so it reads on a white hit flash as on the ground.
    glm::vec4 shadowColor{0.08f, 0.04f, 0, 0.9f};
    glm::vec3 shadowOffset{0.07f, -0.07f, 0.1f};

    void Awake() override;
    void LateUpdate() override;
    /// The numbers on show now.
    size_t shownCount() const { return numbers_.size(); }

private:
    struct Number {
        engine::Ref<engine::GameObject> label; // the shadow is its child
        engine::Ref<engine::TextMesh> text, shadow;
        float age = 0;
    };
    void Show(const std::string& text, glm::vec3 at);

    // Counts the numbers shown, for the side steps.
    size_t shown_ = 0;

    // Plays already turned into numbers; those of earlier scenes are not shown again.
    size_t seen_ = 0;
    std::vector<Number> numbers_;
};
