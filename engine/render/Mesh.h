#pragma once
// Triangle meshes: the primitives the levels are built from and meshes made or bent at run time.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/GpuHandle.h"

namespace tv {

class Resources;

// An axis-aligned box.
struct BoundingBox {
  Vec3 center{0};
  Vec3 extents{0};  // half the size

  BoundingBox() = default;
  BoundingBox(const Vec3& c, const Vec3& size) : center(c), extents(size * 0.5f) {}
  static BoundingBox fromMinMax(const Vec3& lo, const Vec3& hi) { return BoundingBox((lo + hi) * 0.5f, hi - lo); }
  Vec3 min() const { return center - extents; }
  Vec3 max() const { return center + extents; }
  Vec3 size() const { return extents * 2.0f; }
  void encapsulate(const Vec3& p);
  void encapsulate(const BoundingBox& b);
  bool contains(const Vec3& p) const;
  bool intersects(const BoundingBox& b) const;
  // The box around this box carried through a matrix.
  BoundingBox transformed(const Mat4& m) const;
};

enum class PrimitiveType { Cube, Sphere, Capsule, Cylinder, Plane, Quad };

class Mesh {
 public:
  Mesh() = default;
  Mesh(const Mesh&) = default;  // the copy has no GPU objects of its own
  Mesh& operator=(const Mesh&) = default;

  std::string name;

  int vertexCount() const { return static_cast<int>(vertices_.size()); }
  const std::vector<Vec3>& vertices() const { return vertices_; }
  const std::vector<Vec3>& normals() const { return normals_; }
  const std::vector<Vec2>& uv() const { return uv_; }
  const std::vector<Color>& colors() const { return colors_; }
  // Setting vertices also refits the bounds; normals stay until recalculated or set.
  void setVertices(std::vector<Vec3> v);
  // Copies into the present storage: a list rewritten every frame allocates nothing once the
  // sizes have settled.
  void copyVertices(const std::vector<Vec3>& v);
  void setNormals(std::vector<Vec3> n);
  void setUVs(std::vector<Vec2> uv);
  void setColors(std::vector<Color> c);
  void copyColors(const std::vector<Color>& c);

  int subMeshCount() const { return static_cast<int>(subMeshes_.size()); }
  void setSubMeshCount(int n);
  const std::vector<uint32_t>& triangles(int subMesh = 0) const;
  void setTriangles(std::vector<uint32_t> indices, int subMesh = 0);
  // Every submesh's indices, in order.
  std::vector<uint32_t> allTriangles() const;
  int triangleCount() const;

  // Area-weighted smooth normals over shared vertices (split vertices keep hard edges).
  void recalculateNormals();
  void recalculateBounds();
  const BoundingBox& bounds() const { return bounds_; }
  void setBounds(const BoundingBox& b) { bounds_ = b; }
  void clear();

  // Moved on every change, so the renderer uploads again. Versions come from one counter for all
  // meshes, so an address and a version name one content even where a freed mesh's address is
  // reused.
  uint64_t version() const { return version_; }
  void markModified() { version_ = freshVersion(); }

  mutable GpuHandle gpu;  // the renderer's upload of this mesh

  // The same shape with fewer triangles and the same slots, for a picture where this one covers
  // a few pixels (the cheap quality draws it there): a mesh file's "fewer", another mesh file.
  // A change to the vertices drops it, so a bent copy never shows the unbent shape from afar.
  std::shared_ptr<Mesh> fewer;

  // A new mesh of a primitive, one unit across (the plane is 10 by 10, as level floors expect).
  // The round ones (sphere, capsule, cylinder) go `sides` steps around.
  static constexpr int kPrimitiveSides = 24;
  static std::shared_ptr<Mesh> createPrimitive(PrimitiveType type, int sides = kPrimitiveSides);
  // The engine-wide shared copy of a primitive (do not bend it: take a copy first).
  static std::shared_ptr<Mesh> primitive(Resources& res, PrimitiveType type);
  // Shared stand-ins of a primitive for a picture where it covers few pixels (the cheap
  // quality): `Coarse`, a round one with half the sides and the plane as a single cell (a software
  // rasterizer sets up each of its 200 small triangles, and a flat face shades the same in two);
  // `Tiny`, a round one with eight sides, for one a few pixels across; `Box`, its bounding box,
  // for a shadow it casts within a texel or so of the shadow map. Null where the primitive has no
  // fewer (the cube and the quad; the plane has no tiny one and no box).
  enum class Detail { Coarse, Tiny, Box };
  static constexpr int kCoarseSides = 12;
  static constexpr int kTinySides = 8;
  static std::shared_ptr<Mesh> coarsePrimitive(Resources& res, PrimitiveType type, Detail detail = Detail::Coarse);
  // "Cube", "Sphere", "Capsule", "Cylinder", "Plane", "Quad" (any case).
  static bool parsePrimitive(const std::string& name, PrimitiveType& out);
  // A primitive name, or a mesh file under assets/ ("meshes/stairs": a JSON with "vertices",
  // "triangles" and optionally "normals", "uv", "colors", "submeshes"). Null and a log line
  // when it cannot be read.
  static std::shared_ptr<Mesh> load(Resources& res, const std::string& path);

 private:
  std::vector<Vec3> vertices_;
  std::vector<Vec3> normals_;
  std::vector<Vec2> uv_;
  std::vector<Color> colors_;
  std::vector<std::vector<uint32_t>> subMeshes_ = {{}};
  BoundingBox bounds_;
  static uint64_t freshVersion();
  uint64_t version_ = freshVersion();
};

}  // namespace tv
