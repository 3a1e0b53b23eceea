#pragma once
// SeededRandom: the random player's choices, the same for a seed on every machine. The
// standard fixes std::mt19937's output sequence but not what its distributions make of it,
// so the draws below are computed here from the raw 32-bit outputs.

#include <cstdint>
#include <random>

namespace vxc::player {

class SeededRandom {
public:
    explicit SeededRandom(std::uint32_t seed) : _engine(seed) {}

    // Uniform in [0, bound); 0 when bound is 0. Rejection keeps every value equally likely.
    std::uint32_t Below(std::uint32_t bound);
    // Uniform in [low, high] (inclusive), high >= low.
    int Between(int low, int high);
    // True with probability numerator / denominator.
    bool Chance(std::uint32_t numerator, std::uint32_t denominator);

private:
    std::mt19937 _engine;
};

}  // namespace vxc::player
