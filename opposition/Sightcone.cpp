#include "opposition/Sightcone.h"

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
    mat->setFloat("_DetectionDistance", l->detectionDistance);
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
  rebuild(mat->getFloat("_DetectionDistance", 0));
}

void Sightcone::lateUpdate() {
  if (!mat || !mesh_) return;
  const float reach = std::max(0.0f, mat->getFloat("_DetectionDistance", 0));
  bool changed = std::fabs(reach - shownReach_) > 1e-3f;
  if (++frameCounter_ >= kClipEveryFrames) {
    frameCounter_ = 0;
    // Walls are looked for again only once the cone has moved, turned or reached farther.
    const tv::Vec3 at = transform()->position();
    const tv::Vec3 looking = transform()->forward();
    const bool moved = tv::math::distance(at, clippedAt_) > 0.02f ||
                       tv::math::dot(looking, clippedLooking_) < 0.99985f || reach > clippedReach_ + 0.02f;
    tv::Physics* physics = engine().service<tv::Physics>();
    if (physics && reach > 0 && moved) {
      clippedAt_ = at;
      clippedLooking_ = looking;
      clippedReach_ = reach;
      // Edges at wall height, so a low cone still stops at the wall's foot.
      const tv::Vec3 from = at + tv::Vec3(0, 0.5f, 0);
      for (int i = 0; i <= kSegments; ++i) {
        const float a =
            (-enemy_lines::kSightHalfAngle + 2 * enemy_lines::kSightHalfAngle * i / kSegments) * tv::kDeg2Rad;
        const tv::Vec3 dir = transform()->transformDirection(tv::Vec3(std::sin(a), 0, std::cos(a)));
        tv::RaycastHit h;
        const float free =
            physics->raycast(from, tv::math::normalizeSafe(dir), reach, kWallMask, h, tv::QueryTriggers::Ignore)
                ? h.distance
                : 1e9f;
        if (std::fabs(free - clip_[static_cast<size_t>(i)]) > 1e-3f) changed = true;
        clip_[static_cast<size_t>(i)] = free;
      }
    }
  }
  if (changed) rebuild(reach);
}

void Sightcone::rebuild(float reach) {
  shownReach_ = reach;
  const float scale = std::max(1e-4f, transform()->lossyScale().x);
  std::vector<tv::Vec3> verts;
  std::vector<tv::Color> colors;
  std::vector<tv::Vec3> normals;
  std::vector<uint32_t> tris;
  verts.reserve(kSegments + 2);
  verts.emplace_back(0, 0, 0);
  colors.push_back(innerColor);
  for (int i = 0; i <= kSegments; ++i) {
    const float a = (-enemy_lines::kSightHalfAngle + 2 * enemy_lines::kSightHalfAngle * i / kSegments) * tv::kDeg2Rad;
    const float len = std::min(reach, clip_.empty() ? reach : clip_[static_cast<size_t>(i)]) / scale;
    verts.emplace_back(std::sin(a) * len, 0, std::cos(a) * len);
    // Cut edges keep a little more colour, so the wall reads as where sight stops.
    const float t = reach > 0 ? len * scale / reach : 1;
    colors.push_back(tv::math::lerp(innerColor, outerColor, t));
  }
  normals.assign(verts.size(), tv::Vec3(0, 1, 0));
  for (int i = 0; i < kSegments; ++i) {
    tris.push_back(0);
    tris.push_back(static_cast<uint32_t>(i + 2));
    tris.push_back(static_cast<uint32_t>(i + 1));
  }
  mesh_->setVertices(std::move(verts));
  mesh_->setNormals(std::move(normals));
  mesh_->setColors(std::move(colors));
  mesh_->setTriangles(std::move(tris));
}
