#pragma once
// The boot scene's one behaviour: starts the publisher's analytics SDK and, once the SDK says it is ready,
// leaves for the first game scene (build index 1). Until then nothing else of the game runs.
#include "engine/core/Component.h"

class EventManager : public engine::Component {
public:
    void Awake() override;

    /// The SDK's ready listener: loads build index 1 as a single scene.
    void OnLumenarReady();

    static void RegisterMethods(engine::MethodTable& table);
};
