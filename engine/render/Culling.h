#pragma once
// What the scene pass leaves out before anything reaches the rasterizer: renderers outside the
// view (with the static ones looked up in a flat list of their boxes), and renderers wholly
// behind solid boxes drawn nearer (a coarse depth picture of those boxes). Plain CPU work, so the
// rules are the same on every backend and tests check them without a GL context.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Mesh.h"

namespace tv {

class Renderer;
class RenderService;

struct Plane {
  Vec3 n;
  float d;
};

// Frustum planes of a clip matrix (inside: dot(n, p) + d >= 0).
void frustumPlanes(const Mat4& clip, Plane out[6]);
bool visible(const Plane planes[6], const BoundingBox& b);
// Whether a box swept along `sweep` (a shadow caster along its light, as far as the shadow can
// reach) meets the frustum: a caster whose shadow falls wholly outside the view casts nothing seen.
bool sweptVisible(const Plane planes[6], const BoundingBox& b, const Vec3& sweep);

// How a mesh stands as a solid: whether it is exactly the box of its bounds, closed on all six
// sides (the cube primitive and meshes like it), and which way its triangles wind seen from
// outside. Only such meshes hide what is behind them here.
struct BoxShape {
  bool solid = false;
  // Seen from outside, the triangles turn counter-clockwise about the outward side (right hand);
  // false: clockwise. Every triangle turns the same way, or the mesh is not solid.
  bool outwardCounterClockwise = true;
};
BoxShape boxShapeOf(const Mesh& mesh);

// The coarse depth picture. Each texel keeps the farthest depth the nearest occluder surface can
// have anywhere over it, and only texels an occluder covers whole; a box is hidden when every
// texel its screen rectangle touches holds something nearer than the box's nearest corner. Both
// sides are conservative, so leaving out what it hides never changes the picture.
class OcclusionBuffer {
 public:
  // Starts a camera pass: its clip matrix (GL clip space) and the viewport's size in pixels; the
  // texels are about kTexelPixels across.
  static constexpr int kTexelPixels = 6;
  static constexpr int kMaxTexels = 160;
  // What a pass spends on drawing occluders in: grid points per texel of the picture; boxes
  // covering fewer whole texels than kMinOccluderTexels are not drawn in.
  static constexpr int kPointsPerTexel = 2;
  static constexpr int kMinOccluderTexels = 16;
  void begin(const Mat4& viewProj, int viewportWidth, int viewportHeight);

  // The local box under `model`, drawn solid and depth-writing, hides what is behind it from now
  // on. `keptWinding` is the screen winding of the triangles the rasterizer keeps (+1
  // counter-clockwise, -1 clockwise, 0 both) and `shape` the mesh's; a box whose near sides
  // would be culled (turned inside out), or that reaches in front of the near plane, adds nothing.
  void addOccluder(const BoundingBox& local, const Mat4& model, int keptWinding, const BoxShape& shape);
  // False only when the local box under `model` is wholly behind what was added, or so small on
  // screen that no pixel's centre lies within its rectangle (the rasterizer would draw nothing).
  bool mayBeSeen(const BoundingBox& local, const Mat4& model) const;

  int width() const { return w_; }
  int height() const { return h_; }
  int occluders() const { return occluders_; }

 private:
  // Depth: the clip w for a perspective camera (distance along the view), the clip z for an
  // orthographic one; either rises along every view ray.
  float depthOf(const Vec3& p) const { return depthRow_.x * p.x + depthRow_.y * p.y + depthRow_.z * p.z + depthRow_.w; }
  // The box's corners in clip space; false when one is not beyond the near plane.
  bool project(const BoundingBox& local, const Mat4& model, Vec4 clip[8]) const;
  // Whether the rasterizer keeps the sides turned toward the eye (planes n . p = c, outward).
  bool nearSidesKept(const BoundingBox& local, const Mat4& model, const Vec3 pn[6], const float pc[6],
                     const Vec3& centre, int keptWinding, const BoxShape& shape) const;

  Mat4 viewProj_{1}, inverse_{1};
  Vec4 depthRow_{0};
  int w_ = 0, h_ = 0;
  float pixelsW_ = 1, pixelsH_ = 1;
  int occluders_ = 0;
  int pointsLeft_ = 0;
  bool perspective_ = true;
  glm::ivec2 cover0_{0}, cover1_{-1};  // the texels anything was drawn in lie within these
  std::vector<float> depth_;           // per texel, row by row; +inf where nothing is sure
  // The view ray through a grid point (the texels' corners, (w + 1) x (h + 1)) as origin + t x dir,
  // with depth(origin + t x dir) = origin depth + t; each as its value at grid point (0, 0) and
  // its steps in i and in j.
  Vec3 origin_[3], dir_[3];
  float originDepth_[3] = {0, 0, 0};
  std::vector<float> rowA_, rowB_;  // entry depths of two rows of grid points (scratch)
};

// The renderers of a service a camera pass looks at. Static mesh renderers (their objects never
// move again) are kept in a flat list of world boxes, made again whenever the service's set of
// renderers changes, so the pass touches only the ones in view; every pass also looks at some of
// them again (the whole list in kPassesPerRound passes, at least kRecheckPerPass a pass), so one
// that moved after all or stopped being static is caught up with in a few frames. Everything
// else is looked at every pass.
class CullList {
 public:
  static constexpr int kRecheckPerPass = 64;
  static constexpr int kPassesPerRound = 16;
  // Renderers that may be in view on the mask's layers: static ones tested here by their kept
  // boxes, all others passed on; the caller tests each as it is now.
  void collect(RenderService& service, const Plane planes[6], int cullingMask, std::vector<Renderer*>& out);
  size_t staticCount() const { return static_.size(); }

 private:
  struct Entry {
    BoundingBox box;
    Renderer* r;
    int layerBit;
  };
  void rebuild(RenderService& service);
  void relistOthers(RenderService& service);
  bool fresh(Entry& e);
  std::vector<Entry> static_;
  std::vector<Renderer*> others_;
  uint64_t version_ = ~0ull, staticVersion_ = ~0ull;
  const RenderService* service_ = nullptr;
  size_t recheck_ = 0;
  bool dirty_ = false;
};

}  // namespace tv
