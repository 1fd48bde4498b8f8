#include "Script/DamageNumbers.h"

#include <algorithm>
#include <charconv>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/platform/FeedbackPlayer.h"

namespace {

engine::FeedbackSystem& Plays() { return engine::World::Current().Service<engine::FeedbackSystem>(); }

engine::TextMesh* AddLabel(engine::GameObject& object, const std::string& text, float size, glm::vec4 color) {
    auto* label = object.AddComponent<engine::TextMesh>();
    label->text = text;
    label->size = size;
    label->color = color;
    return label;
}

} // namespace

void DamageNumbers::Awake() { seen_ = Plays().record().total(); }

void DamageNumbers::LateUpdate() {
    const float dt = engine::Time::deltaTime();
    for (Number& number : numbers_) {
        engine::GameObject* label = number.label.get();
        if (!label) continue;
        number.age += dt;
        if (!(number.age < lifetime)) {
            engine::Destroy(label);
            number.label = nullptr;
            continue;
        }
        engine::Transform* t = label->transform();
        t->SetPosition(t->position() + glm::vec3(0, riseSpeed * dt, 0));
        // Full strength for the first half of its life, then gone by its end.
        const float strength = std::min(1.0f, 2 * (1 - number.age / lifetime));
        if (engine::TextMesh* text = number.text.get()) text->color.a = color.a * strength;
        if (engine::TextMesh* shadow = number.shadow.get()) shadow->color.a = shadowColor.a * strength;
    }
    std::erase_if(numbers_, [](const Number& n) { return !n.label; });

    // Late in the frame, so the hits of this frame's physics, updates, routines and tweens are all in.
    const engine::RecentRecord<engine::FeedbackRecord>& record = Plays().record();
    // Plays let go of (or cleared) before this frame were never seen: they are past.
    seen_ = std::max(seen_, record.firstKept());
    for (; seen_ < record.total(); ++seen_) {
        const engine::FeedbackRecord& play = record.items()[seen_ - record.firstKept()];
        if (play.kind != engine::FeedbackKind::FloatingText) continue;
        if (!play.text.empty()) {
            Show(play.text, play.position);
            continue;
        }
        // No text from the caller: the number is the play's intensity.
        char buffer[32];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, play.intensity);
        if (result.ec == std::errc()) Show(std::string(buffer, result.ptr), play.position);
    }
}

void DamageNumbers::Show(const std::string& text, glm::vec3 at) {
    engine::GameObject* number = engine::GameObject::Create("DamageNumber", transform());
    // Not the shared random generator: a number must not change what the game draws next.
    const float side = sideStep * (static_cast<float>(shown_++ % 3) - 1);
    number->transform()->SetPosition(at + glm::vec3(side, startHeight, 0));
    engine::TextMesh* label = AddLabel(*number, text, textSize, color);
    engine::GameObject* behind = engine::GameObject::Create("Shadow", number->transform());
    behind->transform()->SetLocalPosition(shadowOffset);
    engine::TextMesh* shadow = AddLabel(*behind, text, textSize, shadowColor);
    numbers_.push_back({number, label, shadow, 0});
}
