#include "Script/Spike.h"

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"

void Spike::OnEnable() { StartCoroutine(SpikeUpDownAnimation()); }

void Spike::OnDisable() {
    // The routine ends with the object; its moves must too, or a pending rise would start after a
    // switch-on and run against the new cycle.
    engine::Tween::Kill(*transform());
}

engine::Routine Spike::SpikeUpDownAnimation() {
    const engine::Ref<Spike> self(this);
    for (;;) {
        co_await engine::WaitForSeconds{0.5};
        engine::Tween::MoveY(*transform(), 0, 0.3).OnComplete([self] {
            if (Spike* spike = self.get()) engine::Tween::MoveY(*spike->transform(), 1, 0.5).SetDelay(1);
        });
        // Counted from the start of the move down, so one cycle takes 2.5 s.
        co_await engine::WaitForSeconds{2};
    }
}
