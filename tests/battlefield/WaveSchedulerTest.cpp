// The wave scheduler: the timetable of groups and waves, the spawners, the end steps and the win check, the
// death bookkeeping, the game-over shrink and the claim of the nearest enemy. Frames are 1/64 s, so 64
// frames are one second exactly.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "Script/EnemyManager.h"
#include "Script/PlayerDataPrefs.h"
#include "Script/UIManager.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "support/WorldFixture.h"

namespace {

using engine::GameObject;

constexpr int kSecond = 64; // frames
const char* const kKinds[] = {"Type1", "Type2", "Type3", "Type4", "Type5",
                              "Type6", "Boss1", "Boss2", "Boss3"};
const glm::vec3 kTemplateScale{1.5f, 2.0f, 1.5f};

EnemyDetail Group(EnemyType type, int count, float seconds, bool continues = false) {
    EnemyDetail group;
    group.isContinueSpawn = continues;
    group.enemyType = type;
    group.totalFollowerSpawn = count;
    group.totalTimeToSpawn = seconds;
    return group;
}

Wave WaveOf(std::vector<EnemyDetail> groups) {
    Wave wave;
    wave.followers = std::move(groups);
    return wave;
}

class SchedulerTest : public testing_support::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        engine::PlayerPrefs::Close();
        PlayerDataPrefs::SetIsSecondUpgradeTutorialComplete(true);

        // The screen manager as the scheduler meets it, kept switched off so that its own screens never
        // start: the wave bar, the reward totals and the screens the scheduler opens.
        GameObject* uiObject = GameObject::Create("UIManager");
        uiObject->SetActive(false);
        ui = uiObject->AddComponent<Dunmarch::UIManager>();
        bar = GameObject::Create("WaveSlider")->AddComponent<engine::Slider>();
        ui->waveSlider = bar;
        ui->winScreenCoinText = GameObject::Create("WinCoinText")->AddComponent<engine::Text>();
        ui->winScreenDiamondText = GameObject::Create("WinDiamondText")->AddComponent<engine::Text>();
        ui->boosterHandIcon = GameObject::Create("BoosterHandIcon");
        ui->boostBase = GameObject::Create("BoostBase");
        for (ScreenName name : {ScreenName::GameScreen, ScreenName::WinScreen, ScreenName::TutorialScreen})
            ui->gameScreens.push_back({name, GameObject::Create(ScreenObjectName(name))});
        Dunmarch::UIManager::instance = ui;

        for (int i = 0; i < 9; ++i) {
            templates[i] = GameObject::CreateTemplate(kKinds[i]);
            templates[i]->transform()->SetLocalScale(kTemplateScale);
            templates[i]->transform()->SetLocalEulerAngles({0, 90, 0});
        }
        for (int i = 0; i < 3; ++i) {
            GameObject* point = GameObject::Create("SpawnPoint" + std::to_string(i));
            point->transform()->SetPosition({-6.0f + 6.0f * static_cast<float>(i), 0, 30});
            spawnPoints.push_back(point->transform());
        }
    }

    void TearDown() override {
        Dunmarch::UIManager::instance = nullptr;
        WorldTest::TearDown();
        engine::PlayerPrefs::Close();
    }

    /// A wave set with every template and spawn point, filled in before it wakes as the editor would, then
    /// through its first frame.
    EnemyManager* MakeManager(std::vector<Wave> waves, int reward = 0) {
        GameObject* object = GameObject::Create("Level");
        object->SetActive(false);
        auto* manager = object->AddComponent<EnemyManager>();
        manager->waves = std::move(waves);
        manager->levelDiamondRewardValue = reward;
        for (engine::Transform* point : spawnPoints) manager->spawnPoints.emplace_back(point);
        manager->Enemy1Prefab = templates[0];
        manager->Enemy2Prefab = templates[1];
        manager->Enemy3Prefab = templates[2];
        manager->Enemy4Prefab = templates[3];
        manager->Enemy5Prefab = templates[4];
        manager->Enemy6Prefab = templates[5];
        manager->Boss1Prefab = templates[6];
        manager->Boss2Prefab = templates[7];
        manager->Boss3Prefab = templates[8];
        object->SetActive(true);
        world->Frame(kFrame);
        return manager;
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) world->Frame(kFrame);
    }

    struct Placed {
        std::string kind;
        int frame; // counted from the press of Play
    };

    /// Presses Play and runs `frames` frames, noting the frame in which each enemy appeared.
    std::vector<Placed> Play(EnemyManager& manager, int frames) {
        manager.StartToSpawnEnemy();
        std::vector<Placed> placed;
        for (int frame = 1; frame <= frames; ++frame) {
            world->Frame(kFrame);
            for (size_t i = placed.size(); i < manager.enemies.size(); ++i)
                placed.push_back({manager.enemies[i]->name(), frame});
        }
        return placed;
    }

    /// A death as the enemy reports it: out of both lists, then the bookkeeping.
    static void Die(EnemyManager& manager, GameObject* enemy) {
        manager.RemoveSpecificEnemy(enemy);
        manager.RemoveEnemy(enemy);
        manager.OnEnemyDie();
        engine::Destroy(enemy);
    }

    Dunmarch::UIManager* ui = nullptr;
    engine::Slider* bar = nullptr;
    GameObject* templates[9] = {};
    std::vector<engine::Transform*> spawnPoints;
};

