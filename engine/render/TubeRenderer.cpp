/*
 * Sweeps a ring of vertices along a list of points and joins neighbouring rings into a tube.
 * build() first finds a direction for each point, then carries a normal from ring to ring, and
 * last emits rings, side triangles and caps. mesh() calls it only when the list, sides or caps
 * differ from the copies kept at the last build, while worldBounds() works from the list alone and
 * needs no mesh.
 */
#include "engine/render/TubeRenderer.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace tv {

namespace {
// Rotates v about a unit axis by the angle whose cosine and sine are given.
Vec3 rotateAbout(const Vec3& v, const Vec3& axis, float c, float s) {
  // Rodrigues' rotation formula; an axis that is not of unit length would distort the result.
  return v * c + glm::cross(axis, v) * s + axis * glm::dot(axis, v) * (1 - c);
}
}  // namespace

void TubeRenderer::build(const std::vector<TubeVertex>& list, int sides, bool caps, Mesh& out) {
  sides = std::max(3, sides);
  const int n = static_cast<int>(list.size());
  std::vector<Vec3> tangents(static_cast<size_t>(n), Vec3(0));
  bool anyLength = false;
  for (int i = 0; i < n; ++i) {
    const Vec3& p = list[static_cast<size_t>(i)].point;
    int fwd = i + 1, back = i - 1;
    while (fwd < n && list[static_cast<size_t>(fwd)].point == p) ++fwd;
    while (back >= 0 && list[static_cast<size_t>(back)].point == p) --back;
    // The directions to the next and from the previous distinct point are summed, so a bend gets
    // the direction halfway between them. An end point has just one of the two.
    Vec3 a = fwd < n ? math::normalizeSafe(list[static_cast<size_t>(fwd)].point - p) : Vec3(0);
    Vec3 b = back >= 0 ? math::normalizeSafe(p - list[static_cast<size_t>(back)].point) : Vec3(0);
    Vec3 t = math::normalizeSafe(a + b);
    if (t == Vec3(0)) t = a != Vec3(0) ? a : b;  // a hairpin turn keeps the way ahead
    tangents[static_cast<size_t>(i)] = t;
    if (t != Vec3(0)) anyLength = true;
  }
  // One point, or points that all coincide, give an empty mesh. Past here n - 1 is at least 1, so
  // the texture coordinate can divide by it.
  if (n < 2 || !anyLength) {
    out.clear();
    return;
  }

  // Ring frames carried along the tube without twisting.
  std::vector<Vec3> normals(static_cast<size_t>(n));
  Vec3 t0 = tangents[0];
  // The cross product with a parallel vector is zero, so a nearly vertical start takes the x axis
  // as its reference instead.
  Vec3 ref = std::abs(t0.y) < 0.99f ? Vec3(0, 1, 0) : Vec3(1, 0, 0);
  Vec3 nrm = math::normalizeSafe(glm::cross(t0, ref));
  normals[0] = nrm;
  for (int i = 1; i < n; ++i) {
    Vec3 prev = tangents[static_cast<size_t>(i - 1)], cur = tangents[static_cast<size_t>(i)];
    Vec3 axis = glm::cross(prev, cur);
    float s = glm::length(axis);
    // Both tangents have unit length, so the cross product's length is the sine of the turn and
    // the dot product its cosine. Nearly parallel tangents skip the rotation, which would divide
    // by almost zero.
    if (s > 1e-6f) nrm = rotateAbout(nrm, axis / s, glm::dot(prev, cur), s);
    // Removes whatever part has drifted along the tangent, keeping the ring square to the tube.
    nrm = math::normalizeSafe(nrm - cur * glm::dot(nrm, cur));
    if (nrm == Vec3(0)) nrm = math::normalizeSafe(glm::cross(cur, ref));
    normals[static_cast<size_t>(i)] = nrm;
  }

  std::vector<Vec3> v, nn;
  std::vector<Vec2> uv;
  std::vector<Color> col;
  std::vector<uint32_t> tri;
  const int ring = sides + 1;  // the seam vertex repeats for the texture's wrap
  v.reserve(static_cast<size_t>(n * ring + (caps ? 2 * (ring + 1) : 0)));
  for (int i = 0; i < n; ++i) {
    const TubeVertex& tv = list[static_cast<size_t>(i)];
    Vec3 t = tangents[static_cast<size_t>(i)], a = normals[static_cast<size_t>(i)], b = glm::cross(t, a);
    float r = std::max(0.0f, tv.radius);
    for (int k = 0; k <= sides; ++k) {
      float ang = 2 * kPi * static_cast<float>(k) / sides;
      Vec3 dir = a * std::cos(ang) + b * std::sin(ang);
      v.push_back(tv.point + dir * r);
      nn.push_back(dir);
      // The second coordinate follows the index, not the distance: five points give 0, 0.25, 0.5,
      // 0.75 and 1 however they are spaced.
      uv.emplace_back(static_cast<float>(k) / sides, static_cast<float>(i) / (n - 1));
      col.push_back(tv.color);
    }
  }
  auto addTri = [&](uint32_t i0, uint32_t i1, uint32_t i2) {
    // Front faces wind clockwise seen from outside, the way the normals point.
    Vec3 f = glm::cross(v[i1] - v[i0], v[i2] - v[i0]);
    // Comparing with the vertex normals lets the sides and both caps share this function without
    // minding their corner order.
    if (glm::dot(f, nn[i0] + nn[i1] + nn[i2]) < 0) std::swap(i1, i2);
    tri.insert(tri.end(), {i0, i1, i2});
  };
  for (int i = 0; i + 1 < n; ++i) {
    // Only the triangles are skipped. The ring itself stays, so vertex i * ring + k still belongs
    // to point i.
    if (list[static_cast<size_t>(i)].point == list[static_cast<size_t>(i + 1)].point) continue;  // no length
    for (int k = 0; k < sides; ++k) {
      // With 8 sides a ring has 9 vertices, so i = 1, k = 2 joins 11 and 12 to 20 and 21.
      uint32_t a0 = static_cast<uint32_t>(i * ring + k), a1 = a0 + 1;
      uint32_t b0 = a0 + static_cast<uint32_t>(ring), b1 = b0 + 1;
      addTri(a0, b0, b1);
      addTri(a0, b1, a1);
    }
  }
  if (caps) {
    auto cap = [&](int i, float sign) {
      const TubeVertex& tv = list[static_cast<size_t>(i)];
      if (tv.radius <= 0) return;
      Vec3 capN = tangents[static_cast<size_t>(i)] * sign;
      uint32_t centre = static_cast<uint32_t>(v.size());
      v.push_back(tv.point);
      nn.push_back(capN);
      uv.emplace_back(0.5f, 0.5f);
      col.push_back(tv.color);
      uint32_t first = static_cast<uint32_t>(v.size());
      // The rim is copied because a flat cap needs its own normal, while the ring's vertices point
      // outwards.
      for (int k = 0; k <= sides; ++k) {
        v.push_back(v[static_cast<size_t>(i * ring + k)]);
        nn.push_back(capN);
        uv.push_back(uv[static_cast<size_t>(i * ring + k)]);
        col.push_back(tv.color);
      }
      for (int k = 0; k < sides; ++k)
        addTri(centre, first + static_cast<uint32_t>(k), first + static_cast<uint32_t>(k + 1));
    };
    // Tangents run from start to end, so the first cap's normal is reversed to face out.
    cap(0, -1);
    cap(n - 1, 1);
  }
  out.setVertices(std::move(v));
  out.setNormals(std::move(nn));
  out.setUVs(std::move(uv));
  out.setColors(std::move(col));
  out.setSubMeshCount(1);
  out.setTriangles(std::move(tri));
}

Mesh* TubeRenderer::mesh() {
  if (!mesh_) {
    mesh_ = std::make_shared<Mesh>();
    mesh_->name = "Tube";
  }
  // Compares by value, so scripts need not flag their edits. builtSides_ starts at 0, which makes
  // the first call build for any valid side count.
  if (vertices != built_ || sides != builtSides_ || caps != builtCaps_) {
    build(vertices, sides, caps, *mesh_);
    built_ = vertices;
    builtSides_ = sides;
    builtCaps_ = caps;
  }
  return mesh_.get();
}

BoundingBox TubeRenderer::worldBounds() const {
  const Transform* t = transform();
  if (vertices.empty() || !t) return BoundingBox(t ? t->position() : Vec3(0), Vec3(0));
  BoundingBox b(vertices[0].point, Vec3(0));
  for (auto& v : vertices) {
    // Padding by the radius on every axis covers the ring whichever way it faces, at the price of
    // a box somewhat larger than the tube.
    float r = std::max(0.0f, v.radius);
    b.encapsulate(v.point - Vec3(r));
    b.encapsulate(v.point + Vec3(r));
  }
  return b.transformed(t->localToWorld());
}

}  // namespace tv
