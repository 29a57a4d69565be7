/*
 * Hash mixes a lattice point and a seed into 32 bits. Hash01 turns its top 24 bits into a fraction
 * in [0, 1). ValueNoise blends the four surrounding lattice values with smoothstep weights.
 * Fractal adds octaves at doubling frequency and halving weight, then divides by the total weight.
 */
#include "picture/Noise.h"

#include <cmath>

namespace assetgen {

uint32_t Hash(int x, int y, uint32_t seed) {
    uint32_t h = uint32_t(x) * 0x8DA6B343u ^ uint32_t(y) * 0xD8163841u ^ seed * 0xCB1AB31Fu;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return h;
}

float Hash01(int x, int y, uint32_t seed) {
    // 24 bits fit a float exactly, so the largest result is 1 - 2^-24, never 1.
    return float(Hash(x, y, seed) >> 8) / float(1 << 24);
}

float ValueNoise(float x, float y, uint32_t seed) {
    const int ix = int(std::floor(x)), iy = int(std::floor(y));
    const float fx = x - float(ix), fy = y - float(iy);
    const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const float a = Hash01(ix, iy, seed), b = Hash01(ix + 1, iy, seed);
    const float c = Hash01(ix, iy + 1, seed), d = Hash01(ix + 1, iy + 1, seed);
    return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy;
}

float Fractal(float x, float y, uint32_t seed, int octaves) {
    float sum = 0, weight = 0.5f, total = 0;
    for (int i = 0; i < octaves; ++i) {
        // Each octave moves the seed by 101, so the layers do not repeat one another.
        sum += ValueNoise(x, y, seed + uint32_t(i) * 101u) * weight;
        total += weight;
        x *= 2.0f;
        y *= 2.0f;
        weight *= 0.5f;
    }
    return sum / total;
}

} // namespace assetgen