// --- The timetable -----------------------------------------------------------------------------------

struct PauseCase {
    const char* name;
    std::vector<EnemyDetail> groups; // one enemy each, so a group's enemy appears its time after its start
    std::vector<int> starts;         // frames after the first wave's start; -1: no spawner
    int nextWave;                    // frames after the first wave's start
};
void PrintTo(const PauseCase& c, std::ostream* os) { *os << c.name; }

class PauseTableTest : public SchedulerTest, public testing::WithParamInterface<PauseCase> {};

TEST_P(PauseTableTest, GroupsAndTheNextWaveStartWhereThePausesSay) {
    const PauseCase& c = GetParam();
    std::vector<EnemyDetail> groups = c.groups;
    for (size_t k = 0; k < groups.size(); ++k)
        if (c.starts[k] >= 0) groups[k].enemyType = static_cast<EnemyType>(k);
    // The next wave's one enemy, of a kind of its own, appears one frame after that wave starts.
    EnemyManager* manager = MakeManager({WaveOf(groups), WaveOf({Group(EnemyType::Boss3, 1, 0)})});

    const int firstWave = kSecond; // Play waits 1 s
    const std::vector<Placed> placed = Play(*manager, firstWave + c.nextWave + 2 * kSecond);

    for (size_t k = 0; k < groups.size(); ++k) {
        SCOPED_TRACE("group " + std::to_string(k));
        int seen = -1;
        for (const Placed& p : placed)
            if (c.starts[k] >= 0 && p.kind == kKinds[k]) seen = p.frame;
        if (c.starts[k] < 0) continue;
        const float t = groups[k].totalTimeToSpawn;
        const int delay = t > 0 ? static_cast<int>(std::lround(t * kSecond)) : 1;
        EXPECT_EQ(seen - delay - firstWave, c.starts[k]);
    }
    int next = -1;
    for (const Placed& p : placed)
        if (p.kind == "Boss3") next = p.frame;
    EXPECT_EQ(next - 1 - firstWave, c.nextWave);
    EXPECT_EQ(placed.size(), static_cast<size_t>(std::count_if(c.starts.begin(), c.starts.end(),
                                                               [](int s) { return s >= 0; })) +
                                 1);
}

const EnemyType kUnknown = static_cast<EnemyType>(42);

