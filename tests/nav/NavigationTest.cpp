// Agents on a navigation mesh built from boxes: arriving and stopping (inside the stopping distance, round
// a crowded tower, not behind a wall), holding still, bad destinations and values, obstacles, enabling and
// warping. Frames are stepped by the test.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/physics/BoxCollider.h"
#include "support/WorldFixture.h"

using namespace engine;

namespace {

float Flat(glm::vec3 a, glm::vec3 b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

class NavTest : public testing_support::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // A 40 x 40 floor whose top is at y = 0, shaped by its collider.
        GameObject* ground = GameObject::Create("Ground");
        ground->transform()->SetPosition({0, -0.5f, 0});
        ground->AddComponent<BoxCollider>()->SetSize({40, 1, 40});
        ground->AddComponent<NavMeshSource>();
    }

    NavMesh& nav() { return world->Service<NavMesh>(); }

    NavMeshSource* Obstacle(const char* name, glm::vec3 position, glm::vec3 size) {
        GameObject* o = GameObject::Create(name);
        o->transform()->SetPosition(position);
        NavMeshSource* source = o->AddComponent<NavMeshSource>();
        source->SetKind(NavMeshSource::Kind::Obstacle);
        source->SetBox({0, 0, 0}, size);
        return source;
    }

    NavMeshAgent* Agent(glm::vec3 position, float stoppingDistance = 0.5f) {
        GameObject* o = GameObject::Create("Agent");
        o->transform()->SetPosition(position);
        NavMeshAgent* agent = o->AddComponent<NavMeshAgent>();
        agent->SetStoppingDistance(stoppingDistance);
        return agent;
    }

    void Seconds(double s) { world->StepFrames(static_cast<int>(std::lround(s / kFrame)), kFrame); }
};

TEST_F(NavTest, HundredAgentsFromTheEdgeReachTheTowerAndStop) {
    // A field twice as wide, the tower in its middle, and a stopping circle with room for all side by side.
    GameObject* field = GameObject::Create("Field");
    field->transform()->SetPosition({0, -0.5f, 0});
    field->AddComponent<NavMeshSource>()->SetBox({0, 0, 0}, {80, 1, 80});
    Obstacle("Tower", {0, 2, 0}, {2, 4, 2});
    constexpr float kStop = 20.0f;
    GameObject* enemy = GameObject::CreateTemplate("Enemy"); // spawned as the wave scheduler does
    enemy->AddComponent<NavMeshAgent>()->SetStoppingDistance(kStop);
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 100; ++i) {
        const float a = static_cast<float>(i) * 6.2831853f / 100.0f;
        const glm::vec3 at(36.0f * std::cos(a), 0.0f, 36.0f * std::sin(a));
        agents.push_back(world->Instantiate(*enemy, nullptr, &at)->GetComponent<NavMeshAgent>());
    }
    world->Frame(kFrame);
    // The tower's middle is off the mesh: every one measures to it, not to the rim point it snaps to.
    for (NavMeshAgent* agent : agents) ASSERT_TRUE(agent->SetDestination({0, 0, 0}));
    Seconds(30);

    std::vector<glm::vec3> settled;
    for (NavMeshAgent* agent : agents) settled.push_back(agent->transform()->position());
    Seconds(1);
    for (size_t i = 0; i < agents.size(); ++i) {
        const NavMeshAgent* agent = agents[i];
        const glm::vec3 p = agent->transform()->position();
        SCOPED_TRACE(testing::Message() << "agent " << i << " at " << p.x << ", " << p.y << ", " << p.z);
        EXPECT_TRUE(agent->hasPath());
        EXPECT_LE(Flat(p, {0, 0, 0}), kStop + 0.05f);
        EXPECT_LT(glm::length(agent->velocity()), 0.1f);
        EXPECT_LT(Flat(p, settled[i]), 0.05f); // stopped, not jostling
        EXPECT_GE(p.y, 0.0f);                  // on the mesh, just above the floor
        EXPECT_LT(p.y, 0.3f);
    }
}

