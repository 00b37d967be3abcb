#include "engine/render/Mesh.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/scene/JsonText.h"
#include "engine/scene/Resources.h"

namespace tv {

// Relaxed order is enough because only the number's uniqueness matters; the counter does not
// publish a mesh's contents to other threads.
uint64_t Mesh::freshVersion() {
  // Meshes are built on loading threads too.
  static std::atomic<uint64_t> next{1};
  return next.fetch_add(1, std::memory_order_relaxed);
}

// ---------------------------------------------------------------- bounds

void BoundingBox::encapsulate(const Vec3& p) { *this = fromMinMax(glm::min(min(), p), glm::max(max(), p)); }

// A default box is a point at the origin, not an empty box: growing it by a box from 2 to 3 gives
// 0 to 3. Start from a first real box when the origin should not count.
void BoundingBox::encapsulate(const BoundingBox& b) {
  *this = fromMinMax(glm::min(min(), b.min()), glm::max(max(), b.max()));
}

// Points exactly on a face count as inside.
bool BoundingBox::contains(const Vec3& p) const {
  Vec3 d = glm::abs(p - center);
  return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
}

// Boxes overlap when their centres are no further apart on each axis than their half sizes added
// up; boxes that merely touch count.
bool BoundingBox::intersects(const BoundingBox& b) const {
  Vec3 d = glm::abs(b.center - center);
  Vec3 e = extents + b.extents;
  return d.x <= e.x && d.y <= e.y && d.z <= e.z;
}

// The result encloses the turned box but may be larger than the shape inside it. A unit cube
// turned 45 degrees about Y goes from extents 0.5 to about 0.707 in x and z. The w of the product
// is dropped without a divide, so the matrix must be affine.
BoundingBox BoundingBox::transformed(const Mat4& m) const {
  // Centre through the matrix, extents through its absolute linear part.
  Vec3 c = Vec3(m * Vec4(center, 1.0f));
  glm::mat3 a(m);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) a[i][j] = std::abs(a[i][j]);
  BoundingBox out;
  out.center = c;
  out.extents = a * extents;
  return out;
}

// ---------------------------------------------------------------- mesh

void Mesh::setVertices(std::vector<Vec3> v) {
  // The bounds are read from vertices_, so the new list has to be in place before they are
  // refitted. Normals, UVs and colours are not resized here; a caller that changes the vertex
  // count must set them again.
  vertices_ = std::move(v);
  fewer.reset();
  recalculateBounds();
  version_ = freshVersion();
}

void Mesh::copyVertices(const std::vector<Vec3>& v) {
  vertices_.assign(v.begin(), v.end());
  fewer.reset();
  recalculateBounds();
  version_ = freshVersion();
}

void Mesh::setNormals(std::vector<Vec3> n) {
  normals_ = std::move(n);
  version_ = freshVersion();
}

void Mesh::setUVs(std::vector<Vec2> uv) {
  uv_ = std::move(uv);
  version_ = freshVersion();
}

void Mesh::setColors(std::vector<Color> c) {
  colors_ = std::move(c);
  version_ = freshVersion();
}

void Mesh::copyColors(const std::vector<Color>& c) {
  colors_.assign(c.begin(), c.end());
  version_ = freshVersion();
}

void Mesh::setSubMeshCount(int n) {
  // A mesh keeps at least one slot, so 0 or less gives 1. Shrinking discards the indices of the
  // slots cut off; growing adds empty ones.
  subMeshes_.resize(static_cast<size_t>(std::max(1, n)));
  version_ = freshVersion();
}

const std::vector<uint32_t>& Mesh::triangles(int subMesh) const {
  // The function returns a reference, so an out-of-range slot needs an empty list that outlives
  // the call.
  static const std::vector<uint32_t> none;
  if (subMesh < 0 || subMesh >= subMeshCount()) return none;
  return subMeshes_[static_cast<size_t>(subMesh)];
}

