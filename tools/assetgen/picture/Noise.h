// Noise: deterministic pseudo-random texture functions (integer hash, smooth value
// noise and its fractal sum) for surfaces, skies and starfields. Pure functions of
// their arguments and seed.
#pragma once

#include <cstdint>

namespace assetgen {

// A well-mixed 32-bit hash of a lattice point.
uint32_t Hash(int x, int y, uint32_t seed);
// Hash scaled to 0..1.
float Hash01(int x, int y, uint32_t seed);
// Smooth value noise in 0..1 with features about one unit apart.
float ValueNoise(float x, float y, uint32_t seed);
// Sum of `octaves` layers of value noise, each half the size and weight; 0..1.
float Fractal(float x, float y, uint32_t seed, int octaves = 4);

} // namespace assetgen
