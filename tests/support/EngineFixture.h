#pragma once
// GoogleTest fixture: a fresh Engine on a ManualClock (frames of 0.02 s unless changed) and
// the device clock set to DEVICE_START, following the manual clock. The engine is made in
// the constructor, so derived fixtures may create objects in theirs. It quits and tears down
// in TearDown, while the derived fixture's members still live (quit hooks may use them); a
// derived TearDown must call this one last. The device clock then goes back to the system's.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "engine/DeviceClock.h"
#include "engine/Engine.h"
#include "engine/ManualClock.h"

namespace vxc::testing {

class EngineFixture : public ::testing::Test {
protected:
    // 2025-01-01T00:00:00Z
    static constexpr std::chrono::seconds DEVICE_START{1735689600};

    EngineFixture();
    ~EngineFixture() override;
    void TearDown() override;

    engine::Engine& engine() { return *_engine; }
    engine::ManualClock& clock() { return *_clock; }

private:
    engine::ManualClock* _clock;
    std::unique_ptr<engine::Engine> _engine;
};

}  // namespace vxc::testing