// A slot past the end grows the list, leaving empty slots between: setting slot 3 on a one-slot
// mesh makes four, with 1 and 2 empty. Index values are not compared with the vertex count here. A
// negative slot changes nothing, not even the version.
void Mesh::setTriangles(std::vector<uint32_t> indices, int subMesh) {
  if (subMesh < 0) return;
  if (subMesh >= subMeshCount()) subMeshes_.resize(static_cast<size_t>(subMesh) + 1);
  indices.resize(indices.size() / 3 * 3);  // whole triangles only
  subMeshes_[static_cast<size_t>(subMesh)] = std::move(indices);
  version_ = freshVersion();
}

std::vector<uint32_t> Mesh::allTriangles() const {
  std::vector<uint32_t> out;
  for (auto& s : subMeshes_) out.insert(out.end(), s.begin(), s.end());
  return out;
}

int Mesh::triangleCount() const {
  size_t n = 0;
  for (auto& s : subMeshes_) n += s.size() / 3;
  return static_cast<int>(n);
}

void Mesh::recalculateNormals() {
  // Summed in place, so meshes bent every frame keep their normals' storage.
  std::vector<Vec3>& n = normals_;
  n.assign(vertices_.size(), Vec3(0));
  const uint32_t count = static_cast<uint32_t>(vertices_.size());
  for (auto& s : subMeshes_) {
    // Written as i + 2 < size because size - 2 would wrap round on an empty list.
    for (size_t i = 0; i + 2 < s.size(); i += 3) {
      uint32_t a = s[i], b = s[i + 1], c = s[i + 2];
      if (a >= count || b >= count || c >= count) continue;  // bad indices are skipped, not trusted
      // Front faces wind clockwise as seen from the front, so this cross points outward.
      Vec3 f = glm::cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
      // The cross product is added unnormalized: its length is twice the triangle's area, which is
      // what weights the sum. A right triangle with legs of 1 adds a length of 1, one with legs of
      // 2 adds 4.
      n[a] += f;
      n[b] += f;
      n[c] += f;
    }
  }
  for (auto& v : n) {  // normalizeSafe, written out: this loop runs over every vertex of bent meshes
    const float m = std::sqrt(glm::dot(v, v));
    // A vertex used by no triangle, or whose faces cancel out, gets a zero normal instead of a
    // division by zero.
    v = m > 1e-5f ? v / m : Vec3(0);
  }
  version_ = freshVersion();
}

void Mesh::recalculateBounds() {
  // Without vertices there is no first point to start from, so the box falls back to zero size at
  // the origin.
  if (vertices_.empty()) {
    bounds_ = BoundingBox();
    return;
  }
  Vec3 lo = vertices_[0], hi = vertices_[0];
  for (auto& v : vertices_) {
    lo = glm::min(lo, v);
    hi = glm::max(hi, v);
  }
  bounds_ = BoundingBox::fromMinMax(lo, hi);
}

void Mesh::clear() {
  vertices_.clear();
  normals_.clear();
  uv_.clear();
  colors_.clear();
  // One empty slot rather than none, as in a new mesh, so slot 0 still exists.
  subMeshes_ = {{}};
  bounds_ = BoundingBox();
  version_ = freshVersion();
}

// ---------------------------------------------------------------- primitives

namespace {

// Gathers vertices and triangles for one primitive. v, n and uv grow together, so one index serves
// all three. finish() moves the lists out, so a Builder makes a single mesh.
struct Builder {
  std::vector<Vec3> v, n;
  std::vector<Vec2> uv;
  std::vector<uint32_t> t;

