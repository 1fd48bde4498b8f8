/*
 * Records each play with the world's feedback service, extends the playing time and, if a template
 * is set, spawns a timed copy of it. effects_ remembers those copies so that StopFeedbacks can end
 * them early.
 */
#include "engine/platform/FeedbackPlayer.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"

namespace engine {

FeedbackPlayer::FeedbackPlayer(const FeedbackPlayer& other)
    : Component(other), feedbackName(other.feedbackName), kind(other.kind), duration(other.duration),
      text(other.text), effectTemplate(other.effectTemplate) {}

void FeedbackPlayer::PlayFeedbacks(glm::vec3 position, float intensity) {
    if (!isActiveAndEnabled()) return;
    World& world = World::Current();
    world.Service<FeedbackSystem>().Record(
        {feedbackName, kind, position, intensity, text, world.frameCount()});

    const double seconds = std::max(0.0f, duration);
    playing_ = true;
    // A shorter replay never cuts a longer one: a play at 10 s for 2 s ends at 12, and another at
    // 11 s for 0.5 s leaves it at 12.
    playingUntil_ = std::max(playingUntil_, world.time() + seconds);

    // Copies that have already expired leave null references, which are dropped here so the list
    // does not grow with each play.
    std::erase_if(effects_, [](const Ref<GameObject>& e) { return !e; });
    if (GameObject* look = effectTemplate.get()) {
        if (GameObject* effect = Instantiate(look, position, look->transform()->rotation())) {
            effects_.push_back(effect);
            Destroy(effect, seconds);
        }
    }
}

void FeedbackPlayer::PlayFeedbacks() { PlayFeedbacks(transform()->position(), 1.0f); }

void FeedbackPlayer::StopFeedbacks() {
    playing_ = false;
    playingUntil_ = 0;
    for (const Ref<GameObject>& effect : effects_) Destroy(effect);
    effects_.clear();
}

bool FeedbackPlayer::isPlaying() const {
    return playing_ && World::Current().time() + World::kTimeEpsilon < playingUntil_;
}

} // namespace engine
