#pragma once
// A gun card: the coins its gun costs, and the buy button that follows the coin balance. While enabled it
// tests affordability 0.75 s after it was shown and again after every CheckUnlockGunButtonStatus.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"

class GunCard : public engine::Component {
public:
    /// Coins the gun costs; written from the gun table when the card is shown.
    int unlockCost = 0;

private:
    engine::Ref<engine::Button> unlockBtn;

public:
    /// Editor data: the card's buy button.
    void SetUnlockBtn(engine::Button* button) { unlockBtn = button; }
    engine::Button* UnlockBtn() const { return unlockBtn.get(); }

    void OnEnable() override;
    void OnDisable() override;

    /// Tests affordability again after `time` seconds.
    void CheckStatus(float time);
    /// Waits `waitTime` seconds of game time, then lets the button be pressed exactly when the coins reach
    /// the price. Each start waits on its own.
    engine::Routine CheckButtonStatus(float waitTime);

    void VisitRefs(engine::RefVisitor& visitor) override { visitor.optional("unlockBtn", unlockBtn); }
};
