#pragma once
// One tile of the weapon-select screen: a gun in one of the three rows. A tap ticks it, unticks the other
// tiles of its row and records the gun as that row's choice on the screen manager; when shown it ticks
// itself if its gun is among the chosen guns.
#include "Script/BuildingType.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class GunSelection : public engine::Component {
public:
    // Editor data. The row is the first of the three flags that is set; none set means no row.
    engine::Ref<engine::GameObject> tickIcon;
    BuildingType gunType = BuildingType::None;
    bool isFirstRawGun = false;
    bool isSecondRawGun = false;
    bool isThirdRawGun = false;

    void OnEnable() override;
    void OnDisable() override;

    /// Ticks the tile when its gun is its row's entry of the chosen-gun list (first, second, third; a tile of
    /// no row: anywhere in the list), and then records it as its row's choice.
    void SetAllTickIconData();
    /// The tile's button: unticks the row, ticks this tile and records its gun.
    void OnSelectGun();
    /// Unticks the tile (its row's event).
    void SetTickIcons();

    static void RegisterMethods(engine::MethodTable& table);
    void VisitRefs(engine::RefVisitor& visitor) override { visitor.required("tickIcon", tickIcon); }
};
