/*
 * Deforms vertex arrays in two styles: some passes read a source array and fill a separate output,
 * others move the points in place, so calling those again adds to what is already there. Random
 * passes draw from the caller's generator. A deformer gets its mesh from ownMesh, runs a pass and
 * hands the result to writeBack.
 */
#include "effects/VertexMath.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

namespace verts {

using tv::Vec3;

void scatterNoise(const std::vector<Vec3>& src, std::vector<Vec3>& noise) {
  noise.resize(src.size());
  for (size_t i = 0; i < src.size(); ++i) {
    const Vec3& v = src[i];
    // Odd slots hold zero so that the noise array shares the vertices' indexes.
    noise[i] = i % 2 == 0 ? Vec3(tv::noise::perlin(v.x, v.y), tv::noise::perlin(v.y, v.z), tv::noise::perlin(v.z, v.x))
                          : Vec3(0);
  }
}

// The noise array must cover the source; it is indexed without a check.
void noiseScatter(const std::vector<Vec3>& src, const std::vector<Vec3>& noise, std::vector<Vec3>& dst, float amount) {
  dst.resize(src.size());
  for (size_t i = 0; i < src.size(); ++i) dst[i] = i % 2 == 0 ? src[i] + noise[i] * amount : src[i];
}

// Works the noise out again on each call, in a temporary array.
void noiseScatter(const std::vector<Vec3>& src, std::vector<Vec3>& dst, float amount) {
  std::vector<Vec3> noise;
  scatterNoise(src, noise);
  noiseScatter(src, noise, dst, amount);
}

void radialRipple(const std::vector<Vec3>& src, std::vector<Vec3>& dst, const Vec3& centre, float phase,
                  float amplitude) {
  dst.resize(src.size());
  for (size_t i = 0; i < src.size(); ++i) {
    const Vec3& v = src[i];
    // The distance includes height, measured on the source vertex. With phase 2 and amplitude 0.1,
    // a vertex 1.57 away rises by about 0.1.
    const float d = glm::distance(centre, v);
    dst[i] = Vec3(v.x, v.y + std::sin(d * phase * 0.5f) * amplitude, v.z);
  }
}

void jitter(std::vector<Vec3>& v, float m, tv::Random& rng) {
  for (Vec3& p : v) {
    // Drawn into named values because C++ does not fix the order in which constructor arguments
    // are evaluated; this way a seeded run gives the same x, y and z.
    const float x = rng.range(-m / 2, m / 2);
    const float y = -rng.range(-m, m);
    const float z = rng.range(-m / 2, m / 2);
    p += Vec3(x, y, z);
  }
}

void meltAbove(std::vector<Vec3>& v, float meltPoint, float m, tv::Random& rng) {
  for (Vec3& p : v) {
    // Vertices at or below the melt point use no random draws. One that sinks past it stops moving
    // in later calls.
    if (p.y <= meltPoint) continue;
    const float x = rng.range(-m / 2, m / 2);
    const float y = -rng.range(0.0f, m);
    const float z = rng.range(-m / 2, m / 2);
    p += Vec3(x, y, z);
  }
}

void contract(std::vector<Vec3>& v, float t) {
  // Repeated calls compound: t = 0.1 leaves 0.9 of the distance, then 0.81.
  for (Vec3& p : v) p = tv::math::lerp(p, Vec3(0), t);
}

void pulseEveryThird(const std::vector<Vec3>& src, std::vector<Vec3>& dst, const std::vector<float>& magnitudes,
                     const std::vector<float>& midPointScale, const Vec3& midPoint, float angle) {
  const size_t n = src.size();
  dst.resize(n);
  for (size_t i = 0; i < n; ++i) {
    const Vec3& v = src[i];
    if (i % 3 != 0) {
      dst[i] = v;
      continue;
    }
    // Scale 0 keeps the vertex's own direction from the origin; scale 1 leaves only the midpoint's
    // direction.
    const Vec3 off = (v - midPoint) * midPointScale[i];
    // With 12 vertices, index 3 runs a quarter turn ahead of index 0.
    const float phase = angle + 2 * tv::kPi * static_cast<float>(i) / static_cast<float>(n);
    // The position is replaced, not offset: the vertex slides through the origin, reaching
    // magnitudes[i] on either side. Both per-vertex arrays need an entry at each third index.
    dst[i] = tv::math::normalizeSafe(v - off) * magnitudes[i] * std::sin(phase);
  }
}

void throb(const std::vector<Vec3>& src, std::vector<Vec3>& dst, const std::vector<float>& counters, int division,
           float min, float max) {
  dst.resize(src.size());
  for (size_t i = 0; i < src.size(); ++i) {
    const Vec3& v = src[i];
    // The division must be above 0. Noise 0.5 with max 3 and min 1 scales the vertex by 1.5.
    dst[i] = i % static_cast<size_t>(division) == 0
                 ? v * tv::math::clamp(tv::noise::perlin(counters[i], 0) * max, min, max)
                 : v;
  }
}

void wireFrame(const std::vector<Vec3>& src, std::vector<Vec3>& points, int repeat, float noiseChance, float noiseSize,
               float lineSize, tv::Random& rng) {
  for (size_t index = 0; index < points.size(); ++index) {
    // The repeat must be above 0; with 2, points 0 and 1 both come from vertex 0. The caller sizes
    // the points, and any left over after the last vertex keep their old values.
    const size_t at = index / static_cast<size_t>(repeat);
    if (at >= src.size()) break;
    Vec3 p = src[at];
    // Drawn per point, so copies of one vertex can separate. The shake is added before lineSize
    // scales the point, so it is scaled too.
    if (rng.value() < noiseChance) {
      const float x = rng.range(-noiseSize, noiseSize);
      const float y = rng.range(-noiseSize, noiseSize);
      const float z = rng.range(-noiseSize, noiseSize);
      p += Vec3(x, y, z);
    }
    points[index] = p * lineSize;
  }
}

void writeBack(tv::Mesh& mesh, const std::vector<Vec3>& v) {
  mesh.copyVertices(v);
  // Must follow the copy, since normals are worked out from the new positions.
  mesh.recalculateNormals();
}

tv::Mesh* ownMesh(tv::Component& who, const std::string& what) {
  auto* mf = who.getComponent<tv::MeshFilter>();
  tv::Mesh* mesh = mf ? mf->mesh() : nullptr;
  if (!mesh || mesh->vertexCount() == 0) {
    who.engine().log().warn(what + " on " + who.gameObject()->name + ": no mesh with vertices, it stays idle");
    return nullptr;
  }
  return mesh;
}

tv::GameObject* requireAvatar(tv::Component& who, const std::string& what) {
  tv::GameObject* avatar = who.engine().findWithTag("Player");
  if (!avatar)
    who.engine().log().warn(what + " on " + who.gameObject()->name + ": no avatar tagged Player, it stays as modelled");
  return avatar;
}

}  // namespace verts
