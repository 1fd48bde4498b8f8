/*
 * Claims the static slot on creation; a later duplicate's object is destroyed.
 */
#include "kit/UIManager.h"

#include "kit/Singleton.h"

namespace VarnelKit {

void UIManager::Awake() { ClaimSingleton(Instance, *this); }

} // namespace VarnelKit
