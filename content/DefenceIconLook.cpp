/*
 * Each LateUpdate copies the colour indexed by the manager's currentUpgradeDefence onto the icon;
 * a missing reference or an index beyond `colors` leaves it unchanged.
 */
#include "content/DefenceIconLook.h"

namespace content {

void DefenceIconLook::LateUpdate() {
    const Dunmarch::UIManager* manager = screens.get();
    engine::Image* image = icon.get();
    if (!manager || !image) return;
    const auto type = static_cast<size_t>(manager->currentUpgradeDefence);
    if (type < colors.size()) image->color = colors[type];
}

void DefenceIconLook::VisitRefs(engine::RefVisitor& v) {
    v.required("screens", screens);
    v.required("icon", icon);
}

} // namespace content
