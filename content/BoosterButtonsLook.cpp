/*
 * Copies the manager's booster flag onto two buttons each LateUpdate, leaving both untouched while
 * no manager is set.
 */
#include "content/BoosterButtonsLook.h"

namespace content {

void BoosterButtonsLook::LateUpdate() {
    const Dunmarch::UIManager* manager = screens.get();
    if (!manager) return;
    const bool running = manager->isBoosterStart;
    // This button must be the opposite of running, so equal values mean it needs switching.
    if (engine::GameObject* start = startButton.get(); start && start->activeSelf() == running)
        start->SetActive(!running);
    if (engine::GameObject* end = endButton.get(); end && end->activeSelf() != running)
        end->SetActive(running);
}

void BoosterButtonsLook::VisitRefs(engine::RefVisitor& v) {
    v.required("screens", screens);
    v.required("startButton", startButton);
    v.required("endButton", endButton);
}

} // namespace content