INSTANTIATE_TEST_SUITE_P(
    Schedule, PauseTableTest,
    testing::Values(
        // G1 continues: one frame after G0; the run closes with t(1) + t(0); G2 then 5 s.
        PauseCase{"WorkedExample",
                  {Group(EnemyType::Type1, 1, 6), Group(EnemyType::Type1, 1, 4, true),
                   Group(EnemyType::Type1, 1, 5)},
                  {0, 1, 1 + 10 * kSecond},
                  1 + 15 * kSecond},
        PauseCase{"PlainGroupsWaitTheirOwnTime",
                  {Group(EnemyType::Type1, 1, 2), Group(EnemyType::Type1, 1, 3)},
                  {0, 2 * kSecond},
                  5 * kSecond},
        PauseCase{"ContinuingFirstGroupWaitsItsOwnTime",
                  {Group(EnemyType::Type1, 1, 3, true), Group(EnemyType::Type1, 1, 2)},
                  {0, 3 * kSecond},
                  5 * kSecond},
        // Only the last group of the run and the one before it count, however long the run.
        PauseCase{"LongRunClosesWithItsLastTwoTimes",
                  {Group(EnemyType::Type1, 1, 1), Group(EnemyType::Type1, 1, 2, true),
                   Group(EnemyType::Type1, 1, 3, true), Group(EnemyType::Type1, 1, 1)},
                  {0, 1, 2, 2 + 5 * kSecond},
                  2 + 6 * kSecond},
        // A continuing last group ends the wave in its own start frame.
        PauseCase{"ContinuingLastGroupLeavesNoPause",
                  {Group(EnemyType::Type1, 1, 2), Group(EnemyType::Type1, 1, 1, true),
                   Group(EnemyType::Type1, 1, 1, true), Group(EnemyType::Type1, 1, 1, true)},
                  {0, 1, 2, 3},
                  3},
        // A time of 0 is a wait of one frame.
        PauseCase{"ZeroTimeWaitsOneFrame",
                  {Group(EnemyType::Type1, 1, 0), Group(EnemyType::Type1, 1, 1)},
                  {0, 1},
                  1 + kSecond},
        // An unknown kind starts nothing and costs no time.
        PauseCase{"UnknownKindCostsNoTime",
                  {Group(EnemyType::Type1, 1, 2), Group(kUnknown, 1, 9), Group(EnemyType::Type1, 1, 3)},
                  {0, -1, 2 * kSecond},
                  5 * kSecond}),
    [](const testing::TestParamInfo<PauseCase>& info) { return std::string(info.param.name); });

TEST_F(SchedulerTest, AGroupOfFivePlacesOneEveryTwoSecondsAtSpawnPointsGrowingIn025s) {
    EnemyManager* manager = MakeManager({WaveOf({Group(EnemyType::Type2, 5, 10)})});
    manager->StartToSpawnEnemy();
    Frames(kSecond); // the group's turn comes

    for (int m = 1; m <= 5; ++m) {
        SCOPED_TRACE("enemy " + std::to_string(m));
        Frames(2 * kSecond - 1);
        ASSERT_EQ(manager->enemies.size(), static_cast<size_t>(m - 1));
        Frames(1);
        ASSERT_EQ(manager->enemies.size(), static_cast<size_t>(m));
        GameObject* enemy = manager->enemies.back().get();
        ASSERT_NE(enemy, nullptr);
        EXPECT_EQ(enemy->name(), "Type2");
        EXPECT_EQ(manager->enemiesList.back(), enemy);
        EXPECT_EQ(enemy->transform()->parent(), nullptr);
        EXPECT_TRUE(enemy->transform()->rotation() == glm::quat(1, 0, 0, 0)); // not the template's turn
        bool atPoint = false;
        for (engine::Transform* point : spawnPoints)
            atPoint = atPoint || glm::length(point->position() - enemy->transform()->position()) < 1e-5f;
        EXPECT_TRUE(atPoint);

        EXPECT_EQ(enemy->transform()->localScale(), glm::vec3(0));
        if (m == 5) {
            Frames(8);
            const glm::vec3 half = enemy->transform()->localScale();
            EXPECT_GT(half.y, 0);
            EXPECT_LT(half.y, kTemplateScale.y);
            Frames(8);
            EXPECT_EQ(enemy->transform()->localScale(), kTemplateScale);
        }
    }
    EXPECT_EQ(manager->enemiesList.size(), 5u);
}

