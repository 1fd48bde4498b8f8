#pragma once
// A tower on a battlefield with a level being played: armed storeys restored from records, enemies made by
// hand (health, an animation controller whose switch tells life from death, a burning effect, a trigger
// body tagged "Enemy" carried by a kinematic body) and put on the level's lists, a sound table for the gun
// sounds, and the game time stepped in frames of 1/64 s.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Script/Actions.h"
#include "Script/Building.h"
#include "Script/EnemyController.h"
#include "Script/EnemyManager.h"
#include "Script/HealthController.h"
#include "battlefield/BattlefieldFixture.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/FeedbackPlayer.h"
#include "engine/render/ParticleSystem.h"
#include "kit/AudioManager.h"
#include "kit/GameManager.h"

namespace battlefield_testing {

class GunTest : public BattlefieldTest {
protected:
    void SetUp() override {
        BattlefieldTest::SetUp();
        VarnelKit::AudioManager::instance = nullptr;
        VarnelKit::GameManager::settingPreset = std::make_shared<VarnelKit::SettingPreset>();
        VarnelKit::GameManager::settingPreset->IsSoundEnable = 1;
        VarnelKit::GameManager::settingPreset->IsHapticEnable = 0;
        MakeSoundTable();
        LoadEnvironment();
        Step(); // the tower manager's first frame picks the level's wave set
        ASSERT_NE(waves(), nullptr);
    }
    void TearDown() override {
        BattlefieldTest::TearDown();
        VarnelKit::GameManager::settingPreset.reset();
        VarnelKit::AudioManager::instance = nullptr;
    }

    void Step() { world->Frame(kFrame); }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) Step();
    }

    static EnemyManager* waves() { return manager()->currentLevelEnemyManager.get(); }

    /// A storey restored with `gun` at its first gun level and step, its first frame run and its spawn
    /// growth over, so its transforms stand where they will while it fires. The newest storey is the ground
    /// one at (0, 0.5, 0); earlier ones move up a slot.
    Building* Armed(int gun) {
        BuildUIData r;
        r.buildIndex = static_cast<int>(manager()->buildingsList.size()) + 1;
        r.buildLevel = 1;
        r.isContainGun = gun != 6;
        r.gunIndex = gun;
        if (gun != 6) {
            r.hpValue = gameData->weapons[gun].buildData[0].health;
            r.upgradeValue = gameData->weapons[gun].buildData[0].upgradeCost;
        }
        manager()->copyBuildData = {r};
        manager()->SpawnBuilding(false, r.buildIndex, false, false);
        Building* b = manager()->buildingsList.back().get();
        Steps(20); // past the 0.25 s growth
        return b;
    }

    struct Enemy {
        engine::GameObject* object = nullptr;
        HealthController* health = nullptr;
        EnemyController* controller = nullptr;
        engine::Animator* animator = nullptr;
        engine::ParticleSystem* fire = nullptr;
    };

    /// An enemy standing at `at` with `health`, alive, on both of the level's lists unless `listed` is false.
    Enemy MakeEnemy(glm::vec3 at, float health = 1000, bool listed = true) {
        Enemy e;
        e.object = engine::GameObject::Create("Enemy" + std::to_string(++enemyCount_));
        e.object->SetActive(false);
        e.object->SetTag("Enemy");
        e.object->transform()->SetPosition(at);
        e.health = e.object->AddComponent<HealthController>();
        e.health->Init("enemy-" + std::to_string(enemyCount_), health);
        auto* numbers = e.object->AddComponent<engine::FeedbackPlayer>();
        numbers->kind = engine::FeedbackKind::FloatingText;
        numbers->feedbackName = "FloatingDamage";
        e.health->floatDamageFeedback = numbers;
        e.animator = e.object->AddComponent<engine::Animator>();
        auto* body = e.object->AddComponent<engine::CapsuleCollider>();
        body->SetIsTrigger(true);
        body->SetRadius(0.45f);
        body->SetHeight(2);
        body->SetCenter({0, 1, 0});
        e.object->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
        engine::GameObject* flames = engine::GameObject::Create("FireParticle", e.object->transform());
        flames->SetActive(false);
        e.fire = flames->AddComponent<engine::ParticleSystem>();
        e.fire->playOnAwake = false;
        e.controller = e.object->AddComponent<EnemyController>();
        e.controller->healthController = e.health;
        e.controller->animator = e.animator;
        e.controller->fireParticle = e.fire;
        e.controller->maincollider = body;
        e.controller->properties.health = health;
        e.object->SetActive(true);
        if (listed) {
            waves()->enemiesList.emplace_back(e.object);
            waves()->enemies.emplace_back(e.object);
        }
        return e;
    }

    static bool Listed(const engine::GameObject* enemy) {
        for (const auto& ref : waves()->enemiesList)
            if (ref.get() == enemy) return true;
        return false;
    }

    /// The clips played since the last ClearSounds, by sound name.
    std::vector<std::string> Sounds() const {
        std::vector<std::string> names;
        for (const auto& play : engine::Audio::System().nullDevice()->plays()) names.push_back(play.clip);
        return names;
    }
    static void ClearSounds() { engine::Audio::System().nullDevice()->ClearPlays(); }

    /// Floating damage numbers shown so far (hits that pass isEnemy).
    int FloatingNumbers() const {
        int n = 0;
        for (const auto& play : world->Service<engine::FeedbackSystem>().plays())
            if (play.kind == engine::FeedbackKind::FloatingText) ++n;
        return n;
    }

private:
    // Each gun sound plays a clip named after it, so the device's record reads as the sound names.
    static void MakeSoundTable() {
        engine::GameObject* go = engine::GameObject::Create("AudioManager");
        go->SetActive(false);
        auto* audio = go->AddComponent<VarnelKit::AudioManager>();
        for (const char* name : {"BulletAttack", "LaserAttack", "TeslaAttack"}) {
            VarnelKit::Sounds s;
            s.Name = name;
            s.clip = std::make_shared<engine::AudioClip>(name, std::vector<float>(441, 0.1f));
            audio->sounds.push_back(s);
        }
        go->SetActive(true);
    }

    int enemyCount_ = 0;
};

} // namespace battlefield_testing
