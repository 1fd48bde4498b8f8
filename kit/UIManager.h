#pragma once
// The kit's screen holder: an empty singleton that nothing reads, kept for the scenes that carry it. Not the
// game's screen manager.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace VarnelKit {

class UIManager : public engine::Component {
public:
    static inline engine::Ref<UIManager> Instance;

    void Awake() override;
};

} // namespace VarnelKit