  uint32_t add(const Vec3& p, const Vec3& normal, const Vec2& tc) {
    v.push_back(p);
    n.push_back(normal);
    uv.push_back(tc);
    return static_cast<uint32_t>(v.size() - 1);
  }
  // Winds the triangle so that its face points along its vertices' normals.
  void tri(uint32_t a, uint32_t b, uint32_t c) {
    // Uses the same cross product as recalculateNormals, so a face that agrees with its normals is
    // wound as that function expects. Generators can therefore list corners in either direction,
    // but the normals must already be added.
    Vec3 f = glm::cross(v[b] - v[a], v[c] - v[a]);
    Vec3 want = n[a] + n[b] + n[c];
    if (glm::dot(f, want) < 0) std::swap(b, c);
    t.push_back(a);
    t.push_back(b);
    t.push_back(c);
  }
  // Corners go round the edge in order, since the split runs from a to c.
  void quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    tri(a, b, c);
    tri(a, c, d);
  }
  // A grid of (cols + 1) x (rows + 1) vertices from a point function.
  template <class F>
  void grid(int cols, int rows, F f) {
    // Indices start at the vertices already present, which lets the cube put six grids in one
    // builder.
    uint32_t base = static_cast<uint32_t>(v.size());
    for (int r = 0; r <= rows; ++r)
      for (int c = 0; c <= cols; ++c) {
        Vec3 p, nn;
        Vec2 tc(static_cast<float>(c) / cols, static_cast<float>(r) / rows);
        f(tc.x, tc.y, p, nn);
        add(p, nn, tc);
      }
    // Each row holds cols + 1 vertices: in a 1 x 1 grid, at(1, 1) is base + 3. On round shapes the
    // first and last columns share positions but not texture coordinates (0 and 1), so the texture
    // does not run backwards over the seam.
    auto at = [&](int c, int r) { return base + static_cast<uint32_t>(r * (cols + 1) + c); };
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < cols; ++c) quad(at(c, r), at(c + 1, r), at(c + 1, r + 1), at(c, r + 1));
  }
  std::shared_ptr<Mesh> finish(const char* name) {
    // Pole rows make zero-area triangles; drop them so nothing downstream meets them.
    std::vector<uint32_t> kept;
    kept.reserve(t.size());
    for (size_t i = 0; i + 2 < t.size(); i += 3) {
      Vec3 f = glm::cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]);
      // f is twice the area as a vector, so this drops triangles whose cross product is shorter
      // than 1e-7. A plain test for zero would miss some, as rounding can leave the cosine at a
      // pole slightly off zero.
      if (glm::dot(f, f) < 1e-14f) continue;
      kept.insert(kept.end(), {t[i], t[i + 1], t[i + 2]});
    }
    auto m = std::make_shared<Mesh>();
    m->name = name;
    m->setVertices(std::move(v));
    m->setNormals(std::move(n));
    m->setUVs(std::move(uv));
    m->setTriangles(std::move(kept));
    return m;
  }
};

// The disc has vertices of its own rather than the tube's, so the rim stays a hard edge. The ring
// repeats its first point at the end, which makes ring[i + 1] valid for the last side.
void addDisc(Builder& b, float y, float radius, const Vec3& normal, int sides) {
  uint32_t centre = b.add(Vec3(0, y, 0), normal, Vec2(0.5f, 0.5f));
  std::vector<uint32_t> ring;
  for (int i = 0; i <= sides; ++i) {
    float a = 2 * kPi * static_cast<float>(i) / sides;
    Vec3 p(std::sin(a) * radius, y, std::cos(a) * radius);
    ring.push_back(b.add(p, normal, Vec2(0.5f + std::sin(a) * 0.5f, 0.5f + std::cos(a) * 0.5f)));
  }
  for (int i = 0; i < sides; ++i) b.tri(centre, ring[i], ring[i + 1]);
}

}  // namespace

