#pragma once
// Feedback players: a named effect (a floating damage number, sparks, a beam's end glow) played at a point
// with an intensity. Every play is recorded per world so tests and scenarios can see what the player would
// have seen. The look comes from `effectTemplate`, when set: a copy stands at the point for `duration`.
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/RecentRecord.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"

namespace engine {

enum class FeedbackKind { FloatingText, Sparks, BeamEnd, Generic };

struct FeedbackRecord {
    std::string name;
    FeedbackKind kind;
    glm::vec3 position;
    float intensity;
    std::string text;
    int64_t frame;
};

class FeedbackSystem : public WorldService {
public:
    explicit FeedbackSystem(World&) {}

    void Record(FeedbackRecord record) { plays_.Add(std::move(record)); }
    /// The newest plays, oldest first (see RecentRecord: numbered from the first play ever).
    const std::vector<FeedbackRecord>& plays() const { return plays_.items(); }
    const RecentRecord<FeedbackRecord>& record() const { return plays_; }
    void ClearPlays() { plays_.Clear(); }

private:
    RecentRecord<FeedbackRecord> plays_;
};

class FeedbackPlayer : public Component {
public:
    FeedbackPlayer() = default;
    /// A copy (Instantiate) takes the settings, not the effects the original is playing.
    FeedbackPlayer(const FeedbackPlayer& other);

    std::string feedbackName;
    FeedbackKind kind = FeedbackKind::Generic;
    /// Game seconds an effect lasts (scaled time, so it holds still while the game is paused).
    float duration = 0.5f;
    /// For floating text: what it shows (the caller sets the damage number before playing).
    std::string text;
    /// Optional look: copied to the play's position for `duration`, then destroyed.
    Ref<GameObject> effectTemplate;

    /// Plays at `position`. A player that is disabled or on an inactive object plays nothing.
    void PlayFeedbacks(glm::vec3 position, float intensity);
    /// Plays at the player's own position with intensity 1.
    void PlayFeedbacks();
    /// Ends every effect now (their copies go at the end of the frame).
    void StopFeedbacks();
    /// True from a play until its duration has passed or StopFeedbacks.
    bool isPlaying() const;

    void VisitRefs(RefVisitor& v) override { v.optional("effectTemplate", effectTemplate); }

private:
    bool playing_ = false;
    double playingUntil_ = 0;
    std::vector<Ref<GameObject>> effects_;
};

} // namespace engine
