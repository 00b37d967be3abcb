/*
 * Drives the death from the avatar's alive flag, read anew each frame. The parent's update
 * advances a rise value and a grip value, passes the grip to the finger joints, which turn it into
 * a rotation, and places the hand between its two positions. On the first dead frame it starts one
 * routine that melts a private copy of the body mesh while the avatar stays dead, then reforms it
 * and restores the face. awake has to run first, as it collects the joints and makes that copy.
 */
#include "core/Giant_Hand_Death.h"

#include "core/CubeMover.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(Giant_Hand_Death) {
  r.field("startRot", &Giant_Hand_Death::startRot);
  r.field("endRot", &Giant_Hand_Death::endRot);
}

TOVIKA_COMPONENT(Giant_Hand_Death_Parent) {
  r.field("startPos", &Giant_Hand_Death_Parent::startPos);
  r.field("endPos", &Giant_Hand_Death_Parent::endPos);
  r.field("positionLerp", &Giant_Hand_Death_Parent::positionLerp);
  r.field("parent_lerpVal", &Giant_Hand_Death_Parent::parent_lerpVal);
  r.field("goingUp", &Giant_Hand_Death_Parent::goingUp);
  r.field("smr", &Giant_Hand_Death_Parent::smr);
  r.field("hand_smr", &Giant_Hand_Death_Parent::hand_smr);
}

void Giant_Hand_Death::start() { lerpVal = 0; }

void Giant_Hand_Death::update() {
  const float t = tv::math::clamp01(lerpVal);
  transform()->setLocalEulerAngles(tv::math::lerp(startRot, endRot, t));
}

// Moves each vertex along a straight line: at t = 0.5 a rest vertex (1, 2, 0) lands on (3, 1, 0),
// half as high and three times as far out.
void Giant_Hand_Death_Parent::Melt(const std::vector<tv::Vec3>& rest, float t, std::vector<tv::Vec3>& out) {
  t = tv::math::clamp01(t);
  // Covers the shorter list and never resizes out, so a size mismatch leaves the tail unchanged
  // instead of writing past the end.
  const size_t n = rest.size() < out.size() ? rest.size() : out.size();
  for (size_t i = 0; i < n; ++i) {
    const tv::Vec3& v = rest[i];
    out[i] = tv::Vec3(v.x + (kSpread * v.x - v.x) * t, v.y * (1 - t), v.z + (kSpread * v.z - v.z) * t);
  }
}

void Giant_Hand_Death_Parent::Reform(const std::vector<tv::Vec3>& rest, float t, std::vector<tv::Vec3>& out) {
  t = tv::math::clamp01(t);
  const size_t n = rest.size() < out.size() ? rest.size() : out.size();
  for (size_t i = 0; i < n; ++i) {
    const tv::Vec3& v = rest[i];
    // Weighted so that t = 1 gives the rest shape exactly.
    out[i] = v * t + tv::Vec3(kSpread * v.x, 0, kSpread * v.z) * (1 - t);
  }
}

void Giant_Hand_Death_Parent::awake() {
  for (Giant_Hand_Death* f : gameObject()->getComponentsInChildren<Giant_Hand_Death>(true)) fingers.emplace_back(f);
  cubeMover = gameObject()->getComponentInParent<CubeMover>();
  tv::SkinnedMeshRenderer* body = smr.get();
  tv::Mesh* source = body ? body->drawnMesh() : nullptr;
  if (!body || !source) {
    engine().log().warn("Giant_Hand_Death_Parent: no body renderer or mesh; the body will not melt");
  } else {
    // Our own copy: bending it leaves the shared model alone.
    smr_mesh = std::make_shared<tv::Mesh>(*source);
    mesh_origPositions = smr_mesh->vertices();
    // Gives the working buffer its full length now, since Melt and Reform fill only entries that
    // already exist.
    mesh_updatedPositions = mesh_origPositions;
    body->sharedMesh = smr_mesh;
    if (!body->materials.empty()) clothes = body->materials[0];
    if (body->materials.size() > 1) face = body->materials[1];
  }
}

void Giant_Hand_Death_Parent::setBodyMaterials(bool withFace) {
  tv::SkinnedMeshRenderer* body = smr.get();
  if (!body || !clothes) return;
  // Only the middle slot changes; it falls back to the clothes when the body came without a second
  // material.
  body->setMaterials({clothes, withFace && face ? face : clothes, clothes});
}

void Giant_Hand_Death_Parent::ApplyMesh() {
  tv::Mesh* m = smr_mesh.get();
  if (!m) return;
  m->copyVertices(mesh_updatedPositions);
  m->recalculateNormals();
  // Puts our copy back if another mesh was assigned to the renderer in the meantime.
  if (tv::SkinnedMeshRenderer* body = smr.get(); body && body->sharedMesh != smr_mesh) body->sharedMesh = smr_mesh;
}

void Giant_Hand_Death_Parent::update() {
  const float dt = engine().time().deltaTime();
  positionLerp = tv::math::clamp01(positionLerp);
  // Without a CubeMover above it, the hand counts the avatar as alive and stays at startPos.
  const bool alive = !cubeMover || cubeMover->alive;
  if (alive) {
    // Held at zero on every living frame, so the next death starts from startPos with open fingers
    // and an unmelted body.
    parent_lerpVal = positionLerp = smr_lerpVal = 0;
    if (hand_smr) hand_smr->setEnabled(false);
    if (smr) smr->setEnabled(true);
    goingUp = true;
    meltStarted = false;
  } else {
    // The hand's skin shows only while it is out of the ground.
    if (hand_smr) hand_smr->setEnabled(true);
    if (!meltStarted) {
      meltStarted = true;
      // A death during the reform ends that reform first: one routine owns the body at a time.
      if (melt_) stopRoutine(melt_);
      melt_ = startRoutine(meltRoutine());
    }
    // With the default speed the hand rises at 1.5 per second and sinks at 1.5 * 0.125 = 0.1875.
    // The grip advances only above 0.9, so below that the fingers keep the grip they reached.
    positionLerp += dt * animation_speed * (goingUp ? 1 : kSinkShare);
    if (positionLerp > kGripFrom) {
      parent_lerpVal += dt * animation_speed;
      if (parent_lerpVal >= kGripDone) goingUp = false;
    }
  }
  for (auto& f : fingers)
    if (f) f->lerpVal = parent_lerpVal;
  transform()->setLocalPosition(tv::math::lerp(startPos, endPos, tv::math::clamp01(positionLerp)));
}

tv::Routine Giant_Hand_Death_Parent::meltRoutine() {
  if (!smr_mesh) co_return;
  setBodyMaterials(false);
  // At 1.2 per second the puddle is complete after about 0.83 s; Melt clamps the rest.
  while (cubeMover && !cubeMover->alive) {
    smr_lerpVal += engine().time().deltaTime() * kMeltRate;
    Melt(mesh_origPositions, smr_lerpVal, mesh_updatedPositions);
    ApplyMesh();
    co_await tv::wait::endOfFrame();
  }
  // Always from the full puddle, however far the melt had come.
  for (int k = 0; k < kReformFrames; ++k) {
    // k = 0 gives t = 0, the puddle, and k = 30 gives 30 / 30 = 1, the rest shape.
    Reform(mesh_origPositions, static_cast<float>(k) / (kReformFrames - 1), mesh_updatedPositions);
    ApplyMesh();
    co_await tv::wait::endOfFrame();
  }
  setBodyMaterials(true);
}
