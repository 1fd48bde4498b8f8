#pragma once
// A fresh world per test on the headless backend, with the engine log cleared and its echo off, and a
// data folder of its own, so no test reads or deletes the player's saves. Tests step it with deterministic
// frames.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/World.h"
#include "engine/platform/DataFolder.h"
#include "support/TempDir.h"

namespace testing_support {

class WorldTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Debug::SetEcho(false);
        engine::Debug::Clear();
        worldDataDir = std::make_unique<TempDir>();
        engine::DataFolder::SetPath(worldDataDir->path());
        world = std::make_unique<engine::World>();
        world->Seed(1234);
    }
    void TearDown() override {
        world.reset();
        worldDataDir.reset();
    }

    /// Frames exact in binary, so sums of them land on the wait they aim at.
    static constexpr double kFrame = 1.0 / 64.0;

    std::unique_ptr<TempDir> worldDataDir;
    std::unique_ptr<engine::World> world;
};

} // namespace testing_support
