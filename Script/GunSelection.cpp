/*
 * Links the tiles of a row through a shared event: a tap raises it, the row's subscribed tiles
 * clear their ticks, and the tapped tile then sets its own. The choice is also written to the
 * screen manager's field for that row. Shortly after being enabled, a tile restores its tick from
 * the tower's chosen-gun list.
 */
#include "Script/GunSelection.h"

#include <algorithm>
#include <vector>

#include "Script/Actions.h"
#include "Script/BuildingManager.h"
#include "Script/UIManager.h"

namespace {

// The order matters: First, Second and Third are 1, 2 and 3, and SetAllTickIconData subtracts 1 to
// get the row's list index.
enum class Row { None, First, Second, Third };

Row RowOf(const GunSelection& tile) {
    if (tile.isFirstRawGun) return Row::First;
    if (tile.isSecondRawGun) return Row::Second;
    if (tile.isThirdRawGun) return Row::Third;
    return Row::None;
}

engine::Event<>* RowEvent(Row row) {
    switch (row) {
    case Row::First:
        return &Actions::OnFirstGunSelect;
    case Row::Second:
        return &Actions::OnSecondGunSelect;
    case Row::Third:
        return &Actions::OnThirdGunSelect;
    case Row::None:
        break;
    }
    return nullptr;
}

// The screen manager's field that holds the row's choice.
void RecordChoice(Row row, BuildingType gun) {
    Dunmarch::UIManager* screens = Dunmarch::UIManager::instance.get();
    if (!screens) return;
    switch (row) {
    case Row::First:
        screens->firstGunType = gun;
        break;
    case Row::Second:
        screens->secondGunType = gun;
        break;
    case Row::Third:
        screens->thirdGunType = gun;
        break;
    case Row::None:
        break;
    }
}

} // namespace

void GunSelection::OnEnable() {
    // Invoke finds the method by its string, so the name must match the entry in RegisterMethods.
    Invoke("SetAllTickIconData", 0.2);
    if (engine::Event<>* event = RowEvent(RowOf(*this))) event->Subscribe(this, &GunSelection::SetTickIcons);
}

void GunSelection::OnDisable() {
    if (engine::Event<>* event = RowEvent(RowOf(*this)))
        event->Unsubscribe(this, &GunSelection::SetTickIcons);
}

void GunSelection::SetAllTickIconData() {
    const BuildingManager* tower = BuildingManager::instance.get();
    // Without a tower the list is empty, so the tile is unticked and records nothing.
    const std::vector<int> chosen = tower ? tower->unlockGunNumber : std::vector<int>{};
    const int gun = static_cast<int>(gunType);
    const Row row = RowOf(*this);
    // A row shows the one gun the list holds for it; ticking every chosen gun in each row would record the
    // last of them as the row's choice, and a confirmation would then store three of one gun.
    bool isChosen;
    if (row == Row::None) {
        isChosen = std::find(chosen.begin(), chosen.end(), gun) != chosen.end();
    } else {
        // The second row, for example, has value 2 and reads entry 1; if the list holds one gun,
        // that entry is absent and the tile stays unticked.
        const auto entry = static_cast<size_t>(row) - 1;
        isChosen = entry < chosen.size() && chosen[entry] == gun;
    }
    if (engine::GameObject* tick = tickIcon.get()) tick->SetActive(isChosen);
    if (isChosen) RecordChoice(row, gunType);
}

void GunSelection::OnSelectGun() {
    const Row row = RowOf(*this);
    if (engine::Event<>* event = RowEvent(row)) {
        // Raised before the tick is set, since this tile is subscribed too and would otherwise
        // clear its own tick.
        event->Raise();
        RecordChoice(row, gunType);
    }
    if (engine::GameObject* tick = tickIcon.get()) tick->SetActive(true);
}

void GunSelection::SetTickIcons() {
    if (engine::GameObject* tick = tickIcon.get()) tick->SetActive(false);
}

void GunSelection::RegisterMethods(engine::MethodTable& table) {
    table.Add<GunSelection, &GunSelection::SetAllTickIconData>("SetAllTickIconData");
    table.Add<GunSelection, &GunSelection::OnSelectGun>("OnSelectGun");
}
