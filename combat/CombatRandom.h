#pragma once
// CombatRandom: where the scripted opponent of the tutorial match draws its chances. The default
// draws from a generator seeded from the device; tests give a seeded or scripted one.

#include <random>

namespace vxc {

class CombatRandom {
public:
    CombatRandom() : _generator(std::random_device{}()) {}
    explicit CombatRandom(unsigned seed) : _generator(seed) {}
    virtual ~CombatRandom() = default;

    // A whole number from `low` to `high`, both possible.
    virtual int Range(int low, int high) { return std::uniform_int_distribution<int>(low, high)(_generator); }
    // A number from `low` to `high`, both possible.
    virtual double Range(double low, double high) {
        return std::uniform_real_distribution<double>(low, std::nextafter(high, high + 1.0))(_generator);
    }

private:
    std::mt19937 _generator;
};

}  // namespace vxc
