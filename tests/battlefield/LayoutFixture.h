#pragma once
// A tower manager's layout file in a battlefield: saved records that agree with the gun table, their
// compact text written out by hand, and the restore started the way the home screen starts it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BattlefieldFixture.h"
#include "Script/PlayerDataPrefs.h"

namespace battlefield_testing {

class LayoutTest : public BattlefieldTest {
protected:
    void SetUp() override {
        BattlefieldTest::SetUp();
        PlayerDataPrefs::SetIsTutorialComplete(true);
    }

    // A saved building whose health and price agree with the gun table, as the building's first frame
    // would set them: at building level `level` and gun step `step`, with `spent` coins booked.
    BuildUIData Record(int buildIndex, int gun, int level, int step, int spent) const {
        return BattlefieldTest::Record(buildIndex, gun, 0, step, level, spent);
    }

    // The compact text, written out by hand: the format other tools and older saves rely on.
    static std::string Text(const BuildUIData& r) {
        return "{\"buildIndex\":" + std::to_string(r.buildIndex) +
               ",\"upgradeValue\":" + std::to_string(r.upgradeValue) +
               ",\"hpValue\":" + std::to_string(r.hpValue) +
               ",\"buildLevel\":" + std::to_string(r.buildLevel) +
               ",\"isContainGun\":" + (r.isContainGun ? "true" : "false") +
               ",\"gunIndex\":" + std::to_string(r.gunIndex) +
               ",\"gunUpgradeValue\":" + std::to_string(r.gunUpgradeValue) +
               ",\"gunLevel\":" + std::to_string(r.gunLevel) +
               ",\"totalCoinSpend\":" + std::to_string(r.totalCoinSpend) + "}";
    }
    static std::string LayoutText(const std::vector<BuildUIData>& records) {
        std::string out = "{\"buildUIDataList\":[";
        for (size_t i = 0; i < records.size(); ++i) out += (i ? "," : "") + Text(records[i]);
        return out + "]}";
    }

    static void ExpectRecord(const BuildingUIData& live, const BuildUIData& saved) {
        EXPECT_EQ(live.buildIndex, saved.buildIndex);
        EXPECT_EQ(live.upgradeValue, saved.upgradeValue);
        EXPECT_EQ(live.hpValue, saved.hpValue);
        EXPECT_EQ(live.buildingLevel, saved.buildLevel);
        EXPECT_EQ(live.isContainGun, saved.isContainGun);
        EXPECT_EQ(live.gunIndex, saved.gunIndex);
        EXPECT_EQ(live.gunUpgradeValue, saved.gunUpgradeValue);
        EXPECT_EQ(live.gunLevel, saved.gunLevel);
        EXPECT_EQ(live.coinSpendToUpgrade, saved.totalCoinSpend);
    }

    /// Loads the environment and asks for the restore at that moment, as the home screen does.
    BuildingManager* StartRestore() {
        BuildingManager* m = LoadEnvironment();
        restoreStart = world->time();
        m->FetchGameData();
        return m;
    }

    double restoreStart = 0;
};

} // namespace battlefield_testing
