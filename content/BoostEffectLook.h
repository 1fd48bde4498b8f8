#pragma once
// The look of the booster effect round the tower. The screen manager only scales the effect's object up
// when the booster starts and down when it ends; this follows that scale: once it is big enough to see, the
// sparks play and the glow shows, fitted to the storeys standing and pulsing; shrunk away, both stop.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"

namespace content {

class BoostEffectLook : public engine::Component {
public:
    /// Every emitter of the effect, the screen manager's own included.
    std::vector<engine::Ref<engine::ParticleSystem>> sparks;
    /// The ring, the column and the bands: hidden while the effect is shrunk away.
    engine::Ref<engine::GameObject> glow;
    /// The translucent column round the tower, stretched to its height.
    engine::Ref<engine::MeshRenderer> column;
    /// One glowing band per storey slot, bottom first; those above the tower stay hidden.
    std::vector<engine::Ref<engine::GameObject>> bands;
    /// The rising sparks' speed: their lifetime takes them to the top of the tower.
    float sparkSpeed = 6;
    float storeyHeight = 2.3f;
    float columnAlpha = 0.13f;

    void LateUpdate() override;
    void VisitRefs(engine::RefVisitor& visitor) override;
};

} // namespace content
