// The event hub's declared surface (every event with its argument types) and its call order.
#include "Script/Actions.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

namespace {

using engine::Event;
using engine::GameObject;

// Only the outer const, volatile and reference are stripped, and only from A, so B is written
// bare. The argument list inside Event must match exactly: Event<std::string> would not pass for
// Event<const std::string&>.
template <class A, class B> constexpr bool kSame = std::is_same_v<std::remove_cvref_t<A>, B>;

static_assert(!std::is_default_constructible_v<Actions>, "the hub is a static holder");
static_assert(kSame<decltype(Actions::OnDeath), Event<const std::string&, bool>>);
static_assert(kSame<decltype(Actions::OnTakeDamage), Event<const std::string&>>);
static_assert(kSame<decltype(Actions::OnBuildingDestroy), Event<const std::string&>>);
static_assert(kSame<decltype(Actions::AnimationCallback), Event<const std::string&>>);
static_assert(kSame<decltype(Actions::DeathAnimCallback), Event<const std::string&>>);
// The bool function is the way back: a listener calls it to answer whoever raised the event.
static_assert(kSame<decltype(Actions::OnEnergyUse), Event<float, std::function<void(bool)>>>);
static_assert(kSame<decltype(Actions::OnLevelLose), Event<>>);
static_assert(kSame<decltype(Actions::OnGamePause), Event<>>);
static_assert(kSame<decltype(Actions::OnGameResume), Event<>>);
static_assert(kSame<decltype(Actions::OnSpeedUp), Event<bool>>);
static_assert(kSame<decltype(Actions::OnSwapBuildPosition), Event<float, float, GameObject*>>);
static_assert(kSame<decltype(Actions::OnStartGame), Event<>>);
static_assert(kSame<decltype(Actions::BoosterModeOn), Event<>>);
static_assert(kSame<decltype(Actions::BoosterModeOff), Event<>>);
static_assert(kSame<decltype(Actions::OnSelectDefence), Event<>>);
static_assert(kSame<decltype(Actions::OnUpgradeDefence), Event<DefenceType>>);
static_assert(kSame<decltype(Actions::OnSellBuilding), Event<int>>);
static_assert(kSame<decltype(Actions::BuildRemoveBtnAction), Event<bool>>);
static_assert(kSame<decltype(Actions::OnGunUpgradeUsingCard), Event<BuildingType, int>>);
static_assert(kSame<decltype(Actions::CheckUnlockGunButtonStatus), Event<float>>);
static_assert(kSame<decltype(Actions::OnFirstGunSelect), Event<>>);
static_assert(kSame<decltype(Actions::OnSecondGunSelect), Event<>>);
static_assert(kSame<decltype(Actions::OnThirdGunSelect), Event<>>);
static_assert(kSame<decltype(Actions::OnSaveManageLoad), Event<>>);
static_assert(kSame<decltype(Actions::OnUpdateCoins), Event<int>>);

// Stands in for a building: records the sold index it was told about, tagged with its own name.
struct SoldListener {
    std::string name;
    // Borrowed, and shared by both listeners, so that one list shows their calls relative to each
    // other.
    std::vector<std::string>* calls;
    void OnSellBuilding(int n) { calls->push_back(name + ":" + std::to_string(n)); }
};

TEST(ActionsTest, SellBuildingReachesEverySubscriberInSubscriptionOrder) {
    // An assertion, not an expectation: a subscriber left by another test would add calls of its
    // own, so the test stops before subscribing.
    ASSERT_EQ(Actions::OnSellBuilding.Count(), 0u) << "the hub starts empty";
    std::vector<std::string> calls;
    // Declared in the reverse of the subscription order, so calls that followed construction would
    // give second:2 before first:2 and fail.
    SoldListener second{"second", &calls}, first{"first", &calls};
    Actions::OnSellBuilding.Subscribe(&first, &SoldListener::OnSellBuilding);
    Actions::OnSellBuilding.Subscribe(&second, &SoldListener::OnSellBuilding);
    Actions::OnSellBuilding.Raise(2);
    // Leave the process-wide hub as found before asserting.
    Actions::OnSellBuilding.Unsubscribe(&second, &SoldListener::OnSellBuilding);
    // Takes the same object and method pair as Subscribe. Both listeners are locals, so an entry
    // left behind would point at a dead object once the test returns.
    Actions::OnSellBuilding.Unsubscribe(&first, &SoldListener::OnSellBuilding);
    EXPECT_EQ(calls, (std::vector<std::string>{"first:2", "second:2"}));
    EXPECT_EQ(Actions::OnSellBuilding.Count(), 0u);
}

TEST(ActionsTest, EventsCarryTheirArgumentsThrough) {
    struct Enemy {
        std::string got;
        // Starts false so that only the raised true can set it.
        bool chakri = false;
        void OnDeath(const std::string& uId, bool isChakri) {
            got = uId;
            chakri = isChakri;
        }
        bool answered = false;
        // Answers during the call itself; the amount is unnamed because this listener ignores it.
        void OnEnergyUse(float, std::function<void(bool)> done) { done(true); }
    } enemy;
    Actions::OnDeath.Subscribe(&enemy, &Enemy::OnDeath);
    // The literal becomes a temporary string that lives only until this statement ends, which is
    // why OnDeath copies it into got instead of keeping the reference.
    Actions::OnDeath.Raise("c0ffee", true);
    Actions::OnDeath.Unsubscribe(&enemy, &Enemy::OnDeath);
    EXPECT_EQ(enemy.got, "c0ffee");
    EXPECT_TRUE(enemy.chakri);

    Actions::OnEnergyUse.Subscribe(&enemy, &Enemy::OnEnergyUse);
    // The lambda holds enemy by reference, so done(true) inside the listener sets answered on this
    // same object, even if the function wrapper is copied on the way.
    Actions::OnEnergyUse.Raise(0.2f, [&](bool ok) { enemy.answered = ok; });
    Actions::OnEnergyUse.Unsubscribe(&enemy, &Enemy::OnEnergyUse);
    EXPECT_TRUE(enemy.answered);
}

} // namespace
