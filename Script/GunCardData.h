#pragma once
// One gun card of a building or of the gun-select pop-up; a card's gun is its position in the list.
#include "Script/BuildingType.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include "Script/GunCard.h"

struct GunCardData {
    BuildingType gunType{};
    engine::Ref<GunCard> cardScript;
    engine::Ref<engine::GameObject> gunCard;
    engine::Ref<engine::Text> upgradeCost;
    engine::Ref<engine::Image> gunIcon;

    void VisitRefs(engine::RefVisitor& visitor) {
        visitor.optional("gunCardList.cardScript", cardScript);
        visitor.optional("gunCardList.gunCard", gunCard);
        visitor.optional("gunCardList.upgradeCost", upgradeCost);
        visitor.optional("gunCardList.gunIcon", gunIcon);
    }
};
