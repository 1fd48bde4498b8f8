// The hub with real components: they join in OnEnable and leave in OnDisable, as every game component does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Script/Actions.h"
#include "support/WorldFixture.h"

using namespace engine;

namespace {

// Checks that components which join the static action hub in OnEnable and leave it in OnDisable
// are called while they are enabled and not otherwise. Both listener types write into this shared
// list, so its order shows the order in which the hub called them. The list and the hub outlive a
// single test, so SetUp empties the list and TearDown expects both actions to have no subscribers
// left.
std::vector<std::string> calls;

class SellListener : public Component {
public:
    void OnEnable() override { Actions::OnSellBuilding.Subscribe(this, &SellListener::OnSellBuilding); }
    void OnDisable() override { Actions::OnSellBuilding.Unsubscribe(this, &SellListener::OnSellBuilding); }
    void OnSellBuilding(int n) { calls.push_back(name() + ":" + std::to_string(n)); }
};

class DeathListener : public Component {
public:
    std::string uId;
    int deaths = 0;
    void OnEnable() override { Actions::OnDeath.Subscribe(this, &DeathListener::OnDeath); }
    void OnDisable() override { Actions::OnDeath.Unsubscribe(this, &DeathListener::OnDeath); }
    void OnDeath(const std::string& id, bool) {
        calls.push_back(name());
        // A raise reaches listeners of any id, so the filter sits here: with uId "a", a raise for
        // "b" adds a call but no death.
        if (id == uId) ++deaths;
    }
};

class HubSubscribersTest : public testing_support::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        calls.clear();
    }
    void TearDown() override {
        // The world goes first, because OnDisable has to run before the counts below can reach
        // zero.
        WorldTest::TearDown();
        // Every component left the hub on its way out of the world.
        EXPECT_EQ(Actions::OnSellBuilding.Count(), 0u);
        EXPECT_EQ(Actions::OnDeath.Count(), 0u);
    }
};

TEST_F(HubSubscribersTest, RaisingWithNoSubscriberDoesNothing) {
    Actions::OnStartGame.Raise();
    Actions::OnSellBuilding.Raise(1);
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(Debug::Lines().empty());
}

TEST_F(HubSubscribersTest, SubscribersAreCalledInTheOrderTheyWereEnabledAndOncePerReEnable) {
    SellListener* second = GameObject::Create("Second")->AddComponent<SellListener>();
    second->SetEnabled(false);
    GameObject::Create("First")->AddComponent<SellListener>();
    // Second had joined before First, but leaving gave up its place; enabling it again puts it
    // behind First.
    second->SetEnabled(true);
    Actions::OnSellBuilding.Raise(3);
    EXPECT_EQ(calls, (std::vector<std::string>{"First:3", "Second:3"}));

    calls.clear();
    // Off and on twice, by object and then by component; a join without its matching leave would
    // list Second more than once.
    second->gameObject()->SetActive(false);
    second->gameObject()->SetActive(true);
    second->SetEnabled(false);
    second->SetEnabled(true);
    Actions::OnSellBuilding.Raise(4);
    EXPECT_EQ(calls, (std::vector<std::string>{"First:4", "Second:4"}));
}

TEST_F(HubSubscribersTest, DeathReachesEveryEnabledEnemyAndEachFiltersByItsId) {
    DeathListener* a = GameObject::Create("A")->AddComponent<DeathListener>();
    DeathListener* b = GameObject::Create("B")->AddComponent<DeathListener>();
    DeathListener* off = GameObject::Create("Off")->AddComponent<DeathListener>();
    a->uId = "a";
    b->uId = "b";
    off->SetEnabled(false);
    Actions::OnDeath.Raise("b", false);
    EXPECT_EQ(calls, (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(a->deaths, 0);
    EXPECT_EQ(b->deaths, 1);
}

TEST_F(HubSubscribersTest, DestroyedComponentHasLeftTheHub) {
    SellListener* s = GameObject::Create("Gone")->AddComponent<SellListener>();
    Destroy(s->gameObject());
    // The frame lets the destruction take place before the raise.
    world->Frame(kFrame);
    Actions::OnSellBuilding.Raise(1);
    EXPECT_TRUE(calls.empty());
}

} // namespace
