// Cost of the physics per 60 Hz frame: capsules on kinematic bodies moved every frame, with a few trigger
// zones among them; the capsules are solid in one run and triggers (as enemies carry them) in the other.
// Reports the median and 99th percentile frame time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"

using namespace engine;

namespace {

void MovingCapsules(benchmark::State& state, bool triggers) {
    Debug::SetEcho(false);
    const int count = static_cast<int>(state.range(0));
    World world;
    std::vector<Transform*> movers;
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
    for (int i = 0; i < count; ++i) {
        GameObject* o = GameObject::Create("Walker");
        o->transform()->SetPosition({(i % side) * 2.0f, 1, (i / side) * 2.0f});
        o->AddComponent<CapsuleCollider>()->SetIsTrigger(triggers);
        o->AddComponent<Rigidbody>()->SetIsKinematic(true);
        movers.push_back(o->transform());
    }
    // A few trigger zones across the field, as spikes and walls would be.
    for (int i = 0; i < 8; ++i) {
        GameObject* zone = GameObject::Create("Zone");
        zone->transform()->SetPosition({i * side * 0.25f, 1, side * 0.5f});
        auto* box = zone->AddComponent<BoxCollider>();
        box->SetSize({3, 2, 3});
        box->SetIsTrigger(true);
    }
    GameObject::Create("Ground")->AddComponent<BoxCollider>()->SetSize({1000, 0.1f, 1000});
    world.Frame(1.0 / 60.0);

    std::vector<double> frames;
    double t = 0;
    for (auto _ : state) {
        t += 1.0 / 60.0;
        const auto begin = std::chrono::steady_clock::now();
        for (size_t i = 0; i < movers.size(); ++i) {
            glm::vec3 p = movers[i]->position();
            p.x += 0.05f * static_cast<float>(std::sin(t + static_cast<double>(i)));
            movers[i]->SetPosition(p);
        }
        world.Frame(1.0 / 60.0);
        frames.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - begin).count());
    }
    std::sort(frames.begin(), frames.end());
    if (!frames.empty()) {
        state.counters["median_us"] = frames[frames.size() / 2];
        state.counters["p99_us"] = frames[std::min(frames.size() - 1, frames.size() * 99 / 100)];
    }
}
void BM_PhysicsFrameMovingCapsules(benchmark::State& state) { MovingCapsules(state, false); }
void BM_PhysicsFrameMovingTriggerCapsules(benchmark::State& state) { MovingCapsules(state, true); }
BENCHMARK(BM_PhysicsFrameMovingCapsules)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PhysicsFrameMovingTriggerCapsules)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

} // namespace
BENCHMARK_MAIN();
