/*
 * Turns the boss's current state into a warning circle and a beam. start() caches the line
 * renderers, the boss script and the aim point; update() polls the boss for the Laser state,
 * adjusts laserOnTimer and laserDistance, then draws the beam and raycasts along it. The length
 * carries over between frames, so a state change makes the beam grow or shrink rather than jump.
 */
#include "opposition/Boss_Laser.h"

#include <algorithm>
#include <cmath>

#include "core/CubeMover.h"
#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/Registry.h"
#include "opposition/WheelyBoss_script.h"

TOVIKA_COMPONENT(Boss_Laser) {
  r.field("readyCircleLR", &Boss_Laser::readyCircleLR);
  r.field("layerMask", &Boss_Laser::layerMask);
  r.field("laserDistance", &Boss_Laser::laserDistance);
  r.field("laserOnTimer", &Boss_Laser::laserOnTimer);
}

void Boss_Laser::start() {
  tv::Transform& me = *transform();
  childTrans = me.childCount() > 0 ? me.child(0)->gameObject() : nullptr;
  if (!childTrans) engine().log().warn("Boss_Laser on " + gameObject()->name + ": no aim point (child 0); aims ahead");
  lr = getComponent<tv::LineRenderer>();
  if (tv::LineRenderer* l = lr.get()) l->setPositionCount(2);
  parent_bossScript = gameObject()->getComponentInParent<WheelyBoss_script>();
  if (tv::LineRenderer* c = readyCircleLR.get()) c->setPositionCount(16);
  // Sixteen points make fifteen steps, so point 15 comes back to the angle of point 0.
  readyCircleAngleInc = 2 * tv::kPi / 15;
  DrawReadyCircle(0);
}

// x and y get separate random radii between r / 2 and r, so the ring jitters with each call; r = 0
// collapses it to a point.
void Boss_Laser::DrawReadyCircle(float r) {
  tv::LineRenderer* c = readyCircleLR.get();
  if (!c) return;
  tv::Random& rnd = engine().random();
  for (int k = 0; k < 16; ++k) {
    const float s1 = rnd.range(r / 2, r);
    const float s2 = rnd.range(r / 2, r);
    c->setPosition(k, tv::Vec3(std::sin(k * readyCircleAngleInc) * s1, std::cos(k * readyCircleAngleInc) * s2, 0));
  }
}

void Boss_Laser::SetCircleAlpha(float alpha) {
  if (tv::LineRenderer* c = readyCircleLR.get()) c->startColor = c->endColor = tv::Color(1, 0, 0, alpha);
}

void Boss_Laser::update() {
  tv::Engine& e = engine();
  const float dt = e.time().deltaTime();
  WheelyBoss_script* boss = parent_bossScript.get();
  laserOn = boss && boss->currentState == WheelyBoss_script::BossState::Laser;
  tv::Transform& me = *transform();
  rayOrigin = me.position() + tv::Vec3(0, 1.2f, 0);
  // This limits last frame's length; the step added below may overshoot 0 or 500 until the next
  // update.
  laserDistance = std::clamp(laserDistance, 0.0f, 500.0f);
  tv::LineRenderer* beam = lr.get();
  if (laserOn) {
    laserOnTimer += dt;
    if (laserOnTimer < 2) {
      // At 0.5 s the alpha reaches 1 and the radius is 6; close to 2 s the radius nears 0.
      SetCircleAlpha(2 * laserOnTimer);
      DrawReadyCircle(8 - 4 * laserOnTimer);
    } else {
      laserDistance += 100 * dt;
      if (beam) beam->startWidth = beam->endWidth = 0.1f;
    }
  } else {
    laserOnTimer = 0;
    laserDistance -= 180 * dt;
    DrawReadyCircle(0);
  }
  if (!beam) return;
  // Colour and kill go by laserDistance, not by the drawn length: a beam stopped by a wall at 30
  // units still turns red once laserDistance passes 100.
  beam->startColor = beam->endColor = laserDistance > kLethal ? tv::Color(1, 0, 0, 1) : tv::Color(1, 1, 1, 0.3f);
  const tv::GameObject* aim = childTrans.get();
  const tv::Vec3 d = aim ? tv::math::normalizeSafe(aim->transform().position() - me.position()) : me.forward();
  beam->setPosition(0, rayOrigin);
  if (laserDistance > 0) {
    tv::RaycastHit hit;
    tv::Physics* physics = e.service<tv::Physics>();
    if (physics && physics->raycast(rayOrigin, d, laserDistance, static_cast<uint32_t>(layerMask), hit)) {
      beam->setPosition(1, hit.point);
      if (hit.gameObject && hit.gameObject->compareTag("Player") && laserDistance > kLethal)
        if (CubeMover* pm = hit.gameObject->getComponent<CubeMover>()) pm->KiledByTurret();
    } else {
      beam->setPosition(1, rayOrigin + d * laserDistance);
    }
  }
  if (laserDistance <= 0.5f) {
    beam->setPosition(0, rayOrigin);
    beam->setPosition(1, rayOrigin);
  }
}
