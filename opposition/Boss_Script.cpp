/*
 * Steers the boss straight at the avatar and shares one state with its hands. start() finds the
 * avatar and collects the hands; update() passes the state on, moves the boss, then picks the
 * speed for the next frame.
 */
#include "opposition/Boss_Script.h"

#include "engine/core/Engine.h"
#include "engine/scene/Registry.h"
#include "opposition/Boss_HandMovements.h"

TOVIKA_COMPONENT(Boss_Script) {
  r.field("myHandState", &Boss_Script::myHandState);
  r.field("speed", &Boss_Script::speed);
  r.field("spinSpeed", &Boss_Script::spinSpeed);
}

void Boss_Script::start() {
  player = engine().findWithTag("Player");
  if (!player) engine().log().warn("Boss_Script on " + gameObject()->name + ": no object tagged Player to chase");
  angle = 0;
  hand_scripts.clear();
  for (Boss_HandMovements* h : gameObject()->getComponentsInChildren<Boss_HandMovements>(true))
    hand_scripts.push_back(h);
}

void Boss_Script::update() {
  // Done before the avatar is tested, so the hands follow the state even with nobody to chase.
  for (auto& h : hand_scripts)
    if (Boss_HandMovements* hand = h.get()) hand->myHandState = myHandState;
  tv::GameObject* p = player.get();
  if (!p) return;
  const float dt = engine().time().deltaTime();
  tv::Transform& t = *transform();
  directionToPlayer = tv::math::normalizeSafe(p->transform().position() - t.position());
  directionToPlayer.y = 0;  // flattened after normalising: the boss slows a little on a slope
  t.setPosition(t.position() + directionToPlayer * speed * dt);
  // The speed is drawn anew on each chasing frame: 12 with the boss at or beyond the avatar's x,
  // otherwise 8.5 to 10. In other states the last value stays in use.
  if (myHandState == HandState::Chasing)
    speed = t.position().x >= p->transform().position().x ? 12.0f : engine().random().range(8.5f, 10.0f);
  if (myHandState == HandState::Waving) {
    angle += dt * spinSpeed;
    t.setEulerAngles(tv::Vec3(0, angle, 0));
  }
}