TEST_F(SchedulerTest, UnknownKindCountsInTheWaveTotalButPlacesNothing) {
    EnemyManager* manager = MakeManager(
        {WaveOf({Group(EnemyType::Type1, 2, 2), Group(kUnknown, 5, 9), Group(EnemyType::Boss1, 1, 1)})});
    const std::vector<Placed> placed = Play(*manager, 10 * kSecond);
    EXPECT_EQ(manager->currentWaveTotalNoOfEnemy, 8);
    EXPECT_EQ(manager->currentWaveCountEnemy, 8);
    ASSERT_EQ(placed.size(), 3u);
    EXPECT_EQ(placed[2].kind, "Boss1");
}

// The template of a group, or every spawn point, missing: one error line per group, nothing placed, and the
// timetable and the other groups go on.
struct MissingCase {
    const char* name;
    bool clearType1Template;
    bool clearSpawnPoints;
    int errorLines;
    size_t placed;
};
void PrintTo(const MissingCase& c, std::ostream* os) { *os << c.name; }

class MissingPartsTest : public SchedulerTest, public testing::WithParamInterface<MissingCase> {};

TEST_P(MissingPartsTest, OneErrorPerGroupAndTheScheduleGoesOn) {
    const MissingCase& c = GetParam();
    EnemyManager* manager =
        MakeManager({WaveOf({Group(EnemyType::Type1, 3, 3), Group(EnemyType::Type2, 2, 2)}),
                     WaveOf({Group(EnemyType::Type1, 0, 1)})},
                    6);
    if (c.clearType1Template) manager->Enemy1Prefab = nullptr;
    if (c.clearSpawnPoints) manager->spawnPoints.clear();
    engine::Debug::Clear();

    const std::vector<Placed> placed = Play(*manager, 10 * kSecond);
    EXPECT_EQ(placed.size(), c.placed);
    int errors = 0;
    for (const engine::LogLine& line : engine::Debug::Lines())
        if (line.level == engine::LogLevel::Error && line.text.find("places no enemy") != std::string::npos)
            ++errors;
    EXPECT_EQ(errors, c.errorLines);
    if (!c.clearSpawnPoints) {
        ASSERT_EQ(placed.size(), 2u);
        EXPECT_EQ(placed[0].frame, kSecond + 3 * kSecond + kSecond); // Type2 after Type1's 3 s pause
    }
    // The end steps still came: 1 s wait, 3 s, 2 s, then the empty group's 1 s pause.
    EXPECT_EQ(ui->winRewardDiamondValue, 6);
}

INSTANTIATE_TEST_SUITE_P(Schedule, MissingPartsTest,
                         testing::Values(MissingCase{"NoTemplate", true, false, 1, 2},
                                         MissingCase{"NoSpawnPoints", false, true, 2, 0}),
                         [](const testing::TestParamInfo<MissingCase>& info) {
                             return std::string(info.param.name);
                         });

// --- The first frame, the end steps and the win check ------------------------------------------------

TEST_F(SchedulerTest, EmptyWavesGiveAnEmptyBarAndNoEndSteps) {
    bar->SetMaxValue(5);
    PlayerDataPrefs::SetCurrentLevel(3);
    EnemyManager* manager = MakeManager({}, 9);
    EXPECT_EQ(bar->maxValue(), 0);

    Play(*manager, 10 * kSecond);
    EXPECT_TRUE(manager->enemies.empty());
    EXPECT_EQ(ui->winRewardDiamondValue, 0);
    EXPECT_EQ(PlayerDataPrefs::CurrentLevel(), 3); // no win check ran, though no enemy is left
    EXPECT_FALSE(ui->canWeBoostGameInTutorial);
}

TEST_F(SchedulerTest, TheBarGetsOneUnitPerWave) {
    MakeManager({WaveOf({}), WaveOf({}), WaveOf({})});
    EXPECT_EQ(bar->maxValue(), 3);
}

// The last pause ends 2 s after Play (1 s wait, then the group's 1 s). With the second tutorial not done,
// the hint comes 2 s later and only then the reward and the win check; otherwise they come at once.
struct EndStepsCase {
    const char* name;
    bool tutorialDone;
    int rewardFrame; // frames after Play
    int winFrame;
};
void PrintTo(const EndStepsCase& c, std::ostream* os) { *os << c.name; }

class EndStepsTest : public SchedulerTest, public testing::WithParamInterface<EndStepsCase> {};

