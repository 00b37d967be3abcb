/*
 * Traces the first stretch of a beam and draws the whole of it. update empties positions, casts
 * along rayAngle and passes a hit to the Reflector; corners reported through
 * Add_ReflectedPosToList are then appended to the line's first two points in lateUpdate. The
 * colour doubles as state: SetLaserColor derives laserActive from it, and update kills the avatar
 * only while that flag is set.
 */
#include "opposition/LaserOrig.h"

#include <algorithm>
#include <cmath>

#include "core/CubeMover.h"
#include "engine/core/Engine.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/Registry.h"
#include "opposition/Laser_out.h"
#include "opposition/Reflector.h"

TOVIKA_COMPONENT(LaserOrig) {
  r.field("rayAngle", &LaserOrig::rayAngle);
  r.field("laserOn", &LaserOrig::laserOn);
  r.field("laser_out_script", &LaserOrig::laser_out_script);
  r.field("hack_circleLR", &LaserOrig::hack_circleLR);
  r.field("hackCircleSprite_obj", &LaserOrig::hackCircleSprite_obj);
}

void LaserOrig::SetLaserColor(const tv::Color& c) {
  if (tv::LineRenderer* l = lr.get()) l->setColors(c, c);
  // The comparison is exact, so any colour other than kRed, even a slightly different red, makes
  // the beam inactive.
  laserActive = c == kRed;
}

bool LaserOrig::Laser_Puzzle_Complete() const {
  if (const Laser_out* target = laser_out_script.get()) return target->laserReached;
  if (!warnedNoTarget_) {
    warnedNoTarget_ = true;
    engine().log().warnf("laser source \"{}\" has no target; its puzzle never completes", gameObject()->name);
  }
  return false;
}

tv::Vec3 LaserOrig::Return_AngledDirection() const {
  const float a = rayAngle * tv::kDeg2Rad;
  // The angle runs from +z towards +x: 0 degrees gives (0, 0, 1) and 90 gives (1, 0, 0).
  return tv::Vec3(std::sin(a), 0, std::cos(a));
}

void LaserOrig::start() {
  lr = getComponent<tv::LineRenderer>();
  positions.clear();
  if (tv::LineRenderer* c = hack_circleLR.get()) {
    c->setPositionCount(50);
    for (int i = 0; i < 50; ++i) {
      // Dividing by 49 for 50 points puts the last one at a full turn, on top of the first, which
      // closes the ring.
      const float a = 2 * tv::kPi * static_cast<float>(i) / 49;
      c->setPosition(i, tv::Vec3(std::sin(a) * 2.5f, 0, std::cos(a) * 2.5f));
    }
    c->setColors(tv::Color(1, 1, 1, 0), tv::Color(1, 1, 1, 0));
  }
  if (tv::GameObject* s = hackCircleSprite_obj.get()) s->transform().setLocalScale(tv::Vec3(0));
  player = engine().findWithTag("Player");
  if (tv::GameObject* p = player.get()) player_script = p->getComponent<CubeMover>();
  Laser_Puzzle_Complete();  // a missing target is reported once, at the start
}

void LaserOrig::update() {
  tv::LineRenderer* path = lr.get();
  if (laserOn) {
    positions.clear();
    const tv::Vec3 here = transform()->position();
    ray.origin = here;
    ray.direction = Return_AngledDirection();
    if (path) {
      if (path->positionCount() < 2) path->setPositionCount(2);
      path->setPosition(0, here);
    }
    tv::Physics* physics = engine().service<tv::Physics>();
    raycastHit = tv::RaycastHit{};
    if (physics && physics->raycast(ray.origin, ray.direction, maxDist, layerMask, raycastHit)) {
      if (path) path->setPosition(1, raycastHit.point);
      tv::GameObject* body = raycastHit.rigidbodyObject;
      if (body)
        if (Reflector* mirror = body->getComponent<Reflector>())
          mirror->Reflect(gameObject(), raycastHit.normal, raycastHit.point, here);
      if (!Laser_Puzzle_Complete() && laserActive && body && body->compareTag("Player")) {
        positions.clear();
        if (CubeMover* avatar = body->getComponent<CubeMover>()) avatar->KiledByTurret();
      }
    } else if (path) {
      path->setPosition(1, here + ray.direction * maxDist);
    }
  }
  if (Laser_Puzzle_Complete()) SetLaserColor(kGreen);
  // Comes after the green, so a dead avatar's red wins for the frame. If the target is still
  // reached, the first update with the avatar alive turns the beam green again.
  if (CubeMover* avatar = player_script.get(); avatar && !avatar->alive) Reset();
}

void LaserOrig::lateUpdate() {
  tv::LineRenderer* path = lr.get();
  if (!path) return;
  // The line is rebuilt behind its two first points: three corners make five points, and no
  // corners shrink it back to two. While laserOn is false update does not empty positions, so the
  // last corners stay drawn.
  const tv::Vec3 p0 = path->getPosition(0), p1 = path->getPosition(1);
  path->positions.resize(2 + positions.size());
  path->positions[0] = p0;
  path->positions[1] = p1;
  std::copy(positions.begin(), positions.end(), path->positions.begin() + 2);
}