TEST_F(NavTest, CrowdAtTheTowerStaysApart) {
    // Far more agents than stand in range: the crowd packs tight round the tower and behind those in range.
    GameObject* field = GameObject::Create("Field");
    field->transform()->SetPosition({0, -0.5f, 0});
    field->AddComponent<NavMeshSource>()->SetBox({0, 0, 0}, {80, 1, 80});
    Obstacle("Tower", {0, 2, 0}, {3, 4, 3});
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 300; ++i) {
        const float a = static_cast<float>(i / 2) * 6.2831853f / 150.0f;
        const float r = i % 2 ? 32.0f : 36.0f;
        agents.push_back(Agent({r * std::cos(a), 0.0f, r * std::sin(a)}, 3.0f));
    }
    world->Frame(kFrame);
    for (NavMeshAgent* agent : agents) ASSERT_TRUE(agent->SetDestination({0, 0, 0}));
    Seconds(30);

    int overlapping = 0;
    for (size_t i = 0; i < agents.size(); ++i)
        for (size_t j = i + 1; j < agents.size(); ++j) {
            const float d = Flat(agents[i]->transform()->position(), agents[j]->transform()->position());
            overlapping += d < 0.8f * (agents[i]->radius() + agents[j]->radius());
        }
    EXPECT_EQ(overlapping, 0);
}

