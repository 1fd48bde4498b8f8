#pragma once
// The game's event hub: 25 process-wide events through which a component tells every enabled component
// that cares that something happened, without holding a reference to it. Lists survive scene loads.
#include <functional>
#include <string>

#include "Script/BuildingType.h"
#include "Script/DefenceType.h"
#include "engine/core/Event.h"

namespace engine {
class GameObject;
} // namespace engine

class Actions {
public:
    Actions() = delete;

    // constinit: the lists exist before any other static initialiser could subscribe to them.
    constinit static inline engine::Event<const std::string&, bool> OnDeath;
    constinit static inline engine::Event<const std::string&> OnTakeDamage;
    constinit static inline engine::Event<const std::string&> OnBuildingDestroy;
    constinit static inline engine::Event<const std::string&> AnimationCallback;
    constinit static inline engine::Event<const std::string&> DeathAnimCallback;
    constinit static inline engine::Event<float, std::function<void(bool)>> OnEnergyUse;
    constinit static inline engine::Event<> OnLevelLose;
    constinit static inline engine::Event<> OnGamePause;
    constinit static inline engine::Event<> OnGameResume;
    constinit static inline engine::Event<bool> OnSpeedUp;
    constinit static inline engine::Event<float, float, engine::GameObject*> OnSwapBuildPosition;
    constinit static inline engine::Event<> OnStartGame;
    constinit static inline engine::Event<> BoosterModeOn;
    constinit static inline engine::Event<> BoosterModeOff;
    constinit static inline engine::Event<> OnSelectDefence;
    constinit static inline engine::Event<DefenceType> OnUpgradeDefence;
    constinit static inline engine::Event<int> OnSellBuilding;
    constinit static inline engine::Event<bool> BuildRemoveBtnAction;
    constinit static inline engine::Event<BuildingType, int> OnGunUpgradeUsingCard;
    constinit static inline engine::Event<float> CheckUnlockGunButtonStatus;
    constinit static inline engine::Event<> OnFirstGunSelect;
    constinit static inline engine::Event<> OnSecondGunSelect;
    constinit static inline engine::Event<> OnThirdGunSelect;
    constinit static inline engine::Event<> OnSaveManageLoad;
    constinit static inline engine::Event<int> OnUpdateCoins;
};
