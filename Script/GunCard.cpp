/*
 * Keeps the buy button in step with the coin balance through delayed checks, one begun on enabling
 * and another for each event received while subscribed.
 */
#include "Script/GunCard.h"

#include "Script/Actions.h"
#include "Script/PlayerDataPrefs.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"

void GunCard::OnEnable() {
    engine::Debug::Log("Enable : " + gameObject()->name());
    StartCoroutine(CheckButtonStatus(0.75f));
    Actions::CheckUnlockGunButtonStatus.Subscribe(this, &GunCard::CheckStatus);
}

void GunCard::OnDisable() { Actions::CheckUnlockGunButtonStatus.Unsubscribe(this, &GunCard::CheckStatus); }

void GunCard::CheckStatus(float time) { StartCoroutine(CheckButtonStatus(time)); }

engine::Routine GunCard::CheckButtonStatus(float waitTime) {
    co_await engine::WaitForSeconds{waitTime};
    // The balance is read after the wait, so coins spent or earned meanwhile count.
    if (engine::Button* button = unlockBtn.get())
        button->SetInteractable(PlayerDataPrefs::PlayerCoin() >= unlockCost);
}
