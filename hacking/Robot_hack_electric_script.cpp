/*
 * Draws one line renderer and one dot in one of three states, picked afresh each frame: arcs about
 * a robot that is hacked or being hacked, a link from the hack device to the robot, or nothing.
 * start() gathers the references and fixes the point count; update() derives the state from the
 * robot's flags and rewrites the points. Arcs win over the link, and both need a living player.
 */
#include "hacking/Robot_hack_electric_script.h"

#include "core/CubeMover.h"
#include "engine/core/Engine.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Registry.h"
#include "opposition/enemySc.h"

TOVIKA_COMPONENT(Robot_hack_electric_script) { r.field("verticesNum", &Robot_hack_electric_script::verticesNum); }

void Robot_hack_electric_script::start() {
  tv::Engine& e = engine();
  lr = getComponent<tv::LineRenderer>();
  if (!lr) lr = gameObject()->addComponent<tv::LineRenderer>();
  // update() writes world positions, so the points must not be taken relative to the moving robot.
  lr->useWorldSpace = true;
  lr->castShadows = false;
  lr->setWidth(0.03f, 0.03f);
  lr->setPositionCount(verticesNum);
  if (transform()->childCount() > 0) dot = transform()->child(0)->gameObject()->getComponent<tv::SpriteRenderer>();
  if (tv::Transform* p = transform()->parent()) parent_enemyScript = p->gameObject()->getComponentInParent<enemySc>();
  // The robot's own player reference comes first; the tagged object below only fills a gap.
  if (parent_enemyScript) player = parent_enemyScript->player;
  hackDeviceModel = e.findWithTag("HackDeviceModel");
  if (tv::GameObject* p = e.findWithTag("Player")) {
    player_script = p->getComponent<CubeMover>();
    if (!player) player = p;
  }
}

void Robot_hack_electric_script::update() {
  if (!lr) return;
  tv::Engine& e = engine();
  tv::Random& rnd = crackle_;
  enemySc* bot = parent_enemyScript.get();
  // Without a player script the player counts as alive, so the effects still show.
  const bool alive = !player_script || player_script->alive;
  const bool arcs = bot && (bot->hacked || bot->currentlyBeingHacked) && alive;
  const bool link = !arcs && bot && bot->hackLineToPlayer_needed && alive;
  // With nothing to show the line lies folded at the origin and the dot clear; once folded it is
  // left alone frame after frame (the dot, a child, moves with the robot unseen).
  if (!arcs && !link && resting_) return;
  resting_ = !arcs && !link;
  const tv::Vec3 here = transform()->position();
  const tv::Vec3 device =
      hackDeviceModel ? hackDeviceModel->transform().position() : (player ? player->transform().position() : here);
  const tv::Vec3 robot = bot ? bot->transform()->position() : here;
  const int n = lr->positionCount();
  auto dotAt = [&](const tv::Vec3& p, const tv::Color& c) {
    if (!dot) return;
    dot->transform()->setPosition(p);
    dot->color = c;
  };

  if (arcs) {
    // Returning here leaves the last points and colours as they were.
    if (e.time().timeScale() <= 0) return;  // the arc freezes with time
    const float spread = bot->hacked ? hackedDist : beingHackedDist;
    lr->setColors(tv::Color(1, 1, 1, rnd.range(0.0f, 1.0f)), tv::Color(1, 1, 1, rnd.range(0.0f, 1.0f)));
    const bool reach = !bot->hacked && bot->hackLineToPlayer_needed;
    for (int k = 0; k < n; ++k) {
      tv::Vec3 p = here + rnd.range(tv::Vec3(-spread, -spread, -spread), tv::Vec3(spread, spread, spread));
      // With 30 points, 0, 10 and 20 go to the device and 1, 11 and 21 to the robot, so three
      // strands cross the gap while the rest crackle.
      if (reach && k % 10 == 0) p = device;
      if (reach && k % 10 == 1) p = robot;
      lr->setPosition(k, p);
    }
    if (n >= 2) {
      lr->setPosition(n - 2, here);
      lr->setPosition(n - 1, bot->notifiedNearBot ? bot->notifiedNearBot->transform().position() : robot);
    }
    dotAt(here, tv::Color::clear());
  } else if (link) {
    lr->setColors(tv::Color(1, 1, 1, 0.7f), tv::Color(1, 1, 1, 0.7f));
    // At 2 per second the dot needs half a second from player to robot, then starts again.
    playerLerpVal += 2 * e.time().deltaTime();
    if (playerLerpVal > 1) playerLerpVal = 0;
    const tv::Vec3 from = player ? player->transform().position() : device;
    tv::Color c = tv::Color::white() * rnd.range(0.5f, 1.0f);
    dotAt(tv::math::lerp(from, here, playerLerpVal), c);
    for (int k = 0; k < n; ++k) lr->setPosition(k, k % 2 == 0 ? device : robot);
  } else {
    for (int k = 0; k < n; ++k) lr->setPosition(k, tv::Vec3(0));
    dotAt(here, tv::Color::clear());
  }
}
