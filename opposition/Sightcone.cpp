#include "opposition/Sightcone.h"

#include <array>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Registry.h"
#include "opposition/enemy_lines.h"

TOVIKA_COMPONENT(Sightcone) {
  r.field("mr", &Sightcone::mr);
  r.field("cam", &Sightcone::cam);
  r.field("enemyLines", &Sightcone::enemyLines);
  r.field("innerColor", &Sightcone::innerColor);
  r.field("outerColor", &Sightcone::outerColor);
}

void Sightcone::start() {
  if (!mr) mr = getComponent<tv::MeshRenderer>();
  if (!enemyLines) {
    if (tv::Transform* p = transform()->parent()) enemyLines = p->gameObject()->getComponent<enemy_lines>();
  }
  tv::MeshRenderer* r = mr.get();
  if (!r) {
    engine().log().warnf("sight cone on \"{}\" has no mesh renderer; nothing is drawn", gameObject()->name);
    return;
  }
  tv::Material* shared = r->sharedMaterial();
  mat = shared ? std::make_shared<tv::Material>(*shared) : std::make_shared<tv::Material>("Unlit/Transparent");
  texture_ = std::make_shared<tv::RenderTexture>(kTextureSize, kTextureSize, 0);
  texture_->enableRandomWrite = true;
  // The picture only means something when a camera draws it; without one the cone keeps its
  // material's own look rather than an empty texture.
  if (tv::Camera* c = cam.get()) {
    c->targetTexture = texture_;
    mat->setTexture("_MainTex", texture_);
  }
  mat->setVector("_ForwardDir", tv::Vec4(1, 0, 0, 0));
  r->setSharedMaterial(mat);
  if (enemy_lines* l = enemyLines.get()) {
    l->sightconeGPU_Mat = mat;
    mat->setFloat(enemy_lines::kDetectionDistanceKey, l->detectionDistance);
  } else {
    engine().log().warnf("sight cone on \"{}\" follows no ray", gameObject()->name);
  }
  mesh_ = std::make_shared<tv::Mesh>();
  mesh_->name = "sight cone";
  if (tv::MeshFilter* f = getComponent<tv::MeshFilter>()) {
    f->setMesh(mesh_);
  } else {
    engine().log().warnf("sight cone on \"{}\" has no mesh filter; nothing is drawn", gameObject()->name);
  }
  clip_.assign(kSegments + 1, 1e9f);
  frameCounter_ = engine().random().range(0, kClipEveryFrames);
  rebuild(mat->getFloat(enemy_lines::kDetectionDistanceKey, 0));
}

namespace {
// The fan's edge directions in the cone's own frame, edge 0 at the left.
const std::array<tv::Vec3, Sightcone::kSegments + 1>& fanEdges() {
  static const auto edges = [] {
    std::array<tv::Vec3, Sightcone::kSegments + 1> out{};
    for (int i = 0; i <= Sightcone::kSegments; ++i) {
      const float a =
          (-enemy_lines::kSightHalfAngle + 2 * enemy_lines::kSightHalfAngle * i / Sightcone::kSegments) * tv::kDeg2Rad;
      out[static_cast<size_t>(i)] = tv::Vec3(std::sin(a), 0, std::cos(a));
    }
    return out;
  }();
  return edges;
}
}  // namespace

void Sightcone::lateUpdate() {
  if (!mat || !mesh_) return;
  const float reach = std::max(0.0f, mat->getFloat(enemy_lines::kDetectionDistanceKey, 0));
  bool changed = std::fabs(reach - shownReach_) > 1e-3f;
  // While the world stands still (a rewind being scrubbed, a pause) the fan keeps the walls it
  // found last; it looks again once time runs and the cone has moved.
  const bool timeRuns = engine().time().timeScale() > 0;
  if (++frameCounter_ >= kClipEveryFrames && timeRuns) {
    frameCounter_ = 0;
    // Walls are looked for again only once the cone has moved, turned or reached farther.
    const tv::Transform& t = *transform();
    const tv::Vec3 at = t.position();
    const tv::Quat rot = t.rotation();
    const tv::Vec3 looking = rot * tv::Vec3(0, 0, 1);
    const bool moved = tv::math::distance(at, clippedAt_) > 0.02f ||
                       tv::math::dot(looking, clippedLooking_) < 0.99985f || reach > clippedReach_ + 0.02f;
    tv::Physics* physics = engine().service<tv::Physics>();
    if (physics && reach > 0 && moved) {
      clippedAt_ = at;
      clippedLooking_ = looking;
      clippedReach_ = reach;
      // Edges at wall height, so a low cone still stops at the wall's foot. The fan gathers the
      // walls in its reach (and a little beyond, kept for the next looks while the cone stays
      // inside) and casts every edge against those alone.
      const tv::Vec3 from = at + tv::Vec3(0, 0.5f, 0);
      const auto& edges = fanEdges();
      std::array<tv::Vec3, kSegments + 1> dirs;
      for (size_t i = 0; i < dirs.size(); ++i) dirs[i] = rot * edges[i];
      std::array<tv::RaycastHit, kSegments + 1> hits;
      physics->raycastFan(from, dirs, reach, kWallMask, hits, tv::QueryTriggers::Ignore, &walls_);
      for (size_t i = 0; i < dirs.size(); ++i) {
        const float free = hits[i].collider ? hits[i].distance : 1e9f;
        if (std::fabs(free - clip_[i]) > 1e-3f) changed = true;
        clip_[i] = free;
      }
    }
  }
  if (changed) rebuild(reach);
}

void Sightcone::rebuild(float reach) {
  shownReach_ = reach;
  const float scale = std::max(1e-4f, transform()->lossyScale().x);
  // The fan's layout never changes: its normals and triangles are set once; the outline and its
  // colours are rewritten in place.
  if (mesh_->vertexCount() != kSegments + 2) {
    std::vector<uint32_t> tris;
    for (int i = 0; i < kSegments; ++i) {
      tris.push_back(0);
      tris.push_back(static_cast<uint32_t>(i + 2));
      tris.push_back(static_cast<uint32_t>(i + 1));
    }
    mesh_->setVertices(std::vector<tv::Vec3>(kSegments + 2, tv::Vec3(0)));
    mesh_->setNormals(std::vector<tv::Vec3>(kSegments + 2, tv::Vec3(0, 1, 0)));
    mesh_->setTriangles(std::move(tris));
  }
  verts_.clear();
  colors_.clear();
  verts_.emplace_back(0, 0, 0);
  colors_.push_back(innerColor);
  const auto& edges = fanEdges();
  for (size_t i = 0; i < edges.size(); ++i) {
    const float len = std::min(reach, clip_.empty() ? reach : clip_[i]) / scale;
    verts_.push_back(edges[i] * len);
    // Cut edges keep a little more colour, so the wall reads as where sight stops.
    const float t = reach > 0 ? len * scale / reach : 1;
    colors_.push_back(tv::math::lerp(innerColor, outerColor, t));
  }
  mesh_->copyVertices(verts_);
  mesh_->copyColors(colors_);
}
