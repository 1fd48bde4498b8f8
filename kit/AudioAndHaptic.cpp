/*
 * Claims the shared instance on waking and shows the feedback references to visitors; the haptic
 * call uses neither.
 */
#include "kit/AudioAndHaptic.h"

#include "kit/Singleton.h"

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/platform/Haptics.h"

namespace VarnelKit {

void AudioAndHaptic::Awake() {
    if (!ClaimSingleton(Instance, *this)) return;
}

void AudioAndHaptic::PlayHaptic(const std::string& FeedbackName) {
    engine::Debug::Log(FeedbackName);
    engine::Haptics::Play(engine::HapticTypes::LightImpact);
}

void AudioAndHaptic::VisitRefs(engine::RefVisitor& visitor) {
    // Visited as optional, unlike event binding targets, so an entry may have none set.
    for (CustomFeedback& entry : Feedbacks) visitor.optional("Feedbacks.Feedbacks", entry.Feedbacks);
}

} // namespace VarnelKit
