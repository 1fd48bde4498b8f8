#pragma once
// A gun card: the coins its gun costs, and the buy button that follows the coin balance.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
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

    void VisitRefs(engine::RefVisitor& visitor) override { visitor.optional("unlockBtn", unlockBtn); }
};
