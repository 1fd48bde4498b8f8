#pragma once
// A named feedback player, one row of the haptic holder's table.
#include <string>

#include "engine/core/Ref.h"
#include "engine/platform/FeedbackPlayer.h"

namespace VarnelKit {

struct CustomFeedback {
    engine::Ref<engine::FeedbackPlayer> Feedbacks;
    std::string Name;
};

} // namespace VarnelKit
