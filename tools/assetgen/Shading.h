// Shading: small helpers for per-pixel procedural textures (smoothstep, value noise, line masks).
#pragma once

#include <cmath>
#include <cstdint>

namespace inward::assetgen {

inline double Clamp01(double x) { return x < 0 ? 0 : (x > 1 ? 1 : x); }

inline double Smooth(double e0, double e1, double x) {
    const double t = Clamp01((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}

inline double Fract(double x) { return x - std::floor(x); }

inline double Hash2(int x, int y, uint32_t seed) {
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return (h & 0xFFFFFF) / 16777216.0;
}

// Smooth lattice noise in [0, 1).
inline double ValueNoise(double x, double y, uint32_t seed) {
    const double fx = std::floor(x), fy = std::floor(y);
    const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    const double tx = x - fx, ty = y - fy;
    const double sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
    const double a = Hash2(ix, iy, seed), b = Hash2(ix + 1, iy, seed);
    const double c = Hash2(ix, iy + 1, seed), d = Hash2(ix + 1, iy + 1, seed);
    return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy;
}

inline double Fbm(double x, double y, uint32_t seed) {
    return 0.62 * ValueNoise(x, y, seed) + 0.38 * ValueNoise(x * 2.63, y * 2.63, seed + 1);
}

// Coverage of lines at coord = k * period of half width hw, antialiased over footprint fw.
inline double Lines(double coord, double period, double hw, double fw) {
    const double dist = std::fabs(Fract(coord / period + 0.5) - 0.5) * period;
    const double w = fw > 1e-9 ? fw : 1e-9;
    // Lines thinner than a pixel fade instead of flickering.
    const double fade = Clamp01(hw * 2 / w);
    return (1 - Smooth(hw - w, hw + w, dist)) * (0.35 + 0.65 * fade);
}

// Coverage of one band [lo, hi] of coord.
inline double Band(double coord, double lo, double hi, double fw) {
    const double w = fw > 1e-9 ? fw : 1e-9;
    return Smooth(lo - w, lo + w, coord) * (1 - Smooth(hi - w, hi + w, coord));
}

}  // namespace inward::assetgen