TEST_P(EndStepsTest, RewardAndWinCheckComeWhenTheTutorialFlagSays) {
    const EndStepsCase& c = GetParam();
    PlayerDataPrefs::SetIsSecondUpgradeTutorialComplete(c.tutorialDone);
    PlayerDataPrefs::SetCurrentLevel(4);
    ui->winRewardDiamondValue = 1;
    EnemyManager* manager = MakeManager({WaveOf({Group(EnemyType::Type1, 1, 1)})}, 7);
    manager->StartToSpawnEnemy();

    Frames(c.rewardFrame - 1);
    EXPECT_EQ(ui->winRewardDiamondValue, 1);
    Frames(1);
    EXPECT_EQ(ui->winRewardDiamondValue, 8);
    // The one enemy came with the last pause's end; once it has died nothing is left to fight.
    ASSERT_EQ(manager->enemies.size(), 1u);
    Die(*manager, manager->enemies[0].get());

    Frames(c.winFrame - c.rewardFrame - 1);
    EXPECT_EQ(PlayerDataPrefs::CurrentLevel(), 4);
    Frames(1);
    EXPECT_EQ(PlayerDataPrefs::CurrentLevel(), 5);
    Frames(5 * kSecond); // the check stopped itself
    EXPECT_EQ(PlayerDataPrefs::CurrentLevel(), 5);
    EXPECT_EQ(ui->winRewardDiamondValue, 8);
}

