#include "effects/MeshWeld.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace weld {

namespace {

constexpr double kTolerance = 1e-5;
// Cells much wider than the tolerance: a match lies in the vertex's own cell unless the vertex
// is within the tolerance of a cell face, so most vertices look into one cell only.
constexpr double kCell = 1.0 / 1024.0;

bool finite(const tv::Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

uint64_t mix(uint64_t z) {
  z += 0x9E3779B97F4A7C15ull;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
uint64_t hash3(uint64_t x, uint64_t y, uint64_t z) { return mix(mix(mix(x) ^ y) ^ z); }

// The exact bits of a coordinate; -0 and 0 compare equal, so they hash alike.
uint64_t bits(float f) {
  if (f == 0) f = 0;
  uint32_t b;
  std::memcpy(&b, &f, sizeof b);
  return b;
}

int64_t cellCoord(double x) { return static_cast<int64_t>(std::floor(x / kCell)); }

size_t tableSize(size_t n) {
  size_t s = 16;
  while (s < 2 * n) s <<= 1;
  return s;
}

}  // namespace

Welded weldVertices(const std::vector<tv::Vec3>& vertices) {
  Welded w;
  const size_t n = vertices.size();

  // Distinct positions by exact equality, in order of first appearance, through an open table.
  // A NaN equals nothing, not even itself, so each one is a position of its own.
  {
    const size_t mask = tableSize(n) - 1;
    std::vector<int32_t> slots(mask + 1, -1);
    for (const tv::Vec3& v : vertices) {
      if (!finite(v)) {
        w.uniqueVertices.push_back(v);
        continue;
      }
      size_t h = hash3(bits(v.x), bits(v.y), bits(v.z)) & mask;
      for (;; h = (h + 1) & mask) {
        if (slots[h] < 0) {
          slots[h] = static_cast<int32_t>(w.uniqueVertices.size());
          w.uniqueVertices.push_back(v);
          break;
        }
        if (w.uniqueVertices[static_cast<size_t>(slots[h])] == v) break;
      }
    }
  }

  // The distinct positions chained by the hash of their cell.
  const size_t u = w.uniqueVertices.size();
  const size_t mask = tableSize(u) - 1;
  auto cellHash = [mask](int64_t x, int64_t y, int64_t z) {
    return hash3(static_cast<uint64_t>(x), static_cast<uint64_t>(y), static_cast<uint64_t>(z)) & mask;
  };
  std::vector<int32_t> head(mask + 1, -1), next(u, -1);
  for (size_t k = u; k-- > 0;) {  // backwards, so each chain runs in position order
    const tv::Vec3& p = w.uniqueVertices[k];
    if (!finite(p)) continue;
    const size_t h = cellHash(cellCoord(p.x), cellCoord(p.y), cellCoord(p.z));
    next[k] = head[h];
    head[h] = static_cast<int32_t>(k);
  }

  // Every vertex joins each distinct position closer than the tolerance; the matches come in
  // vertex order, so each list is in vertex order too.
  std::vector<std::pair<uint32_t, uint32_t>> matches;  // (position, vertex)
  matches.reserve(n + n / 4);
  const float tol2 = static_cast<float>(kTolerance * kTolerance);
  for (size_t i = 0; i < n; ++i) {
    const tv::Vec3& v = vertices[i];
    if (!finite(v)) continue;
    int64_t lo[3], hi[3];
    for (int a = 0; a < 3; ++a) {
      lo[a] = cellCoord(static_cast<double>(v[a]) - kTolerance);
      hi[a] = cellCoord(static_cast<double>(v[a]) + kTolerance);
    }
    for (int64_t x = lo[0]; x <= hi[0]; ++x)
      for (int64_t y = lo[1]; y <= hi[1]; ++y)
        for (int64_t z = lo[2]; z <= hi[2]; ++z)
          // A chain may hold other cells that share the hash: only this cell's positions count.
          for (int32_t k = head[cellHash(x, y, z)]; k >= 0; k = next[static_cast<size_t>(k)]) {
            const tv::Vec3& p = w.uniqueVertices[static_cast<size_t>(k)];
            if (cellCoord(p.x) != x || cellCoord(p.y) != y || cellCoord(p.z) != z) continue;
            const tv::Vec3 d = p - v;
            if (glm::dot(d, d) < tol2) matches.emplace_back(static_cast<uint32_t>(k), static_cast<uint32_t>(i));
          }
  }
  std::vector<uint32_t> counts(u, 0);
  for (auto& m : matches) ++counts[m.first];
  w.uniqueIndices.resize(u);
  for (size_t k = 0; k < u; ++k) w.uniqueIndices[k].reserve(counts[k]);
  for (auto& m : matches) w.uniqueIndices[m.first].push_back(static_cast<int>(m.second));
  return w;
}

void writeWelded(const Welded& w, std::vector<tv::Vec3>& vertices) {
  for (size_t u = 0; u < w.uniqueVertices.size(); ++u)
    for (int i : w.uniqueIndices[u])
      if (i >= 0 && static_cast<size_t>(i) < vertices.size()) vertices[static_cast<size_t>(i)] = w.uniqueVertices[u];
}

}  // namespace weld
