#pragma once
// The field the navigation benchmarks walk: a 100 × 100 floor, a 3 × 4 × 3 tower in the middle that the
// mesh goes round, and agents spread on a ring 25-45 units out, the same ones in every run.
#include <cmath>
#include <random>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSource.h"

namespace bench {

/// The floor and the tower; returns the tower.
inline engine::GameObject* MakeNavField() {
    using namespace engine;
    GameObject* ground = GameObject::Create("Ground");
    ground->transform()->SetPosition({0, -0.5f, 0});
    ground->AddComponent<NavMeshSource>()->SetBox({0, 0, 0}, {100, 1, 100});
    GameObject* tower = GameObject::Create("Tower");
    tower->transform()->SetPosition({0, 2, 0});
    NavMeshSource* obstacle = tower->AddComponent<NavMeshSource>();
    obstacle->SetKind(NavMeshSource::Kind::Obstacle);
    obstacle->SetBox({0, 0, 0}, {3, 4, 3});
    return tower;
}

/// `count` agents with a stopping distance of 3 at seeded places on the ring.
inline std::vector<engine::NavMeshAgent*> MakeRingAgents(int count) {
    using namespace engine;
    std::mt19937 random(7);
    std::uniform_real_distribution<float> angle(0.0f, 6.2831853f), radius(25.0f, 45.0f);
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < count; ++i) {
        GameObject* o = GameObject::Create("Enemy");
        const float a = angle(random), r = radius(random);
        o->transform()->SetPosition({r * std::cos(a), 0, r * std::sin(a)});
        NavMeshAgent* agent = o->AddComponent<NavMeshAgent>();
        agent->SetStoppingDistance(3.0f);
        agents.push_back(agent);
    }
    return agents;
}

} // namespace bench
