#include "effects/MeshWeld.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <unordered_map>

namespace weld {

namespace {

constexpr double kTolerance = 1e-5;

struct Key {
  int64_t x, y, z;
  bool operator==(const Key&) const = default;
};
struct KeyHash {
  size_t operator()(const Key& k) const {
    uint64_t h = static_cast<uint64_t>(k.x) * 0x9E3779B97F4A7C15ull;
    h ^= static_cast<uint64_t>(k.y) * 0xC2B2AE3D27D4EB4Full + (h << 6) + (h >> 2);
    h ^= static_cast<uint64_t>(k.z) * 0x165667B19E3779F9ull + (h << 6) + (h >> 2);
    return static_cast<size_t>(h);
  }
};

bool finite(const tv::Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The exact bits of a position; -0 and 0 compare equal, so they share a key.
Key exactKey(const tv::Vec3& v) {
  auto bits = [](float f) {
    if (f == 0) f = 0;
    uint32_t b;
    std::memcpy(&b, &f, sizeof b);
    return static_cast<int64_t>(b);
  };
  return {bits(v.x), bits(v.y), bits(v.z)};
}

Key cellOf(const tv::Vec3& v) {
  return {static_cast<int64_t>(std::floor(v.x / kTolerance)), static_cast<int64_t>(std::floor(v.y / kTolerance)),
          static_cast<int64_t>(std::floor(v.z / kTolerance))};
}

}  // namespace

Welded weldVertices(const std::vector<tv::Vec3>& vertices) {
  Welded w;
  // Distinct positions by exact equality, in order of first appearance. A NaN equals nothing,
  // not even itself, so each one is a position of its own.
  std::unordered_map<Key, int, KeyHash> exact;
  exact.reserve(vertices.size());
  for (const tv::Vec3& v : vertices) {
    if (finite(v)) {
      if (!exact.emplace(exactKey(v), static_cast<int>(w.uniqueVertices.size())).second) continue;
    }
    w.uniqueVertices.push_back(v);
  }
  w.uniqueIndices.assign(w.uniqueVertices.size(), {});

  // Every vertex joins each distinct position closer than the tolerance: those lie in the
  // vertex's cell or a neighbouring one when cells are as wide as the tolerance.
  std::unordered_map<Key, std::vector<int>, KeyHash> cells;
  cells.reserve(w.uniqueVertices.size());
  for (size_t u = 0; u < w.uniqueVertices.size(); ++u)
    if (finite(w.uniqueVertices[u])) cells[cellOf(w.uniqueVertices[u])].push_back(static_cast<int>(u));
  const float tol2 = static_cast<float>(kTolerance * kTolerance);
  for (size_t i = 0; i < vertices.size(); ++i) {
    const tv::Vec3& v = vertices[i];
    if (!finite(v)) continue;
    const Key c = cellOf(v);
    for (int64_t dx = -1; dx <= 1; ++dx)
      for (int64_t dy = -1; dy <= 1; ++dy)
        for (int64_t dz = -1; dz <= 1; ++dz) {
          auto it = cells.find({c.x + dx, c.y + dy, c.z + dz});
          if (it == cells.end()) continue;
          for (int u : it->second) {
            const tv::Vec3 d = w.uniqueVertices[static_cast<size_t>(u)] - v;
            if (glm::dot(d, d) < tol2) w.uniqueIndices[static_cast<size_t>(u)].push_back(static_cast<int>(i));
          }
        }
  }
  return w;
}

void writeWelded(const Welded& w, std::vector<tv::Vec3>& vertices) {
  for (size_t u = 0; u < w.uniqueVertices.size(); ++u)
    for (int i : w.uniqueIndices[u])
      if (i >= 0 && static_cast<size_t>(i) < vertices.size()) vertices[static_cast<size_t>(i)] = w.uniqueVertices[u];
}

}  // namespace weld
