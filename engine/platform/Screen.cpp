/*
 * Stores its world's screen size and calls the registered listeners when a new size or full-screen
 * flag differs from the stored one.
 */
#include "engine/platform/Screen.h"

#include <algorithm>

namespace engine {

void ScreenState::SetResolution(int width, int height, bool fullScreen) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    const bool changed = width != width_ || height != height_ || fullScreen != fullScreen_;
    width_ = width;
    height_ = height;
    fullScreen_ = fullScreen;
    if (!changed) return;
    // Loop over a copy, so a listener may add or remove listeners while it runs.
    auto listeners = listeners_;
    for (auto& [id, fn] : listeners) fn();
}

size_t ScreenState::AddChangeListener(std::function<void()> listener) {
    listeners_.emplace_back(nextId_, std::move(listener));
    return nextId_++;
}

void ScreenState::RemoveChangeListener(size_t id) {
    std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
}

} // namespace engine
