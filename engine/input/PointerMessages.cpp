#include "engine/input/PointerMessages.h"

#include <exception>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Guard.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"

namespace engine {

PointerMessages::PointerMessages(World& world) : world_(world), input_(world.Service<InputState>()) {
    // The input state's hook was added when it was made, so this one runs after it.
    world.AddPhaseHook(Phase::Input, [this] { OnInput(); });
}

namespace {

GameObject* PickByBoundsImpl(const World& world, const Ray& ray) {
    GameObject* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    world.ForEachObject(
        [&](GameObject& object) {
            for (size_t i = 0; i < object.componentCount(); ++i) {
                auto* collider = dynamic_cast<Collider*>(object.componentAt(i));
                if (!collider || !collider->enabled() || collider->isDestroyPending()) continue;
                float distance = 0;
                if (!collider->bounds().IntersectRay(ray, &distance) || !(distance > 0)) continue;
                if (distance < bestDistance) {
                    bestDistance = distance;
                    best = &object;
                }
            }
        },
        false);
    return best;
}

} // namespace

GameObject* PointerMessages::PickByBounds(const Ray& ray) {
    const World* world = World::CurrentOrNull();
    return world ? PickByBoundsImpl(*world, ray) : nullptr;
}

GameObject* PointerMessages::Pick(glm::vec2 pixels) const {
    const Camera* camera = Camera::main();
    if (!camera) return nullptr;
    const Ray ray = camera->ScreenPointToRay(pixels);
    try {
        if (picker_) return picker_(ray);
        // The real shapes once the world has a physics world, whenever that was made.
        if (PhysicsWorld* physics = world_.FindService<PhysicsWorld>()) {
            RaycastHit hit;
            return physics->Raycast(ray, hit) ? hit.collider->gameObject() : nullptr;
        }
        return PickByBoundsImpl(world_, ray);
    } catch (const std::exception& e) {
        Debug::LogError(std::string("Pointer picking failed: ") + e.what());
    } catch (...) {
        Debug::LogError("Pointer picking failed: unknown exception");
    }
    return nullptr;
}

void PointerMessages::Send(GameObject* target, bool down) {
    if (!target || !target->activeInHierarchy()) return;
    // Handles first: a handler may destroy or add components, or the object itself.
    std::vector<Ref<Component>> components;
    components.reserve(target->componentCount());
    for (size_t i = 0; i < target->componentCount(); ++i) components.emplace_back(target->componentAt(i));
    for (const auto& ref : components) {
        Component* c = ref.get();
        if (!c || !c->isActiveAndEnabled() || c->isDestroyPending()) continue;
        if (down)
            GuardCall(*c, "OnPointerDown", [c] { c->OnPointerDown(); });
        else
            GuardCall(*c, "OnPointerUp", [c] { c->OnPointerUp(); });
    }
}

void PointerMessages::OnInput() {
    const bool down = input_.wentDown(), up = input_.wentUp();
    if (!down && !up) return;
    // Both in one frame: the pointer still held means it was released and pressed again, otherwise it was
    // pressed and released (a tap).
    const bool upFirst = down && up && input_.held();
    auto release = [this] {
        Ref<GameObject> target = pressed_;
        pressed_ = nullptr;
        Send(target.get(), false);
    };
    if (upFirst) release();
    if (down) {
        if (pressed_) release(); // an earlier press whose release this frame folded away
        GameObject* target = Pick(input_.downPosition());
        pressed_ = target;
        Send(target, true);
    }
    if (up && !upFirst) release();
}

} // namespace engine
