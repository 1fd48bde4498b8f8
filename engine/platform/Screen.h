#pragma once
// The screen (window or device) size in pixels. The backend reports resizes; the game may ask for a lower
// rendering resolution (SetResolution), which the backend applies to its drawing surface. Listeners hear of
// every change, so the UI canvas can rescale.
#include <functional>
#include <vector>

#include "engine/core/World.h"

namespace engine {

class ScreenState : public WorldService {
public:
    explicit ScreenState(World&) {}

    int width() const { return width_; }
    int height() const { return height_; }
    bool fullScreen() const { return fullScreen_; }
    /// Sizes below one pixel are raised to one.
    void SetResolution(int width, int height, bool fullScreen);
    /// Adds a listener called after every change of size (not at registration).
    size_t AddChangeListener(std::function<void()> listener);
    void RemoveChangeListener(size_t id);

    static constexpr int kDefaultWidth = 540;
    static constexpr int kDefaultHeight = 960;

private:
    int width_ = kDefaultWidth, height_ = kDefaultHeight;
    bool fullScreen_ = false;
    size_t nextId_ = 1;
    std::vector<std::pair<size_t, std::function<void()>>> listeners_;
};

class Screen {
public:
    static int width() { return State().width(); }
    static int height() { return State().height(); }
    static bool fullScreen() { return State().fullScreen(); }
    static void SetResolution(int width, int height, bool fullScreen) {
        State().SetResolution(width, height, fullScreen);
    }
    static ScreenState& State() { return World::Current().Service<ScreenState>(); }
};

} // namespace engine