std::shared_ptr<Mesh> Mesh::createPrimitive(PrimitiveType type, int sides) {
  // Fewer than three steps around would enclose no volume.
  sides = std::max(sides, 3);
  Builder b;
  switch (type) {
    case PrimitiveType::Cube: {
      const Vec3 axes[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
      for (const Vec3& nn : axes) {
        // u must not be parallel to the normal or the cross product vanishes: X serves the top and
        // bottom faces, Y the other four. Each face adds four vertices of its own, 24 in all,
        // which keeps the cube's edges hard.
        Vec3 u = std::abs(nn.y) > 0.5f ? Vec3(1, 0, 0) : Vec3(0, 1, 0);
        Vec3 w = glm::cross(nn, u);
        b.grid(1, 1, [&](float s, float t, Vec3& p, Vec3& outN) {
          p = nn * 0.5f + u * (s - 0.5f) + w * (t - 0.5f);
          outN = nn;
        });
      }
      return b.finish("Cube");
    }
    // The row count is worked out left to right in whole numbers: 24 sides give 48, 16, 8 and then
    // 16 rows; 8 sides give 16, 5, 2 and then 4.
    case PrimitiveType::Sphere: {
      // An even number of rows, so that one runs round the equator and the sphere is a unit wide.
      b.grid(sides, std::max(2, sides * 2 / 3 / 2 * 2), [](float s, float t, Vec3& p, Vec3& nn) {
        float lon = s * 2 * kPi, lat = (t - 0.5f) * kPi;
        nn = Vec3(std::cos(lat) * std::sin(lon), std::sin(lat), std::cos(lat) * std::cos(lon));
        p = nn * 0.5f;
      });
      return b.finish("Sphere");
    }
    case PrimitiveType::Capsule: {
      // Two hemispheres of radius 0.5 joined by a tube; 2 units tall in all.
      const int rows = std::max(1, sides / 3);
      b.grid(sides, rows * 2 + 1, [&](float s, float t, Vec3& p, Vec3& nn) {
        float lon = s * 2 * kPi;
        // Recovers the row number from t. Rounding matters, since t times the row count may land
        // just under a whole number and truncation would pick the row below.
        int r = static_cast<int>(std::round(t * (rows * 2 + 1)));
        float lat;
        float yOff;
        // Rows 0 to `rows` form the lower hemisphere and the rest the upper one. With 24 sides,
        // `rows` is 8: row 8 is the equator at y = -0.5 and row 9 the equator at y = 0.5, so the
        // band between them is the tube.
        if (r <= rows) {
          lat = (static_cast<float>(r) / rows - 1.0f) * (kPi / 2);
          yOff = -0.5f;
        } else {
          lat = (static_cast<float>(r - rows - 1) / rows) * (kPi / 2);
          yOff = 0.5f;
        }
        nn = Vec3(std::cos(lat) * std::sin(lon), std::sin(lat), std::cos(lat) * std::cos(lon));
        p = nn * 0.5f + Vec3(0, yOff, 0);
      });
      return b.finish("Capsule");
    }
    case PrimitiveType::Cylinder: {
      // The wall runs from y = -1 to 1 with level normals; the two discs close it.
      b.grid(sides, 1, [](float s, float t, Vec3& p, Vec3& nn) {
        float a = s * 2 * kPi;
        nn = Vec3(std::sin(a), 0, std::cos(a));
        p = nn * 0.5f + Vec3(0, t * 2 - 1, 0);
      });
      addDisc(b, 1, 0.5f, Vec3(0, 1, 0), sides);
      addDisc(b, -1, 0.5f, Vec3(0, -1, 0), sides);
      return b.finish("Cylinder");
    }
    case PrimitiveType::Plane: {
      // Ten cells a side, as level floors expect; the coarse one is a single cell. A flat face
      // interpolates all it carries the same either way, so only the vertex work differs.
      const int cells = sides < kPrimitiveSides ? 1 : 10;
      b.grid(cells, cells, [](float s, float t, Vec3& p, Vec3& nn) {
        p = Vec3((s - 0.5f) * 10, 0, (t - 0.5f) * 10);
        nn = Vec3(0, 1, 0);
      });
      return b.finish("Plane");
    }
    case PrimitiveType::Quad: {
      b.grid(1, 1, [](float s, float t, Vec3& p, Vec3& nn) {
        p = Vec3(s - 0.5f, t - 0.5f, 0);
        nn = Vec3(0, 0, -1);
      });
      return b.finish("Quad");
    }
  }
  // Reached only by a value outside the enum, which yields an empty mesh rather than null.
  return std::make_shared<Mesh>();
}

bool Mesh::parsePrimitive(const std::string& name, PrimitiveType& out) {
  std::string s = name;
  // The prefix is matched before lowering the case, so it must itself be in lower case:
  // "primitive:CUBE" is found, "Primitive:Cube" is not.
  if (s.rfind("primitive:", 0) == 0) s = s.substr(10);
  // Takes unsigned char because tolower is undefined for negative values, which plain char may
  // hold for non-ASCII bytes.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  static const std::pair<const char*, PrimitiveType> names[] = {
      {"cube", PrimitiveType::Cube},         {"sphere", PrimitiveType::Sphere}, {"capsule", PrimitiveType::Capsule},
      {"cylinder", PrimitiveType::Cylinder}, {"plane", PrimitiveType::Plane},   {"quad", PrimitiveType::Quad}};
  for (auto& [n, t] : names)
    if (s == n) {
      out = t;
      return true;
    }
  // `out` is left untouched when nothing matches.
  return false;
}

