#pragma once
// Small deterministic hash-based noise in [0, 1): the same values on every machine and run, so
// generated content (terrain colours, the asset tool's jitter) never differs between builds.
#include <cstdint>

namespace engine {

inline float HashNoise(uint32_t seed, uint32_t i) {
  uint32_t h = seed * 0x9E3779B1u ^ (i + 0x7F4A7C15u) * 0x85EBCA77u;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  h *= 0x297A2D39u;
  h ^= h >> 15;
  return static_cast<float>(h >> 8) / 16777216.0f;
}

}  // namespace engine
