#pragma once
// A holder of named feedback players with one haptic operation. Nothing in the game plays through it; it
// stays so editor bindings keep working.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "kit/CustomFeedback.h"

namespace VarnelKit {

class AudioAndHaptic : public engine::Component {
public:
    std::vector<CustomFeedback> Feedbacks;
    static inline engine::Ref<AudioAndHaptic> Instance;

    void Awake() override;

    /// Logs the name and plays the light-impact preset, whatever the name and the haptic setting.
    void PlayHaptic(const std::string& FeedbackName);

    void VisitRefs(engine::RefVisitor& visitor) override;
};

} // namespace VarnelKit