TEST_F(NavTest, ArrivedAgentsStandStrictlyInsideTheirStoppingDistance) {
    // Callers test "flat distance < stopping distance" (an attack range, say), which one standing a hair
    // outside never passes. Each case leaves room for everyone within the distance.
    struct Case {
        const char* name;
        float tower; // footprint of a tower on the destination; 0 for open floor
        float stop;
        int agents;
    };
    const Case cases[] = {
        {"melee at a tower", 3.0f, 2.5f, 8},  {"tower, test scene's distance", 3.0f, 3.5f, 12},
        {"open floor, melee", 0.0f, 1.5f, 6}, {"open floor, short", 0.0f, 0.5f, 1},
        {"ranged", 2.0f, 8.0f, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world.reset();
        SetUp();
        if (c.tower > 0) Obstacle("Tower", {0, 2, 0}, {c.tower, 4, c.tower});
        std::vector<NavMeshAgent*> agents;
        for (int i = 0; i < c.agents; ++i) {
            const float a = static_cast<float>(i) * 6.2831853f / static_cast<float>(c.agents) + 0.3f;
            agents.push_back(Agent({17.0f * std::cos(a), 0.0f, 17.0f * std::sin(a)}, c.stop));
        }
        world->Frame(kFrame);
        for (NavMeshAgent* agent : agents) ASSERT_TRUE(agent->SetDestination({0, 0, 0}));
        Seconds(15);
        for (size_t i = 0; i < agents.size(); ++i) {
            const glm::vec3 p = agents[i]->transform()->position();
            SCOPED_TRACE(testing::Message() << "agent " << i << " at " << p.x << ", " << p.z);
            EXPECT_LT(Flat(p, {0, 0, 0}), c.stop);
            EXPECT_GT(Flat(p, {0, 0, 0}), c.stop - 1.0f); // braked near it, not run deep in
            EXPECT_LT(glm::length(agents[i]->velocity()), 0.05f);
        }
    }
}

TEST_F(NavTest, MeleeCrowdFillsTheRingRoundTheTower) {
    // More agents than the ring holds, from all sides at once: those who find a place on it stand there,
    // those who find none wait behind, and nobody stands inside another.
    struct Case {
        float tower, stop;
        int agents, atLeastInside;
    };
    for (const Case& c : {Case{3.0f, 3.0f, 30, 15}, Case{2.0f, 2.0f, 20, 8}}) {
        SCOPED_TRACE(testing::Message() << "tower " << c.tower << ", stopping distance " << c.stop);
        world.reset();
        SetUp();
        GameObject* field = GameObject::Create("Field");
        field->transform()->SetPosition({0, -0.5f, 0});
        field->AddComponent<NavMeshSource>()->SetBox({0, 0, 0}, {100, 1, 100});
        Obstacle("Tower", {0, 2, 0}, {c.tower, 4, c.tower});
        std::vector<NavMeshAgent*> agents;
        for (int i = 0; i < c.agents; ++i) {
            const float a = static_cast<float>(i) * 2.3999632f; // golden angle: no two come the same way
            const float r = 25.0f + static_cast<float>((i * 7) % 20);
            agents.push_back(Agent({r * std::cos(a), 0.0f, r * std::sin(a)}, c.stop));
        }
        world->Frame(kFrame);
        for (NavMeshAgent* agent : agents) ASSERT_TRUE(agent->SetDestination({0, 0, 0}));
        Seconds(30);

        int inside = 0, overlapping = 0;
        for (size_t i = 0; i < agents.size(); ++i) {
            const glm::vec3 p = agents[i]->transform()->position();
            inside += Flat(p, {0, 0, 0}) < c.stop;
            for (size_t j = i + 1; j < agents.size(); ++j)
                overlapping += Flat(p, agents[j]->transform()->position()) <
                               0.8f * (agents[i]->radius() + agents[j]->radius());
        }
        EXPECT_GE(inside, c.atLeastInside);
        EXPECT_EQ(overlapping, 0);
    }
}

TEST_F(NavTest, AgentInRangeBehindAWallWalksRoundIt) {
    // The destination is within the stopping distance of the wall's far side, but standing there would
    // put the wall between them: the agent walks round to the destination's side.
    Obstacle("Wall", {0, 1, 1.5f}, {10, 2, 0.4f});
    NavMeshAgent* agent = Agent({0, 0, 8}, 3.0f);
    world->Frame(kFrame);
    ASSERT_TRUE(agent->SetDestination({0, 0, 0}));
    Seconds(15);
    const glm::vec3 p = agent->transform()->position();
    EXPECT_LT(p.z, 1.0f);
    EXPECT_LT(Flat(p, {0, 0, 0}), 3.0f);
    EXPECT_LT(glm::length(agent->velocity()), 0.05f);
}

TEST_F(NavTest, OutlandishRadiusAndSpeedAreClampedAndStillArrive) {
    struct Case {
        const char* name;
        float radius, speed, acceleration;
        const char* warning;
    };
    const Case cases[] = {
        {"huge radius", 1e6f, 3.5f, 8.0f, "radius"},
        {"huge speed", 0.5f, 1e9f, 8.0f, "speed"},
        {"huge speed and acceleration", 0.5f, 1e9f, 1e9f, "speed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world.reset();
        SetUp();
        NavMeshAgent* agent = Agent({-15, 0, 0}, 0.5f);
        agent->SetRadius(c.radius);
        agent->SetSpeed(c.speed);
        agent->SetAcceleration(c.acceleration);
        EXPECT_LE(agent->radius(), NavMeshAgent::kMaxRadius);
        EXPECT_LE(agent->speed(), NavMeshAgent::kMaxSpeed);
        int warnings = 0;
        for (const LogLine& line : Debug::Lines())
            warnings += line.level == LogLevel::Warning && line.text.find(c.warning) != std::string::npos;
        EXPECT_EQ(warnings, 1);

        ASSERT_TRUE(agent->SetDestination({15, 0, 0}));
        float farthest = -100;
        for (int i = 0; i < 20 * 64; ++i) {
            world->Frame(kFrame);
            farthest = std::max(farthest, agent->transform()->position().x);
        }
        EXPECT_LT(Flat(agent->transform()->position(), {15, 0, 0}), 0.5f);
        EXPECT_LT(farthest, 15.5f); // braked in time, not thrown to the edge of the floor
    }
}

TEST_F(NavTest, AgentsBeyondRoomInRangeQueueBehindTheFirst) {
    Obstacle("Tower", {0, 2, 0}, {2, 4, 2});
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 100; ++i) {
        const float a = static_cast<float>(i) * 6.2831853f / 100.0f;
        agents.push_back(Agent({18.0f * std::cos(a), 0.0f, 18.0f * std::sin(a)}, 8.0f));
    }
    world->Frame(kFrame);
    for (NavMeshAgent* agent : agents) ASSERT_TRUE(agent->SetDestination({0, 0, 0}));
    Seconds(30);

    std::vector<glm::vec3> settled;
    for (NavMeshAgent* agent : agents) settled.push_back(agent->transform()->position());
    Seconds(1);
    // The first to come stand in range; the others queue behind them, each close behind one nearer.
    int inRange = 0;
    for (size_t i = 0; i < agents.size(); ++i) {
        const NavMeshAgent* agent = agents[i];
        const glm::vec3 p = agent->transform()->position();
        SCOPED_TRACE(testing::Message() << "agent " << i << " at " << p.x << ", " << p.y << ", " << p.z);
        const float d = Flat(p, {0, 0, 0});
        if (d <= 8.0f + 0.05f) {
            ++inRange;
        } else {
            bool behindOne = false;
            for (const NavMeshAgent* other : agents) {
                const glm::vec3 q = other->transform()->position();
                behindOne = behindOne || (Flat(q, {0, 0, 0}) < d && Flat(p, q) < 2.0f);
            }
            EXPECT_TRUE(behindOne);
        }
        EXPECT_LT(glm::length(agent->velocity()), 0.1f);
        EXPECT_LT(Flat(p, settled[i]), 0.1f);
        EXPECT_TRUE(std::abs(p.x) > 1.0f || std::abs(p.z) > 1.0f); // never inside the tower
    }
    EXPECT_GE(inRange, 30);
}

TEST_F(NavTest, HeldAgentsDoNotMoveAndWalkOnWhenReleased) {
    enum class Hold { IsStopped, TimeScaleZero };
    for (Hold hold : {Hold::IsStopped, Hold::TimeScaleZero}) {
        SCOPED_TRACE(hold == Hold::IsStopped ? "isStopped" : "time scale 0");
        NavMeshAgent* agent = Agent({-10, 0, 0});
        world->Frame(kFrame);
        const glm::vec3 start = agent->transform()->position();
        if (hold == Hold::IsStopped)
            agent->SetIsStopped(true);
        else
            world->SetTimeScale(0);
        ASSERT_TRUE(agent->SetDestination({10, 0, 0}));
        Seconds(2);
        EXPECT_EQ(agent->transform()->position(), start);

        agent->SetIsStopped(false);
        world->SetTimeScale(1);
        Seconds(1);
        EXPECT_GT(agent->transform()->position().x, start.x + 1.0f);
        EXPECT_GT(agent->transform()->forward().x, 0.9f); // faces where it walks
        agent->gameObject()->SetActive(false);
    }
}

TEST_F(NavTest, StoppingAWalkingAgentBrakesItToAHalt) {
    NavMeshAgent* agent = Agent({-15, 0, 0});
    ASSERT_TRUE(agent->SetDestination({15, 0, 0}));
    Seconds(2);
    ASSERT_NEAR(glm::length(agent->velocity()), agent->speed(), 0.1f);
    const float x = agent->transform()->position().x;
    agent->SetIsStopped(true);
    Seconds(2);
    const float v = agent->speed();
    EXPECT_LT(glm::length(agent->velocity()), 0.01f);
    EXPECT_LT(agent->transform()->position().x - x, v * v / (2 * agent->acceleration()) + 0.2f);
    EXPECT_TRUE(agent->hasPath()); // the destination is kept
}

TEST_F(NavTest, DestinationAwayFromTheMeshIsRefused) {
    Obstacle("Tower", {0, 2, 0}, {2, 4, 2});
    NavMeshAgent* agent = Agent({-10, 0, 0});
    ASSERT_TRUE(agent->SetDestination({-10, 0, 10}));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    for (glm::vec3 p : {glm::vec3(100, 0, 100), glm::vec3(0, 50, 0), glm::vec3(-10, -30, 0),
                        glm::vec3(nan, 0, 0), glm::vec3(0, inf, 0)}) {
        SCOPED_TRACE(testing::Message() << p.x << ", " << p.y << ", " << p.z);
        EXPECT_FALSE(agent->SetDestination(p));
        EXPECT_EQ(agent->destination(), glm::vec3(-10, 0, 10)); // the old one stays
    }
    Seconds(8);
    EXPECT_LT(Flat(agent->transform()->position(), {-10, 0, 10}), 0.6f);

    // An agent that stands far from any mesh neither joins nor moves, and says so once.
    NavMeshAgent* lost = Agent({100, 0, 100});
    EXPECT_FALSE(lost->SetDestination({0, 0, 0}));
    Seconds(1);
    EXPECT_FALSE(lost->isOnNavMesh());
    EXPECT_EQ(lost->transform()->position(), glm::vec3(100, 0, 100));
    EXPECT_TRUE(Debug::Contains("is not close enough to the navigation mesh"));
}

TEST_F(NavTest, ObstacleIsWalkedAround) {
    Obstacle("Wall", {0, 1, 0}, {20, 2, 1});
    NavMeshPath path;
    ASSERT_TRUE(nav().CalculatePath({0, 0, -10}, {0, 0, 10}, &path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    float widest = 0;
    for (glm::vec3 c : path.corners) widest = std::max(widest, std::abs(c.x));
    EXPECT_GT(widest, 10.0f);

    NavMeshAgent* agent = Agent({0, 0, -10});
    ASSERT_TRUE(agent->SetDestination({0, 0, 10}));
    for (int i = 0; i < 20 * 64; ++i) {
        world->Frame(kFrame);
        const glm::vec3 p = agent->transform()->position();
        ASSERT_FALSE(std::abs(p.x) < 10.0f && std::abs(p.z) < 0.5f) << "through the wall at " << p.x;
    }
    EXPECT_LT(Flat(agent->transform()->position(), {0, 0, 10}), 0.6f);
    EXPECT_LE(agent->remainingDistance(), 0.51f);

    // Taking the wall away rebuilds the mesh: the way is straight now, and the wall's ground is walkable.
    glm::vec3 onMesh;
    EXPECT_FALSE(nav().SamplePosition({0, 0, 0}, 0.5f, &onMesh));
    GameObject::Find("Wall")->SetActive(false);
    ASSERT_TRUE(nav().CalculatePath({0, 0, -10}, {0, 0, 10}, &path));
    EXPECT_EQ(path.corners.size(), 2u);
    EXPECT_TRUE(nav().SamplePosition({0, 0, 0}, 0.5f, &onMesh));
}

TEST_F(NavTest, ObstaclesAreSolidThroughAndOnTop) {
    Obstacle("Tower", {0, 2, 0}, {4, 4, 4});
    glm::vec3 p;
    EXPECT_FALSE(nav().SamplePosition({0, 0, 0}, 1.5f, &p)); // no floor inside
    EXPECT_FALSE(nav().SamplePosition({0, 4, 0}, 1.5f, &p)); // no island on top
    ASSERT_TRUE(nav().SamplePosition({0, 0, 0}, 4.0f, &p));  // the floor around it
    EXPECT_GT(std::max(std::abs(p.x), std::abs(p.z)), 2.0f);
}

TEST_F(NavTest, DisabledAgentStaysAndWalksOnWhenEnabled) {
    NavMeshAgent* agent = Agent({-15, 0, 0});
    ASSERT_TRUE(agent->SetDestination({15, 0, 0}));
    Seconds(1);
    agent->SetEnabled(false);
    EXPECT_EQ(nav().agentCount(), 0u);
    const glm::vec3 held = agent->transform()->position();
    EXPECT_FALSE(agent->SetDestination({15, 0, 5}));
    Seconds(2);
    EXPECT_EQ(agent->transform()->position(), held);

    agent->SetEnabled(true);
    Seconds(12);
    EXPECT_LT(Flat(agent->transform()->position(), {15, 0, 0}), 0.6f);
}

TEST_F(NavTest, WarpMovesAtOnceAndKeepsTheDestination) {
    NavMeshAgent* agent = Agent({-15, 0, -15});
    ASSERT_TRUE(agent->SetDestination({15, 0, 15}));
    Seconds(0.5);
    ASSERT_TRUE(agent->Warp({10, 0, 10}));
    EXPECT_LT(Flat(agent->transform()->position(), {10, 0, 10}), 0.01f);
    EXPECT_FALSE(agent->Warp({200, 0, 0}));
    EXPECT_LT(Flat(agent->transform()->position(), {10, 0, 10}), 0.01f);
    Seconds(4);
    EXPECT_LT(Flat(agent->transform()->position(), {15, 0, 15}), 0.6f);

    // Moving the object by hand is a warp too.
    agent->transform()->SetPosition({-5, 0, 15});
    Seconds(0.25);
    EXPECT_LT(agent->transform()->position().x, 0.0f);
    EXPECT_GT(agent->velocity().x, 0.1f); // heading back to its destination
}

TEST_F(NavTest, CrowdGrowsPastItsCapacity) {
    NavMeshSettings settings;
    settings.maxAgents = 4;
    nav().SetSettings(settings);
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 10; ++i) agents.push_back(Agent({-15, 0, -9.0f + 2.0f * static_cast<float>(i)}));
    for (NavMeshAgent* agent : agents)
        ASSERT_TRUE(agent->SetDestination({15, 0, agent->transform()->position().z}));
    Seconds(1);
    for (NavMeshAgent* agent : agents) {
        EXPECT_TRUE(agent->isOnNavMesh());
        EXPECT_GT(agent->transform()->position().x, -13.0f);
    }
}

TEST_F(NavTest, TheMeshIsBuiltAtTheEndOfTheFrameItsSourcesCameInNotAtTheFirstAgent) {
    // The scene's floor came in during set-up; no agent has asked for anything yet.
    world->Frame(kFrame);
    ASSERT_TRUE(nav().hasMesh());
    const int polygons = nav().polygonCount();
    // An obstacle enabled in a frame cuts the mesh before the next one begins.
    Obstacle("Wall", {0, 1, 0}, {2, 2, 30});
    world->Frame(kFrame);
    EXPECT_TRUE(nav().hasMesh());
    EXPECT_NE(nav().polygonCount(), polygons);
    // A query in the same frame as the change still sees the new mesh.
    Obstacle("Block", {10, 1, 10}, {4, 2, 4});
    glm::vec3 onMesh;
    EXPECT_FALSE(nav().SamplePosition({10, 0, 10}, 0.5f, &onMesh));
}

TEST_F(NavTest, AStepRunInlineMovesAgentsAsTheWorkerDoes) {
    // Two agents walk the same way, one world stepping on the worker, then the same frames inline.
    auto walk = [&](bool inlineStep) {
        std::vector<glm::vec3> at;
        world->Frame(kFrame);
        nav().SetStepInline(inlineStep);
        NavMeshAgent* a = Agent({-15, 0, -2});
        NavMeshAgent* b = Agent({-15, 0, 2});
        EXPECT_TRUE(a->SetDestination({15, 0, 0}));
        EXPECT_TRUE(b->SetDestination({15, 0, 0}));
        for (int i = 0; i < 90; ++i) {
            world->Frame(kFrame);
            if (inlineStep) {
                EXPECT_EQ(nav().lastWaitSeconds(), 0.0);
            }
        }
        at.push_back(a->transform()->position());
        at.push_back(b->transform()->position());
        world->Destroy(a->gameObject());
        world->Destroy(b->gameObject());
        world->Frame(kFrame);
        return at;
    };
    const std::vector<glm::vec3> threaded = walk(false);
    const std::vector<glm::vec3> inlined = walk(true);
    ASSERT_EQ(threaded.size(), inlined.size());
    for (size_t i = 0; i < threaded.size(); ++i) {
        EXPECT_GT(threaded[i].x, -13.0f); // they did walk
        EXPECT_LT(glm::distance(threaded[i], inlined[i]), 1e-4f);
    }
}

} // namespace
