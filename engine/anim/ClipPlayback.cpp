#include "engine/anim/ClipPlayback.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Guard.h"

namespace engine {

namespace {

// A clip of no length would pass its events without end; it counts as this short.
constexpr double kMinLength = 1e-3;
// A huge step over a short looping clip fires at most this many passes at once.
constexpr int kMaxPassesPerStep = 16;

double LengthOf(const AnimationClip& clip) { return std::max(static_cast<double>(clip.length), kMinLength); }

} // namespace

void ClipPlayback::Restart() {
    time_ = 0;
    ++restarts_;
}

double ClipPlayback::normalizedTime(const AnimationClip& clip) const { return time_ / LengthOf(clip); }

bool ClipPlayback::finished(const AnimationClip& clip) const { return !clip.loop && time_ >= LengthOf(clip); }

void ClipPlayback::Advance(const AnimationClip& clip, double seconds, Component& owner) {
    if (!(seconds > 0)) return;
    const double length = LengthOf(clip);
    const double from = time_;
    const double to = clip.loop ? from + seconds : std::min(from + seconds, length);
    if (!(to > from)) return;
    time_ = to;

    // Event points in [from, to); on a clip that stops, its end counts when reached.
    std::vector<std::pair<double, std::string>> due;
    for (const AnimationEvent& event : clip.events) {
        const double at = std::clamp(static_cast<double>(event.time), 0.0, 1.0) * length;
        if (!clip.loop) {
            if ((at >= from && at < to) || (at >= length && from < length && to >= length))
                due.emplace_back(at, event.functionName);
            continue;
        }
        double pass = std::ceil((from - at) / length);
        if (pass < 0) pass = 0;
        for (int n = 0; n < kMaxPassesPerStep; ++n, ++pass) {
            const double when = at + pass * length;
            if (when >= to) break;
            if (when >= from) due.emplace_back(when, event.functionName);
        }
    }
    std::stable_sort(due.begin(), due.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

    const unsigned restarts = restarts_;
    const Ref<Component> self(&owner);
    for (const auto& [when, method] : due) {
        // A receiver may restart the clip, switch the player off or destroy it: the rest is then stale.
        if (!self || restarts_ != restarts || !owner.isActiveAndEnabled()) return;
        GameObject* object = owner.gameObject();
        std::vector<Ref<Component>> receivers;
        for (size_t i = 0; i < object->componentCount(); ++i) {
            Component* c = object->componentAt(i);
            if (!c->isDestroyPending() && c->componentType().methods.Find(method)) receivers.emplace_back(c);
        }
        if (receivers.empty()) {
            if (reported_.insert(method).second)
                Debug::LogError("Animation event '" + method + "' on '" + object->name() +
                                "' has no receiver: no component there offers that method");
            continue;
        }
        for (const Ref<Component>& ref : receivers)
            if (Component* c = ref.get())
                GuardCall(*c, method.c_str(), [&] { c->componentType().methods.Find(method)(*c); });
    }
}

} // namespace engine
