#pragma once
// The seeded random source. Draws are reproducible for a seed on every platform: the mapping
// from the generator's raw output to ranges is ours, not the standard library's.

#include <cstdint>
#include <random>

namespace eng {

class Random {
  public:
    // A source seeded with `seed`.
    explicit Random(std::uint64_t seed = 1) { reseed(seed); }

    // Restarts the sequence from `seed`.
    void reseed(std::uint64_t seed) {
        engine_.seed(seed);
        seed_ = seed;
    }
    // The seed the sequence started from.
    std::uint64_t seed() const { return seed_; }

    // A whole number drawn uniformly from min..max, both included (min > max swaps them).
    int range(int min, int max);
    // A float drawn uniformly from min..max.
    float rangeFloat(float min, float max);
    // A float in [0, 1).
    float value();
    // The raw 64-bit output.
    std::uint64_t next() { return engine_(); }

  private:
    std::mt19937_64 engine_;
    std::uint64_t seed_ = 1;
};

}  // namespace eng