std::shared_ptr<Mesh> Mesh::primitive(Resources& res, PrimitiveType type) {
  // Indexed by the enum's value, so the order must follow PrimitiveType.
  static const char* keys[] = {"primitive:Cube",     "primitive:Sphere", "primitive:Capsule",
                               "primitive:Cylinder", "primitive:Plane",  "primitive:Quad"};
  return res.cached<Mesh>(keys[static_cast<int>(type)], [type](const std::string&) { return createPrimitive(type); });
}

std::shared_ptr<Mesh> Mesh::coarsePrimitive(Resources& res, PrimitiveType type, Detail detail) {
  // Also indexed by PrimitiveType: the null stands for the cube, and the quad, at 5, is caught by
  // the range test before the array is read.
  static const char* names[] = {nullptr, "Sphere", "Capsule", "Cylinder", "Plane"};
  const int i = static_cast<int>(type);
  if (i >= 5 || !names[i]) return nullptr;
  if (detail != Detail::Coarse && type == PrimitiveType::Plane) return nullptr;
  static const char* details[] = {":coarse", ":tiny", ":box"};
  const std::string key = std::string("primitive:") + names[i] + details[static_cast<int>(detail)];
  return res.cached<Mesh>(key, [type, detail, i](const std::string&) {
    // For the plane, any side count under kPrimitiveSides means a single cell, so 12 gives two
    // triangles instead of 200.
    if (detail == Detail::Coarse) return createPrimitive(type, kCoarseSides);
    if (detail == Detail::Tiny) return createPrimitive(type, kTinySides);
    // The cube is one unit across, as the sphere is; the capsule and the cylinder are two tall.
    std::shared_ptr<Mesh> box = createPrimitive(PrimitiveType::Cube);
    // Stretches y from -0.5..0.5 to -1..1. The box's normals lie along the axes, so they stay
    // right, and setVertices refits the bounds.
    if (type != PrimitiveType::Sphere) {
      std::vector<Vec3> v = box->vertices();
      for (Vec3& p : v) p.y *= 2;
      box->setVertices(std::move(v));
    }
    box->name = names[i] + std::string("Box");
    return box;
  });
}

