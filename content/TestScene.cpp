/*
 * Builds a small scene in code: a camera rig, a walkable ground, a tower of obstacle boxes and a
 * spawner. The spawner holds an inactive walker template and runs a coroutine that copies it,
 * switches the copy on and sends it towards the tower at the origin. Ground and tower carry
 * navigation sources, which describe to the walkers' agents where they can go.
 */
#include "content/TestScene.h"

#include <cmath>

#include "content/Shapes.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/platform/CameraBrain.h"
#include "engine/platform/VirtualCamera.h"
#include "engine/render/Camera.h"

namespace content {
namespace {

using engine::GameObject;

constexpr float kGroundSize = 40;
// Less than half of kGroundSize (20), so walkers appear on the ground, 2 units inside its nearest
// edge.
constexpr float kSpawnRadius = 18;
constexpr int kWalkers = 24;

/// Sends a capsule from the edge of the ground to the tower every half second until the scene holds enough.
class WalkerSpawner : public engine::Component {
public:
    engine::Ref<GameObject> walkerTemplate;

    void VisitRefs(engine::RefVisitor& v) override { v.required("walkerTemplate", walkerTemplate); }
    void Start() override { StartCoroutine(Spawn()); }

private:
    engine::Routine Spawn() {
        // With half a second between walkers, the last of the 24 appears about 11.5 seconds after
        // the first. The count covers walkers made, not walkers still present.
        for (int i = 0; i < kWalkers; ++i) {
            // The upper limit is a full turn in radians; angle 0 gives the point (18, 0, 0).
            const float angle = engine::Random::Range(0.0f, 6.2831853f);
            const glm::vec3 at{std::cos(angle) * kSpawnRadius, 0, std::sin(angle) * kSpawnRadius};
            GameObject* walker = engine::Instantiate(walkerTemplate.get(), at, glm::quat(1, 0, 0, 0));
            // The template is inactive, so its copy has to be switched on before it can walk.
            walker->SetActive(true);
            if (auto* agent = walker->GetComponent<engine::NavMeshAgent>()) agent->SetDestination({0, 0, 0});
            co_await engine::WaitForSeconds(0.5);
        }
    }
};

GameObject* MakeWalkerTemplate() {
    GameObject* walker = GameObject::CreateTemplate("Walker");
    walker->SetActive(false);
    // The body stands on the agent's position, which lies on the ground.
    MakeShape("Body", "capsule", {0.85f, 0.3f, 0.25f, 1}, {0, 1, 0}, {0.8f, 1, 0.8f}, walker->transform());
    MakeShape("Head", "sphere", {0.95f, 0.8f, 0.6f, 1}, {0, 2.25f, 0}, {0.5f, 0.5f, 0.5f},
              walker->transform());
    auto* collider = walker->AddComponent<engine::CapsuleCollider>();
    collider->SetCenter({0, 1, 0});
    collider->SetIsTrigger(true);
    auto* agent = walker->AddComponent<engine::NavMeshAgent>();
    agent->SetSpeed(2.5f);
    // The destination is the tower's centre, inside an obstacle. The corners are about 2.12 units
    // from it (1.5 times the square root of 2), so at 3.5 a walker can stop short of the walls.
    agent->SetStoppingDistance(3.5f);
    return walker;
}

} // namespace

void BuildTestScene() {
    GameObject* camera = GameObject::Create("Main Camera");
    camera->SetTag("MainCamera");
    camera->AddComponent<engine::Camera>();
    camera->AddComponent<engine::CameraBrain>();
    GameObject* view = GameObject::Create("Overview Camera");
    view->transform()->SetPosition({0, 22, -26});
    // Needs the position set first, because the direction is worked out from where the object
    // stands.
    view->transform()->LookAt({0, 2, 0});
    auto* virtualCamera = view->AddComponent<engine::VirtualCamera>();
    virtualCamera->fieldOfView = 50;
    virtualCamera->SetPriority(10);

    // One unit thick and centred at -0.5, so the top lies at height 0, where walkers are placed.
    GameObject* ground =
        MakeShape("Ground", "box", {0.42f, 0.58f, 0.3f, 1}, {0, -0.5f, 0}, {kGroundSize, 1, kGroundSize});
    ground->AddComponent<engine::BoxCollider>();
    ground->AddComponent<engine::NavMeshSource>()->SetKind(engine::NavMeshSource::Kind::Walkable);

    const glm::vec4 storeys[] = {{0.75f, 0.72f, 0.68f, 1}, {0.55f, 0.62f, 0.8f, 1}, {0.85f, 0.65f, 0.35f, 1}};
    // Centres at 1, 3 and 5 with a height of 2 stack the boxes without gaps from 0 to 6. The loop
    // count must match the number of colours.
    for (int i = 0; i < 3; ++i) {
        GameObject* storey = MakeShape("Storey" + std::to_string(i + 1), "box", storeys[i],
                                       {0, 1.0f + 2.0f * static_cast<float>(i), 0}, {3, 2, 3});
        storey->AddComponent<engine::BoxCollider>();
        storey->AddComponent<engine::NavMeshSource>()->SetKind(engine::NavMeshSource::Kind::Obstacle);
    }

    GameObject* spawner = GameObject::Create("Spawner");
    spawner->AddComponent<WalkerSpawner>()->walkerTemplate = MakeWalkerTemplate();
}

} // namespace content
