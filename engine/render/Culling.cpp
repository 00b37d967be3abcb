#include "engine/render/Culling.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/render/RenderService.h"
#include "engine/render/Renderer.h"

namespace tv {

namespace {
constexpr float kInf = std::numeric_limits<float>::infinity();

Vec4 row(const Mat4& m, int r) { return {m[0][r], m[1][r], m[2][r], m[3][r]}; }
}  // namespace

void frustumPlanes(const Mat4& m, Plane out[6]) {
  const Vec4 r0 = row(m, 0), r1 = row(m, 1), r2 = row(m, 2), r3 = row(m, 3);
  const Vec4 p[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
  for (int i = 0; i < 6; ++i) {
    float len = glm::length(Vec3(p[i]));
    if (len < 1e-8f) len = 1;
    out[i] = {Vec3(p[i]) / len, p[i].w / len};
  }
}

bool visible(const Plane planes[6], const BoundingBox& b) {
  for (int i = 0; i < 6; ++i) {
    const Plane& pl = planes[i];
    float r = b.extents.x * std::abs(pl.n.x) + b.extents.y * std::abs(pl.n.y) + b.extents.z * std::abs(pl.n.z);
    if (glm::dot(pl.n, b.center) + pl.d < -r) return false;
  }
  return true;
}

bool sweptVisible(const Plane planes[6], const BoundingBox& b, const Vec3& sweep) {
  for (int i = 0; i < 6; ++i) {
    const Plane& pl = planes[i];
    float r = b.extents.x * std::abs(pl.n.x) + b.extents.y * std::abs(pl.n.y) + b.extents.z * std::abs(pl.n.z);
    // The plane's distance is linear along the sweep: its nearest end decides.
    const float d = glm::dot(pl.n, b.center) + pl.d;
    if (std::max(d, d + glm::dot(pl.n, sweep)) < -r) return false;
  }
  return true;
}

// ---------------------------------------------------------------- box meshes

BoxShape boxShapeOf(const Mesh& mesh) {
  BoxShape out;
  const BoundingBox& b = mesh.bounds();
  const Vec3 lo = b.min(), hi = b.max(), size = b.size();
  if (size.x <= 0 || size.y <= 0 || size.z <= 0) return out;
  const std::vector<Vec3>& v = mesh.vertices();
  const float tol = 1e-5f * std::max({size.x, size.y, size.z});
  // Area on each face (axis * 2 + side) and the winding seen from outside.
  float area[6] = {0, 0, 0, 0, 0, 0};
  int ccw = 0, cw = 0;
  for (int s = 0; s < mesh.subMeshCount(); ++s) {
    const std::vector<uint32_t>& t = mesh.triangles(s);
    for (size_t i = 0; i + 2 < t.size(); i += 3) {
      if (t[i] >= v.size() || t[i + 1] >= v.size() || t[i + 2] >= v.size()) return out;
      const Vec3 &a = v[t[i]], &p = v[t[i + 1]], &c = v[t[i + 2]];
      int face = -1;
      for (int axis = 0; axis < 3 && face < 0; ++axis)
        for (int side = 0; side < 2 && face < 0; ++side) {
          const float plane = side ? hi[axis] : lo[axis];
          if (std::abs(a[axis] - plane) <= tol && std::abs(p[axis] - plane) <= tol && std::abs(c[axis] - plane) <= tol)
            face = axis * 2 + side;
        }
      if (face < 0) return out;  // a triangle inside the box or across it
      const Vec3 n = glm::cross(p - a, c - a);
      const float along = n[face / 2] * (face % 2 ? 1.0f : -1.0f);
      if (std::abs(along) <= tol * tol) continue;  // no area
      (along > 0 ? ccw : cw)++;
      area[face] += std::abs(along) * 0.5f;
    }
  }
  if (ccw > 0 && cw > 0) return out;
  for (int f = 0; f < 6; ++f) {
    const int axis = f / 2;
    const float want = size[(axis + 1) % 3] * size[(axis + 2) % 3];
    if (std::abs(area[f] - want) > 1e-3f * want) return out;  // a side left open (or doubled)
  }
  out.solid = true;
  out.outwardCounterClockwise = ccw > 0;
  return out;
}

// ---------------------------------------------------------------- occlusion

void OcclusionBuffer::begin(const Mat4& viewProj, int viewportWidth, int viewportHeight) {
  viewProj_ = viewProj;
  pixelsW_ = static_cast<float>(std::max(viewportWidth, 1));
  pixelsH_ = static_cast<float>(std::max(viewportHeight, 1));
  w_ = std::clamp((std::max(viewportWidth, 1) + kTexelPixels - 1) / kTexelPixels, 1, kMaxTexels);
  h_ = std::clamp((std::max(viewportHeight, 1) + kTexelPixels - 1) / kTexelPixels, 1, kMaxTexels);
  occluders_ = 0;
  pointsLeft_ = kPointsPerTexel * w_ * h_;
  cover0_ = glm::ivec2(w_, h_);
  cover1_ = glm::ivec2(-1, -1);
  depth_.assign(static_cast<size_t>(w_) * static_cast<size_t>(h_), kInf);
  const Vec4 r3 = row(viewProj, 3);
  const bool perspective = std::abs(r3.x) + std::abs(r3.y) + std::abs(r3.z) > 1e-9f * std::abs(r3.w);
  perspective_ = perspective;
  depthRow_ = perspective ? r3 : row(viewProj, 2);
  inverse_ = glm::inverse(viewProj);
  // The view ray through grid point (i, j) as origin + t x dir with depth(origin + t x dir) =
  // origin depth + t: origin on the near plane, all three affine in i and j for the projections
  // cameras make, so a box's planes are met incrementally along a row.
  auto ray = [&](float i, float j, Vec3& origin, Vec3& dir, float& originDepth) {
    const float x = -1.0f + 2.0f * i / static_cast<float>(w_), y = -1.0f + 2.0f * j / static_cast<float>(h_);
    const Vec4 a = inverse_ * Vec4(x, y, -1.0f, 1.0f), b = inverse_ * Vec4(x, y, 1.0f, 1.0f);
    const Vec3 nearP = Vec3(a) / a.w, farP = Vec3(b) / b.w;
    const float dn = depthOf(nearP), df = depthOf(farP);
    origin = nearP;
    originDepth = dn;
    dir = df > dn ? (farP - nearP) / (df - dn) : Vec3(0);
  };
  Vec3 o1, o2, d1, d2;
  float e1, e2;
  ray(0, 0, origin_[0], dir_[0], originDepth_[0]);
  ray(1, 0, o1, d1, e1);
  ray(0, 1, o2, d2, e2);
  origin_[1] = o1 - origin_[0];
  origin_[2] = o2 - origin_[0];
  dir_[1] = d1 - dir_[0];
  dir_[2] = d2 - dir_[0];
  originDepth_[1] = e1 - originDepth_[0];
  originDepth_[2] = e2 - originDepth_[0];
  rowA_.resize(static_cast<size_t>(w_ + 1));
  rowB_.resize(static_cast<size_t>(w_ + 1));
}

bool OcclusionBuffer::project(const BoundingBox& local, const Mat4& model, Vec4 clip[8]) const {
  // Corners from one corner and the three edges, all in clip space.
  const Mat4 m = viewProj_ * model;
  const Vec3 lo = local.min(), size = local.size();
  const Vec4 c0 = m * Vec4(lo, 1.0f), ex = m[0] * size.x, ey = m[1] * size.y, ez = m[2] * size.z;
  for (int k = 0; k < 8; ++k) {
    Vec4 c = c0;
    if (k & 1) c += ex;
    if (k & 2) c += ey;
    if (k & 4) c += ez;
    if (!(c.w > 1e-6f) || c.z < -c.w) return false;
    clip[k] = c;
  }
  return true;
}

bool OcclusionBuffer::nearSidesKept(const BoundingBox& local, const Mat4& model, const Vec3 pn[6], const float pc[6],
                                    const Vec3& centre, int keptWinding, const BoxShape& shape) const {
  // The side the view ray through the box's centre enters by is turned toward the eye.
  const Vec4 cc = viewProj_ * Vec4(centre, 1.0f);
  const Vec4 a = inverse_ * Vec4(cc.x / cc.w, cc.y / cc.w, -1.0f, 1.0f);
  const Vec4 b = inverse_ * Vec4(cc.x / cc.w, cc.y / cc.w, 1.0f, 1.0f);
  const Vec3 o = Vec3(a) / a.w, d = Vec3(b) / b.w - o;
  int face = -1;
  float best = -kInf;
  for (int f = 0; f < 6; ++f) {
    const float nd = glm::dot(pn[f], d);
    if (nd >= 0) continue;
    const float t = -(glm::dot(pn[f], o) - pc[f]) / nd;
    if (t > best) {
      best = t;
      face = f;
    }
  }
  if (face < 0) return false;
  // That side's corners, turning counter-clockwise about its outward side in the box's own space.
  const int axis = face / 2, u = (axis + 1) % 3, v = (axis + 2) % 3;
  const float side = face % 2 ? -1.0f : 1.0f;  // pn[axis * 2] points along +axis
  Vec3 p0 = local.center, p1, p2;
  p0[axis] += side * local.extents[axis];
  p1 = p0;
  p2 = p0;
  p1[u] += local.extents[u];
  p2[v] += local.extents[v];
  if (side < 0) std::swap(p1, p2);
  const Mat4 m = viewProj_ * model;
  const Vec4 c0 = m * Vec4(p0, 1.0f), c1 = m * Vec4(p1, 1.0f), c2 = m * Vec4(p2, 1.0f);
  const float det =
      c0.x * (c1.y * c2.w - c2.y * c1.w) - c0.y * (c1.x * c2.w - c2.x * c1.w) + c0.w * (c1.x * c2.y - c2.x * c1.y);
  if (det == 0) return false;
  const int winding = (det > 0 ? 1 : -1) * (shape.outwardCounterClockwise ? 1 : -1);
  return winding == keptWinding;
}

void OcclusionBuffer::addOccluder(const BoundingBox& local, const Mat4& model, int keptWinding, const BoxShape& shape) {
  if (depth_.empty() || !shape.solid) return;
  Vec4 clip[8];
  if (!project(local, model, clip)) return;
  float x0 = kInf, x1 = -kInf, y0 = kInf, y1 = -kInf;
  for (const Vec4& c : clip) {
    x0 = std::min(x0, c.x / c.w);
    x1 = std::max(x1, c.x / c.w);
    y0 = std::min(y0, c.y / c.w);
    y1 = std::max(y1, c.y / c.w);
  }
  // Grid points inside the box's screen rectangle; texels need all four corners inside.
  const float fw = static_cast<float>(w_), fh = static_cast<float>(h_);
  const int gi0 = std::max(0, static_cast<int>(std::ceil((x0 + 1) * 0.5f * fw)));
  const int gi1 = std::min(w_, static_cast<int>(std::floor((x1 + 1) * 0.5f * fw)));
  const int gj0 = std::max(0, static_cast<int>(std::ceil((y0 + 1) * 0.5f * fh)));
  const int gj1 = std::min(h_, static_cast<int>(std::floor((y1 + 1) * 0.5f * fh)));
  if (gi1 - gi0 < 1 || gj1 - gj0 < 1) return;
  // Small boxes hide little for what their rows cost; the pass spends a fixed number of grid
  // points, nearest boxes first.
  const int points = (gi1 - gi0 + 1) * (gj1 - gj0 + 1);
  if ((gi1 - gi0) * (gj1 - gj0) < kMinOccluderTexels || points > pointsLeft_) return;

  // The six sides as outward planes n . p = c (the box may be turned, stretched or sheared).
  const Vec3 centre = Vec3(model * Vec4(local.center, 1.0f));
  const Vec3 size = local.size();
  const Vec3 edge[3] = {Vec3(model[0]) * size.x, Vec3(model[1]) * size.y, Vec3(model[2]) * size.z};
  Vec3 pn[6];
  float pc[6];
  for (int a = 0; a < 3; ++a) {
    Vec3 n = glm::cross(edge[(a + 1) % 3], edge[(a + 2) % 3]);
    const float len = glm::length(n);
    if (!(len > 1e-12f)) return;  // flat: nothing solid
    n /= len;
    if (glm::dot(n, edge[a]) < 0) n = -n;
    pn[a * 2] = n;
    pc[a * 2] = glm::dot(n, centre + edge[a] * 0.5f);
    pn[a * 2 + 1] = -n;
    pc[a * 2 + 1] = glm::dot(-n, centre - edge[a] * 0.5f);
  }
  if (keptWinding != 0 && !nearSidesKept(local, model, pn, pc, centre, keptWinding, shape)) return;
  pointsLeft_ -= points;
  // Each side's n . origin - c and n . dir, affine in the grid point: value at (0, 0), step in i,
  // step in j.
  float a0[6], ai[6], aj[6], b0[6], bi[6], bj[6];
  for (int f = 0; f < 6; ++f) {
    a0[f] = glm::dot(pn[f], origin_[0]) - pc[f];
    ai[f] = glm::dot(pn[f], origin_[1]);
    aj[f] = glm::dot(pn[f], origin_[2]);
    b0[f] = glm::dot(pn[f], dir_[0]);
    bi[f] = glm::dot(pn[f], dir_[1]);
    bj[f] = glm::dot(pn[f], dir_[2]);
  }
  // Depths where a row's rays enter the box, +inf where they miss it (or only graze it).
  auto entries = [&](int j, std::vector<float>& out) {
    const float fj = static_cast<float>(j);
    for (int i = gi0; i <= gi1; ++i) {
      const float fi = static_cast<float>(i);
      float enter = -kInf, exit = kInf;
      bool miss = false;
      for (int f = 0; f < 6; ++f) {
        const float no = a0[f] + fi * ai[f] + fj * aj[f], nd = b0[f] + fi * bi[f] + fj * bj[f];
        if (nd < 0)
          enter = std::max(enter, -no / nd);
        else if (nd > 0)
          exit = std::min(exit, -no / nd);
        else if (no > 0)
          miss = true;
      }
      const bool inside = !miss && enter > -kInf && enter <= exit - 1e-4f * std::abs(exit);
      out[static_cast<size_t>(i)] =
          inside ? originDepth_[0] + fi * originDepth_[1] + fj * originDepth_[2] + enter : kInf;
    }
  };
  std::vector<float>* prev = &rowA_;
  std::vector<float>* cur = &rowB_;
  entries(gj0, *prev);
  for (int j = gj0 + 1; j <= gj1; ++j) {
    entries(j, *cur);
    float* texel = depth_.data() + static_cast<size_t>(j - 1) * static_cast<size_t>(w_);
    for (int i = gi0; i < gi1; ++i) {
      const size_t a = static_cast<size_t>(i);
      const float bound = std::max(std::max((*prev)[a], (*prev)[a + 1]), std::max((*cur)[a], (*cur)[a + 1]));
      if (bound < texel[i]) {
        texel[i] = bound;
        cover0_ = glm::min(cover0_, glm::ivec2(i, j - 1));
        cover1_ = glm::max(cover1_, glm::ivec2(i, j - 1));
      }
    }
    std::swap(prev, cur);
  }
  ++occluders_;
}

bool OcclusionBuffer::mayBeSeen(const BoundingBox& local, const Mat4& model) const {
  Vec4 clip[8];
  if (!project(local, model, clip)) return true;
  float x0 = kInf, x1 = -kInf, y0 = kInf, y1 = -kInf, nearest = kInf;
  for (const Vec4& c : clip) {
    x0 = std::min(x0, c.x / c.w);
    x1 = std::max(x1, c.x / c.w);
    y0 = std::min(y0, c.y / c.w);
    y1 = std::max(y1, c.y / c.w);
    nearest = std::min(nearest, perspective_ ? c.w : c.z);
  }
  // Pixel centres sit at whole numbers and a half; a rectangle between two of them (with a
  // margin for rounding) holds none, whatever the rasterizer's tie rules.
  auto holdsCentre = [](float lo, float hi, float pixels) {
    const float a = (lo + 1) * 0.5f * pixels - 0.5f, b = (hi + 1) * 0.5f * pixels - 0.5f;
    return std::floor(b + 1e-3f) >= std::ceil(a - 1e-3f);
  };
  if (!holdsCentre(x0, x1, pixelsW_) || !holdsCentre(y0, y1, pixelsH_)) return false;
  if (occluders_ == 0) return true;
  const float fw = static_cast<float>(w_), fh = static_cast<float>(h_);
  const int i0 = std::max(0, static_cast<int>(std::floor((x0 + 1) * 0.5f * fw)));
  const int i1 = std::min(w_ - 1, static_cast<int>(std::ceil((x1 + 1) * 0.5f * fw)) - 1);
  const int j0 = std::max(0, static_cast<int>(std::floor((y0 + 1) * 0.5f * fh)));
  const int j1 = std::min(h_ - 1, static_cast<int>(std::ceil((y1 + 1) * 0.5f * fh)) - 1);
  if (i0 > i1 || j0 > j1) return true;  // the frustum test decides about what lies off screen
  if (i0 < cover0_.x || i1 > cover1_.x || j0 < cover0_.y || j1 > cover1_.y) return true;
  const float limit = nearest - (1e-5f * std::abs(nearest) + 1e-6f);
  for (int j = j0; j <= j1; ++j) {
    const float* texel = depth_.data() + static_cast<size_t>(j) * static_cast<size_t>(w_);
    for (int i = i0; i <= i1; ++i)
      if (!(texel[i] < limit)) return true;
  }
  return false;
}

// ---------------------------------------------------------------- renderers in view

void CullList::rebuild(RenderService& service) {
  static_.clear();
  others_.clear();
  for (Renderer* r : service.renderers()) {
    GameObject* go = r->gameObject();
    r->listedStatic = r->isStaticMesh();
    if (r->listedStatic)
      static_.push_back({r->worldBounds(), r, 1 << (go->layer & 31)});
    else
      others_.push_back(r);
  }
  service_ = &service;
  version_ = service.rendererVersion();
  staticVersion_ = service.staticVersion();
  dirty_ = false;
  recheck_ = 0;
}

// Only renderers other than the listed static meshes came or went (a line switched off and on in
// a frame): the static list and its boxes stand.
void CullList::relistOthers(RenderService& service) {
  others_.clear();
  for (Renderer* r : service.renderers())
    if (!r->listedStatic) others_.push_back(r);
  version_ = service.rendererVersion();
}

bool CullList::fresh(Entry& e) {
  GameObject* go = e.r->gameObject();
  if (!go->isStatic) return false;
  e.box = e.r->worldBounds();
  e.layerBit = 1 << (go->layer & 31);
  return true;
}

void CullList::collect(RenderService& service, const Plane planes[6], int cullingMask, std::vector<Renderer*>& out) {
  if (&service != service_ || service.staticVersion() != staticVersion_ || dirty_)
    rebuild(service);
  else if (service.rendererVersion() != version_)
    relistOthers(service);
  const size_t n = static_.size();
  const size_t recheck = std::min(n, std::max<size_t>(kRecheckPerPass, (n + kPassesPerRound - 1) / kPassesPerRound));
  for (size_t k = 0; k < recheck; ++k) {
    if (recheck_ >= n) recheck_ = 0;
    if (!fresh(static_[recheck_++])) dirty_ = true;
  }
  // What the list has in view goes to the caller, which tests it as it is now.
  for (const Entry& e : static_)
    if ((cullingMask & e.layerBit) && visible(planes, e.box)) out.push_back(e.r);
  out.insert(out.end(), others_.begin(), others_.end());
}

}  // namespace tv
