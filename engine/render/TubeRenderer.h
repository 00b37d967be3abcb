#pragma once
// A tube of rings through a list of points, each with its own radius and colour, in the
// coordinates of the renderer's object. The mesh is rebuilt by itself whenever the list differs
// from the one it was built from, so scripts just write entries.
#include <memory>
#include <vector>

#include "engine/render/Renderer.h"

namespace tv {

struct TubeVertex {
  Vec3 point{0};
  float radius = 1;
  Color color = Color::white();
  TubeVertex() = default;
  TubeVertex(const Vec3& p, float r, const Color& c) : point(p), radius(r), color(c) {}
  bool operator==(const TubeVertex& o) const {
    return point == o.point && radius == o.radius && color.r == o.color.r && color.g == o.color.g &&
           color.b == o.color.b && color.a == o.color.a;
  }
};

class TubeRenderer : public Renderer {
 public:
  std::vector<TubeVertex> vertices;
  int sides = 8;     // vertices per ring (at least 3)
  bool caps = true;  // closes both ends with a flat disc

  RendererKind kind() const override { return RendererKind::Tube; }

  // The tube's mesh, rebuilt first if the list changed. Repeated points keep the direction of
  // their neighbours and radius 0 closes the tube to a point, so neither breaks the mesh.
  Mesh* mesh();
  // Builds a tube mesh from a list (points equal to their predecessor add no length).
  static void build(const std::vector<TubeVertex>& list, int sides, bool caps, Mesh& out);
  BoundingBox worldBounds() const override;

 private:
  std::shared_ptr<Mesh> mesh_;
  std::vector<TubeVertex> built_;
  int builtSides_ = 0;
  bool builtCaps_ = true;
};

}  // namespace tv