INSTANTIATE_TEST_SUITE_P(Schedule, EndStepsTest,
                         testing::Values(EndStepsCase{"TutorialPending", false, 4 * kSecond, 5 * kSecond},
                                         EndStepsCase{"TutorialDone", true, 2 * kSecond, 3 * kSecond}),
                         [](const testing::TestParamInfo<EndStepsCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(SchedulerTest, TheBoosterHintOpensTwoSecondsAfterTheLastPauseOnlyWhileTheTutorialIsPending) {
    for (bool done : {false, true}) {
        SCOPED_TRACE(done ? "tutorial done" : "tutorial pending");
        ui->canWeBoostGameInTutorial = false;
        PlayerDataPrefs::SetIsSecondUpgradeTutorialComplete(done);
        EnemyManager* manager = MakeManager({WaveOf({Group(EnemyType::Type1, 0, 1)})});
        manager->StartToSpawnEnemy();
        Frames(4 * kSecond - 1);
        EXPECT_FALSE(ui->canWeBoostGameInTutorial);
        Frames(1);
        EXPECT_EQ(ui->canWeBoostGameInTutorial, !done);
    }
}

TEST_F(SchedulerTest, WinComesWithinASecondOfTheLastDeathAndNotWhileAClaimedEnemyLives) {
    PlayerDataPrefs::SetCurrentLevel(2);
    // Both enemies are placed by frame 96 after Play, when the last pause ends: the checks come at frames
    // 160, 224, 288, 352 ...
    EnemyManager* manager = MakeManager({WaveOf({Group(EnemyType::Type1, 2, 0.5f)})});
    manager->StartToSpawnEnemy();
    Frames(2 * kSecond);
    ASSERT_EQ(manager->enemies.size(), 2u);

    engine::Transform* building = GameObject::Create("Building")->transform();
    GameObject* claimed = manager->FindNearestEnemy(1000, building);
    ASSERT_NE(claimed, nullptr);
    GameObject* other =
        manager->enemies[0].get() == claimed ? manager->enemies[1].get() : manager->enemies[0].get();
    Die(*manager, other);
    Frames(3 * kSecond);                           // frame 320
    EXPECT_EQ(PlayerDataPrefs::CurrentLevel(), 2); // the claimed one is still in `enemies`

    Frames(10);
    Die(*manager, claimed); // frame 330, 22 frames before the next check
    Frames(21);
    EXPECT_EQ(PlayerDataPrefs::CurrentLevel(), 2);
    Frames(1);
    EXPECT_EQ(PlayerDataPrefs::CurrentLevel(), 3);
}

// --- Deaths and the wave bar --------------------------------------------------------------------------

TEST_F(SchedulerTest, EachDeathAddsOneOverTheCurrentWavesTotalAndAnEmptyWaveFillsTheBar) {
    // Wave 0: 2 enemies; wave 1: 4 (one group of 4 placed over 8 s); wave 2: none.
    EnemyManager* manager = MakeManager(
        {WaveOf({Group(EnemyType::Type1, 2, 1)}), WaveOf({Group(EnemyType::Type2, 4, 8)}), WaveOf({})});
    bar->SetValue(0);
    manager->StartToSpawnEnemy();
    Frames(kSecond + kSecond / 2); // the first of wave 0 is there, wave 0 is the current one
    ASSERT_EQ(manager->enemies.size(), 1u);
    Die(*manager, manager->enemies[0].get());
    EXPECT_FLOAT_EQ(bar->value(), 0.5f);
    EXPECT_EQ(manager->currentWaveCountEnemy, 1);

    Frames(kSecond); // wave 1 has begun; wave 0's second enemy is still alive
    ASSERT_EQ(manager->currentWaveTotalNoOfEnemy, 4);
    Die(*manager, manager->enemies[0].get());
    EXPECT_FLOAT_EQ(bar->value(), 0.75f);

    Frames(8 * kSecond); // wave 2, empty, is the current one now
    ASSERT_EQ(manager->currentWaveTotalNoOfEnemy, 0);
    ASSERT_FALSE(manager->enemies.empty());
    Die(*manager, manager->enemies[0].get());
    EXPECT_EQ(bar->value(), bar->maxValue());
}

// --- Game over ------------------------------------------------------------------------------------------

TEST_F(SchedulerTest, GameOverShrinksTheEnemiesOneAfterAnotherAndTheLevelCannotBeWonAfterwards) {
    EnemyManager* manager = MakeManager({});
    std::vector<engine::Ref<GameObject>> four;
    for (int i = 0; i < 4; ++i) {
        GameObject* enemy = GameObject::Create("Enemy" + std::to_string(i));
        manager->enemies.emplace_back(enemy);
        manager->enemiesList.emplace_back(enemy);
        four.emplace_back(enemy);
    }
    manager->ScaleAndDestroyEnemies();

    Frames(kSecond);
    // A 0.3 s wait ends on its 20th frame of 1/64 s: one enemy every 20 frames, the last about 2.2 s on.
    for (int m = 0; m < 4; ++m) {
        SCOPED_TRACE("enemy " + std::to_string(m));
        Frames(10);
        ASSERT_TRUE(four[m]);
        const float scale = four[m]->transform()->localScale().x;
        EXPECT_GT(scale, 0);
        EXPECT_LT(scale, 1);
        if (m + 1 < 4) {
            EXPECT_EQ(four[m + 1]->transform()->localScale(), glm::vec3(1));
        }
        Frames(9);
        EXPECT_TRUE(four[m]);
        Frames(1);
        EXPECT_FALSE(four[m]);
    }
    EXPECT_EQ(manager->enemies.size(), 4u); // the shrink leaves its enemies in the lists
    EXPECT_EQ(manager->enemiesList.size(), 4u);

    PlayerDataPrefs::SetCurrentLevel(6);
    manager->StartCoroutine(manager->CheckPlayerWinCondition());
    Frames(3 * kSecond);
    EXPECT_EQ(PlayerDataPrefs::CurrentLevel(), 6);
}

TEST_F(SchedulerTest, AnEnemyDyingWhileItShrinksDoesNotSpareTheNextOne) {
    EnemyManager* manager = MakeManager({});
    std::vector<engine::Ref<GameObject>> three;
    for (int i = 0; i < 3; ++i) {
        GameObject* enemy = GameObject::Create("Enemy" + std::to_string(i));
        manager->enemies.emplace_back(enemy);
        three.emplace_back(enemy);
    }
    manager->ScaleAndDestroyEnemies();
    Frames(kSecond + 10);
    manager->RemoveEnemy(three[0].get()); // its death takes it out of the list mid-shrink
    Frames(10 + 2 * 20);
    for (const auto& enemy : three) EXPECT_FALSE(enemy);
}

// --- The claim --------------------------------------------------------------------------------------------

struct ClaimCase {
    const char* name;
    std::vector<glm::vec3> enemies;
    float minDistance;
    int claimed;   // index, -1 for none
    int gone = -1; // index of an enemy destroyed before the claim
};
void PrintTo(const ClaimCase& c, std::ostream* os) { *os << c.name; }

class ClaimTest : public SchedulerTest, public testing::WithParamInterface<ClaimCase> {};

TEST_P(ClaimTest, TheNearestUnclaimedEnemyStrictlyInsideTheRangeIsTakenOutOfTheList) {
    const ClaimCase& c = GetParam();
    EnemyManager* manager = MakeManager({});
    std::vector<GameObject*> objects;
    for (const glm::vec3& at : c.enemies) {
        GameObject* enemy = GameObject::Create("Enemy");
        enemy->transform()->SetPosition(at);
        manager->enemiesList.emplace_back(enemy);
        manager->enemies.emplace_back(enemy);
        objects.push_back(enemy);
    }
    if (c.gone >= 0) {
        engine::Destroy(objects[static_cast<size_t>(c.gone)]);
        Frames(1);
    }
    GameObject* building = GameObject::Create("Building");
    building->transform()->SetPosition({0, 5, 0});

    GameObject* got = manager->FindNearestEnemy(c.minDistance, building->transform());
    if (c.claimed < 0) {
        EXPECT_EQ(got, nullptr);
        EXPECT_EQ(manager->enemiesList.size(), c.enemies.size());
        return;
    }
    ASSERT_EQ(got, objects[static_cast<size_t>(c.claimed)]);
    EXPECT_EQ(manager->enemiesList.size(), c.enemies.size() - 1);
    for (const auto& e : manager->enemiesList) EXPECT_NE(e.get(), got);
    EXPECT_EQ(manager->enemies.size(), c.enemies.size()); // still alive for the win check
    EXPECT_EQ(manager->FindNearestEnemy(c.minDistance, building->transform()) == got, false);
}

INSTANTIATE_TEST_SUITE_P(
    Claim, ClaimTest,
    testing::Values(ClaimCase{"NearestOfSeveral", {{6, 0, 0}, {3, 0, 4}, {0, 0, 2}}, 10, 2},
                    ClaimCase{"TieGoesToTheEarlier", {{3, 0, 0}, {0, 0, -3}}, 10, 0},
                    ClaimCase{"TieGoesToTheEarlierEitherWay", {{0, 0, -3}, {3, 0, 0}}, 10, 0},
                    ClaimCase{"AtTheRangeIsOutside", {{3, 0, 4}}, 5, -1},
                    ClaimCase{"JustInsideTheRange", {{3, 0, 3.99f}}, 5, 0},
                    ClaimCase{"HeightIsIgnored", {{2, 5, 0}, {1, -60, 0}}, 1.5f, 1},
                    ClaimCase{"GoneEnemiesAreSkipped", {{1, 0, 0}, {2, 0, 0}}, 10, 1, 0},
                    ClaimCase{"EmptyList", {}, 10, -1}),
    [](const testing::TestParamInfo<ClaimCase>& info) { return std::string(info.param.name); });

TEST_F(SchedulerTest, RemovingWhatIsNotThereChangesNothing) {
    EnemyManager* manager = MakeManager({});
    GameObject* kept = GameObject::Create("Enemy");
    GameObject* gone = GameObject::Create("Gone");
    manager->enemiesList.emplace_back(gone);
    manager->enemiesList.emplace_back(kept);
    manager->enemies.emplace_back(kept);
    engine::Destroy(gone);
    Frames(1);
    manager->RemoveSpecificEnemy(nullptr); // must not take the dead entry for it
    manager->RemoveEnemy(nullptr);
    manager->RemoveEnemy(GameObject::Create("Stranger"));
    EXPECT_EQ(manager->enemiesList.size(), 2u);
    EXPECT_EQ(manager->enemies.size(), 1u);
    manager->RemoveSpecificEnemy(kept);
    ASSERT_EQ(manager->enemiesList.size(), 1u);
    EXPECT_FALSE(manager->enemiesList[0]);
}

} // namespace
