/*
 * Offers timed helpers that run as coroutines on this component, plus a recursive name search that
 * needs no instance. The public SetActive and CallAfterDelay only start their lower-case
 * counterparts, which wait and then act. Alerts use tweens and a timed destroy instead.
 */
#include "kit/VarnelUtilities.h"

#include "kit/Singleton.h"

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace VarnelKit {

using engine::GameObject;
using engine::Transform;
using engine::Tween;

void VarnelUtilities::Awake() {
    if (!ClaimSingleton(instance, *this)) return;
}

void VarnelUtilities::showAlertText(const std::string& text) {
    const GameObject* prefab = AlertTextPrefab.get();
    if (!prefab) return;
    Transform* place = prefab->transform();
    GameObject* alert = engine::Instantiate(prefab, place->position(), place->rotation(), place->parent());
    if (!alert) return;
    Transform& t = *alert->transform();

    // The zero-length tween comes first so that the growth starts from no width.
    Tween::ScaleX(t, 0, 0);
    Tween::ScaleX(t, 1, 0.25);
    // The copy is still inactive here, so the search must include inactive objects.
    if (auto* label = alert->GetComponentInChildren<engine::Text>(true)) label->SetText(text);
    alert->SetActive(true);
    if (engine::RectTransform* rect = engine::RectTransform::Of(*alert))
        Tween::AnchorPosY(*rect, rect->anchoredPosition().y + 200, 4);
    // The width is back to zero at 3.25 s, so the alert is out of sight before it is destroyed.
    Tween::ScaleX(t, 0, 0.25).SetDelay(3);
    engine::Destroy(alert, 4);
}

void VarnelUtilities::SetActive(GameObject* go, bool active, float time) {
    StartCoroutine(setActive(engine::Ref<GameObject>(go), active, time));
}

void VarnelUtilities::CallAfterDelay(std::function<void()> action, float delay) {
    StartCoroutine(callAfterDelay(std::move(action), delay));
}

// The Ref lets the target be destroyed during the wait; the switch is then skipped.
engine::Routine VarnelUtilities::setActive(engine::Ref<GameObject> go, bool active, float time) {
    co_await engine::WaitForSeconds(time);
    if (GameObject* target = go.get()) target->SetActive(active);
}

engine::Routine VarnelUtilities::callAfterDelay(std::function<void()> action, float delay) {
    co_await engine::WaitForSeconds(delay);
    if (action) action();
}

GameObject* VarnelUtilities::FindChildByName(Transform* parent, const std::string& name) {
    if (!parent) return nullptr;
    for (size_t i = 0; i < parent->childCount(); ++i) {
        Transform* child = parent->GetChild(i);
        // A child is tested before its own children, and its whole branch before the next sibling.
        // With children A, holding a "Target", and then another "Target", the one inside A is
        // returned.
        if (child->gameObject()->name() == name) return child->gameObject();
        if (GameObject* found = FindChildByName(child, name)) return found;
    }
    return nullptr;
}

void VarnelUtilities::VisitRefs(engine::RefVisitor& visitor) {
    visitor.required("AlertTextPrefab", AlertTextPrefab);
    visitor.required("PauseScreenPrefab", PauseScreenPrefab);
    visitor.optional("WinscreenPrefab", WinscreenPrefab);
    visitor.optional("LoseScreenPrefab", LoseScreenPrefab);
}

} // namespace VarnelKit
