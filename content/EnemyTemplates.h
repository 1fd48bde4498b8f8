#pragma once
// The nine enemy templates of the environment scenes, built the way the editor would: a body of plain
// shapes with head, arms and weapon, posed by an animation controller or a mesh-animation player whose
// attack clip calls AttackOnBuild at the hit, a trigger capsule tagged "Enemy" with the health component,
// a navigation agent, a hidden health bar, a fire effect, the white death material, the head thrown off
// by the Chakri and, for shooters, the pooled bullet with its hole decal. Stats come from Enemies.json.
#include "Script/Wave.h"

struct EnemyData;

namespace engine {
class GameObject;
}

namespace content {

/// One template per enemy kind: `type` by Type1..Type6, `boss` by Boss1..Boss3.
struct EnemyTemplates {
    engine::GameObject* type[6]{};
    engine::GameObject* boss[3]{};

    /// The template of `kind`, or null.
    engine::GameObject* For(EnemyType kind) const;
};

/// Builds the templates (GameObject::CreateTemplate) from the shipped stats. When Enemies.json cannot be
/// used every entry stays null; the reader has logged the file, the field and the rule.
EnemyTemplates BuildEnemyTemplates();

/// The same from stats in hand; kinds missing from `data` get no template.
EnemyTemplates BuildEnemyTemplates(const EnemyData& data);

} // namespace content
