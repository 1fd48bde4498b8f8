/*
 * Works everything out afresh each frame from the object's x scale and the player's building
 * count, keeping no state of its own, so emitters and glow are asked whether they already run or
 * show before being switched.
 */
#include "content/BoostEffectLook.h"

#include <algorithm>
#include <cmath>

#include "Script/PlayerDataPrefs.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"

namespace content {
namespace {

// Below this scale the effect is taken as shrunk away (the tween runs to exactly 0).
constexpr float kShownScale = 0.05f;
constexpr float kPulsePerSecond = 1.5f;

} // namespace

void BoostEffectLook::LateUpdate() {
    const bool shown = transform()->localScale().x > kShownScale;
    engine::GameObject* group = glow.get();
    if (!shown) {
        for (const engine::Ref<engine::ParticleSystem>& ref : sparks)
            if (engine::ParticleSystem* system = ref.get(); system && system->isPlaying()) system->Stop();
        if (group && group->activeSelf()) group->SetActive(false);
        return;
    }

    const int storeys = std::clamp(PlayerDataPrefs::PlayerBuildCount(), 1, static_cast<int>(bands.size()));
    // Three storeys at the default 2.3 make 6.9, which at spark speed 6 gives a lifetime of 1.15
    // seconds.
    const float height = storeyHeight * static_cast<float>(storeys);
    // The rising sparks (those not fanning out round the ring) reach the top storey and no higher.
    for (size_t i = 1; i < sparks.size(); ++i)
        if (engine::ParticleSystem* system = sparks[i].get()) system->startLifetime = height / sparkSpeed;
    for (const engine::Ref<engine::ParticleSystem>& ref : sparks)
        if (engine::ParticleSystem* system = ref.get(); system && !system->isPlaying()) system->Play();

    if (!group) return;
    if (!group->activeSelf()) group->SetActive(true);
    for (size_t i = 0; i < bands.size(); ++i)
        if (engine::GameObject* band = bands[i].get()) band->SetActive(static_cast<int>(i) < storeys);
    if (engine::MeshRenderer* renderer = column.get()) {
        engine::Transform* t = renderer->transform();
        const glm::vec3 scale = t->localScale();
        t->SetLocalScale({scale.x, height, scale.z});
        // Scaling stretches the column both ways from its middle, so raising it by half its height
        // keeps its foot in place: 3.45 for a height of 6.9.
        t->SetLocalPosition({0, height / 2, 0});
        const float pulse = 0.5f + 0.5f * std::sin(engine::Time::time() * kPulsePerSecond * 6.2831853f);
        // The alpha swings between 60 and 100 percent of columnAlpha, by default 0.078 to 0.13.
        renderer->material().color.a = columnAlpha * (0.6f + 0.4f * pulse);
    }
}

void BoostEffectLook::VisitRefs(engine::RefVisitor& v) {
    // Order matters: LateUpdate leaves the first entry's lifetime alone and fits the others to the
    // tower.
    v.required("sparks", sparks);
    v.required("glow", glow);
    v.required("column", column);
    v.required("bands", bands);
}

} // namespace content
