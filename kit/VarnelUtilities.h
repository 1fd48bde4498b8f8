#pragma once
// The kit's per-scene utilities: floating alert texts (every refused purchase shows one), the template of
// the kit pause panel, delayed activation and delayed callbacks, and a depth-first child search by name.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace VarnelKit {

class VarnelUtilities : public engine::Component {
public:
    static inline engine::Ref<VarnelUtilities> instance;
    /// A UI element placed where alerts appear, with a text component on it or below it.
    engine::Ref<engine::GameObject> AlertTextPrefab;
    /// The kit pause panel, with "Resume Button", "Restart Button" and "Home Button" somewhere below it.
    engine::Ref<engine::GameObject> PauseScreenPrefab;
    engine::Ref<engine::GameObject> WinscreenPrefab;
    engine::Ref<engine::GameObject> LoseScreenPrefab;

    void Awake() override;

    /// A new alert that grows in over 0.25 s, rises 200 units over 4 s, shrinks from 3 s and goes at 4 s.
    void showAlertText(const std::string& text);
    /// Sets `go` active or not after `time` seconds of game time (at the next frame at the earliest).
    void SetActive(engine::GameObject* go, bool active, float time);
    /// Runs `action` once after `delay` seconds of game time.
    void CallAfterDelay(std::function<void()> action, float delay);

    /// The first descendant of `parent` named `name`, searched depth first in pre-order (the parent itself
    /// is not tested), or null.
    static engine::GameObject* FindChildByName(engine::Transform* parent, const std::string& name);

    void VisitRefs(engine::RefVisitor& visitor) override;

private:
    engine::Routine setActive(engine::Ref<engine::GameObject> go, bool active, float time);
    engine::Routine callAfterDelay(std::function<void()> action, float delay);
};

} // namespace VarnelKit
