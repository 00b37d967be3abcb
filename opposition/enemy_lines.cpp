#include "opposition/enemy_lines.h"

#include "engine/core/Engine.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/scene/Registry.h"
#include "opposition/Enemy_lines_parent.h"

TOVIKA_COMPONENT(enemy_lines) {
  r.field("lineDistance", &enemy_lines::lineDistance);
  r.field("hackedTimer", &enemy_lines::hackedTimer);
}

void enemy_lines::awake() {
  // Rays draw nothing themselves; a line renderer left on one from editing goes.
  if (tv::LineRenderer* lr = getComponent<tv::LineRenderer>()) engine().destroyImmediate(lr);
  parentSight();
}

Enemy_lines_parent* enemy_lines::parentSight() {
  if (!line_parent) {
    tv::Transform* p = transform()->parent();
    if (p) line_parent = p->gameObject()->getComponent<Enemy_lines_parent>();
    if (!line_parent) line_parent = gameObject()->getComponentInParent<Enemy_lines_parent>();
  }
  return line_parent.get();
}

void enemy_lines::LineUpdate() {
  tv::Engine& e = engine();
  detectionDistance = tv::math::lerp(0.0f, lineDistance, hackedTimer);
  if (tv::Material* m = sightconeGPU_Mat.get();
      m && (m != reachWrittenTo_.get() || detectionDistance != reachWritten_)) {
    m->setFloat(kDetectionDistanceKey, detectionDistance);
    reachWrittenTo_ = sightconeGPU_Mat;
    reachWritten_ = detectionDistance;
  }
  hackedTimer += kGrowthRate * e.time().fixedDeltaTime();

  Enemy_lines_parent* sight = parentSight();
  tv::Transform* playerTrans = sight ? sight->Return_PlayerTrans() : nullptr;
  const tv::Vec3 at = transform()->position();
  origin = at + tv::Vec3(0, kEyeHeight, 0);
  distance = detectionDistance;
  hit = tv::RaycastHit{};
  if (!playerTrans) return;
  // Aimed from the ray itself, not the raised origin: on flat ground the cast runs level.
  direction = tv::math::normalizeSafe(playerTrans->position() - at);
  const float angle = tv::math::angle(direction, transform()->forward());
  // Nothing can be hit with no reach (right after a shrink), so the query is skipped.
  // Outside the cone nothing the ray meets counts, so it is not cast at all.
  if (detectionDistance <= 0 || direction == tv::Vec3(0) || !(angle <= kSightHalfAngle)) return;
  tv::Physics* physics = e.service<tv::Physics>();
  if (!physics) return;
  tv::RaycastHit h;
  if (!physics->raycast(origin, direction, detectionDistance, layerMask, h)) return;
  hit = h;
  distance = tv::math::distance(origin, h.point);
  // The collider's object, or the body it moves with, carries the tag.
  tv::GameObject* seen = h.gameObject;
  if (seen && !seen->compareTag(playerString) && !seen->compareTag(dummyPlayerString) && h.rigidbodyObject)
    seen = h.rigidbodyObject;
  if (!seen || !sight) return;
  const bool isPlayer = seen->compareTag(playerString);
  if (isPlayer || seen->compareTag(dummyPlayerString)) {
    sight->UpdatePlayerLocation(seen->transform().position(), transform()->localEulerAngles().y);
    if (isPlayer) sight->CheckDummyTrue(false);
  }
}
