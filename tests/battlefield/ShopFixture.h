#pragma once
// A tower between levels: the battlefield with a screen manager as a service, the kit's sound table and
// floating alerts, the tutorial behind the player (level 2, every hint used up), and stored records that
// tests restore as armed storeys. Sounds and alerts read back by their names and texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Script/Building.h"
#include "Script/PlayerDataPrefs.h"
#include "battlefield/BattlefieldFixture.h"
#include "content/KitObjects.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/platform/Files.h"
#include "engine/platform/JsonRecord.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "kit/AudioManager.h"
#include "kit/GameManager.h"
#include "kit/VarnelUtilities.h"
#include "support/KitRecords.h"

namespace battlefield_testing {

class ShopTest : public BattlefieldTest {
protected:
    void SetUp() override {
        BattlefieldTest::SetUp();
        ForgetKit();
        PlayerDataPrefs::SetIsTutorialComplete(true);
        PlayerDataPrefs::SetCurrentLevel(2);
        PlayerDataPrefs::SetIsFirstTimeGunUpgrade(true);
        PlayerDataPrefs::SetIsFirstTimeGunHealthUpgrade(true);
        PlayerDataPrefs::SetIsSelectFirstGun(true);
        withScreenManager = true;
        LoadEnvironment();
        engine::GameObject* canvas = engine::GameObject::Create("Canvas");
        canvas->AddComponent<engine::Canvas>();
        content::AddKitObjects(*canvas);
        world->Frame(kStep); // the kit's and the tower manager's first frames
        ClearSounds();
        // The scene check's lines about the bare screen manager's unset fields are not this test's.
        engine::Debug::Clear();
    }
    void TearDown() override {
        BattlefieldTest::TearDown();
        ForgetKit();
    }

    static Dunmarch::UIManager* screens() { return Dunmarch::UIManager::instance.get(); }

    /// Restores the records as the layout file would, top first, and runs until they stand and have had
    /// their first frame.
    std::vector<Building*> Restore(const std::vector<BuildUIData>& records) {
        manager()->copyBuildData = records;
        for (const BuildUIData& r : records) {
            manager()->SpawnBuilding(false, r.buildIndex, false, false);
            Run(0.3);
        }
        std::vector<Building*> tower;
        for (const auto& b : manager()->buildingsList) tower.push_back(b.get());
        return tower;
    }
    Building* RestoreOne(const BuildUIData& record) { return Restore({record}).back(); }

    static std::vector<std::string> Sounds() { return testing_support::PlayedSounds(); }
    static void ClearSounds() { engine::Audio::System().nullDevice()->ClearPlays(); }
    static std::vector<std::string> Alerts() { return testing_support::AlertsOnScreen(); }

    /// The saved layout, or an empty list when there is no readable file.
    std::vector<BuildUIData> SavedLayout() const {
        BuildUIDataListWrapper wrapper;
        std::string error;
        engine::JsonRecord::FromJson(ReadLayout(), wrapper, error);
        return wrapper.buildUIDataList;
    }

    static bool Shown(const engine::Ref<engine::GameObject>& object) {
        return object && object->activeSelf();
    }

private:
    // Singleton slots outlive the world; a stale one must not be taken for this test's objects.
    static void ForgetKit() {
        VarnelKit::AudioManager::instance = nullptr;
        VarnelKit::VarnelUtilities::instance = nullptr;
        VarnelKit::GameManager::Instance = nullptr;
        VarnelKit::GameManager::settingPreset.reset();
    }
};

} // namespace battlefield_testing
