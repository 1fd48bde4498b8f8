#pragma once
// The window the drawn benchmarks draw into: hidden, 540 × 960, on SDL's offscreen driver (Mesa's software
// renderer) without vsync, so a frame's figure is its whole cost.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/app/SdlBackend.h"
#include "engine/core/Debug.h"

namespace bench {

constexpr int kWindowWidth = 540, kWindowHeight = 960;

/// Made while the benchmark's world is current; null (and the benchmark skipped with the reason) when
/// there is no GL context to be had.
inline std::unique_ptr<engine::SdlBackend> OpenHiddenWindow(benchmark::State& state) {
    engine::Debug::SetEcho(false);
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    engine::SdlBackend::Options options;
    options.width = kWindowWidth;
    options.height = kWindowHeight;
    options.hidden = true;
    options.vsync = false;
    std::string error;
    std::unique_ptr<engine::SdlBackend> backend = engine::SdlBackend::Open(options, error);
    if (!backend) state.SkipWithError(error.c_str());
    return backend;
}

} // namespace bench
