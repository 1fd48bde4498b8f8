#pragma once
// A fresh world per test on the headless backend, with the engine log cleared and its echo off. Tests step
// it with deterministic frames.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/World.h"

namespace testing_support {

class WorldTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Debug::SetEcho(false);
        engine::Debug::Clear();
        world = std::make_unique<engine::World>();
        world->Seed(1234);
    }
    void TearDown() override { world.reset(); }

    /// Frames exact in binary, so sums of them land on the wait they aim at.
    static constexpr double kFrame = 1.0 / 64.0;

    std::unique_ptr<engine::World> world;
};

} // namespace testing_support