namespace {
// Bad vertices or indices reject the whole mesh with a log line; normals, UVs and colours that do
// not fit are dropped quietly and the mesh is kept.
std::shared_ptr<Mesh> meshFromJson(const nlohmann::json& j, const std::string& path) {
  auto fail = [&](const std::string& why) -> std::shared_ptr<Mesh> {
    logger().warn("mesh \"" + path + "\": " + why);
    return nullptr;
  };
  if (!j.is_object() || !j.contains("vertices") || !j["vertices"].is_array()) return fail("no vertex list");
  auto vec3s = [](const nlohmann::json& a, std::vector<Vec3>& out) {
    for (auto& e : a) {
      if (!e.is_array() || e.size() < 3 || !e[0].is_number() || !e[1].is_number() || !e[2].is_number()) return false;
      out.emplace_back(e[0].get<float>(), e[1].get<float>(), e[2].get<float>());
    }
    return true;
  };
  auto m = std::make_shared<Mesh>();
  m->name = path;
  std::vector<Vec3> v;
  if (!vec3s(j["vertices"], v)) return fail("a vertex is not three numbers");
  // Counted before the move, as v cannot be relied on afterwards; later checks compare against n.
  const size_t n = v.size();
  m->setVertices(std::move(v));
  auto indices = [&](const nlohmann::json& a, std::vector<uint32_t>& out) {
    if (!a.is_array()) return false;
    for (auto& e : a) {
      // The sign is tested before the cast, which would turn a negative into a huge value. With 3
      // vertices, 0 to 2 pass and 3 is refused.
      if (!e.is_number_integer() || e.get<long long>() < 0 || static_cast<size_t>(e.get<long long>()) >= n)
        return false;
      out.push_back(e.get<uint32_t>());
    }
    return true;
  };
  // "submeshes" wins over "triangles" when both are given; each entry fills the next slot.
  if (j.contains("submeshes") && j["submeshes"].is_array()) {
    int i = 0;
    for (auto& s : j["submeshes"]) {
      std::vector<uint32_t> t;
      if (!indices(s, t)) return fail("a triangle index is out of range");
      m->setTriangles(std::move(t), i++);
    }
  } else if (j.contains("triangles")) {
    std::vector<uint32_t> t;
    if (!indices(j["triangles"], t)) return fail("a triangle index is out of range");
    m->setTriangles(std::move(t));
  }
  std::vector<Vec3> nn;
  // Runs after the triangles are set because the fallback computes normals from them. A bad entry
  // or a wrong count discards the file's normals altogether.
  if (j.contains("normals") && j["normals"].is_array() && vec3s(j["normals"], nn) && nn.size() == n)
    m->setNormals(std::move(nn));
  else
    m->recalculateNormals();
  if (j.contains("uv") && j["uv"].is_array()) {
    std::vector<Vec2> uv;
    // Malformed pairs are skipped, so the list usually ends up short and fails the count test: 4
    // vertices with one bad pair of 4 leaves 3, and no UVs are set.
    for (auto& e : j["uv"])
      if (e.is_array() && e.size() >= 2 && e[0].is_number() && e[1].is_number())
        uv.emplace_back(e[0].get<float>(), e[1].get<float>());
    if (uv.size() == n) m->setUVs(std::move(uv));
  }
  if (j.contains("colors") && j["colors"].is_array()) {
    std::vector<Color> c;
    for (auto& e : j["colors"]) {
      if (!e.is_array() || e.size() < 3) continue;
      bool numbers = true;
      for (auto& x : e) numbers = numbers && x.is_number();
      if (numbers)  // a colour of words is dropped, not read (reading it would throw)
        c.emplace_back(e[0].get<float>(), e[1].get<float>(), e[2].get<float>(),
                       e.size() > 3 ? e[3].get<float>() : 1.0f);
    }
    // Colours are per vertex, so a list of another length is ignored. Alpha defaults to 1 when
    // only three numbers are given.
    if (c.size() == n) m->setColors(std::move(c));
  }
  return m;
}

// A mesh file's lighter version: read as a mesh of its own (its own "fewer" is not followed), and
// kept only when it has the slots of the mesh it stands in for.
std::shared_ptr<Mesh> fewerOf(Resources& res, const Mesh& m, const nlohmann::json& v, const std::string& path) {
  auto fail = [&](const std::string& why) -> std::shared_ptr<Mesh> {
    logger().warn("mesh \"" + path + "\": its lighter version " + why + "; it is drawn whole");
    return nullptr;
  };
  // A file naming itself would gain nothing, so it is refused along with values that are not
  // strings.
  if (!v.is_string() || v.get<std::string>() == path) return fail("is not another mesh file");
  const std::string other = v.get<std::string>();
  auto j = loadJsonAsset(res, other, "mesh");
  // Goes through meshFromJson rather than Mesh::load, so two files that name each other cannot
  // recurse.
  std::shared_ptr<Mesh> f = j ? meshFromJson(*j, other) : nullptr;
  if (!f) return fail("\"" + other + "\" could not be read");
  // Slot numbers have to mean the same in both meshes for one to be drawn in place of the other.
  if (f->subMeshCount() != m.subMeshCount()) return fail("\"" + other + "\" has other slots");
  return f;
}
}  // namespace

std::shared_ptr<Mesh> Mesh::load(Resources& res, const std::string& path) {
  PrimitiveType t;
  // Primitive names are tried first, so a mesh file called "cube" could not be reached by that
  // name.
  if (parsePrimitive(path, t)) return primitive(res, t);
  return res.cached<Mesh>(path, [&res](const std::string& p) -> std::shared_ptr<Mesh> {
    auto j = loadJsonAsset(res, p, "mesh");
    if (!j) return nullptr;
    std::shared_ptr<Mesh> m = meshFromJson(*j, p);
    // Set last, since setVertices clears `fewer`. If the lighter version fails, this stays null
    // and the mesh itself still loads.
    if (m && j->contains("fewer")) m->fewer = fewerOf(res, *m, (*j)["fewer"], p);
    return m;
  });
}

}  // namespace tv
