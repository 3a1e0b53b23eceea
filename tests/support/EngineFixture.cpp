#include "tests/support/EngineFixture.h"

namespace vxc::testing {

EngineFixture::EngineFixture() {
    auto clock = std::make_unique<engine::ManualClock>(0.02);
    _clock = clock.get();
    _engine = std::make_unique<engine::Engine>(std::move(clock));
    engine::DeviceClock::Set(engine::DeviceClock::TimePoint(DEVICE_START));
}

void EngineFixture::TearDown() {
    _engine.reset();
    engine::DeviceClock::UseSystemClock();
}

EngineFixture::~EngineFixture() {
    // When the constructor of a derived fixture threw, TearDown did not run.
    if (_engine) EngineFixture::TearDown();
}

}  // namespace vxc::testing
