/*
 * Gives a pool of short hands their flight directions. start collects the hands below this object
 * and then moves them out of its hierarchy, so update and EmitHands work from childrenScripts
 * afterwards. update reads the boss's state and either turns the aim and runs the volley timer or
 * parks the waiting hands.
 */
#include "opposition/Hand_Emitter.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/scene/Registry.h"
#include "opposition/WheelyBoss_script.h"
#include "opposition/shortHand_script.h"

TOVIKA_COMPONENT(Hand_Emitter) {
  r.field("emissionAngle", &Hand_Emitter::emissionAngle);
  r.field("emissionIncMult", &Hand_Emitter::emissionIncMult);
  r.field("speedMult", &Hand_Emitter::speedMult);
}

void Hand_Emitter::start() {
  childrenScripts.clear();
  for (shortHand_script* s : gameObject()->getComponentsInChildren<shortHand_script>(true))
    childrenScripts.push_back(s);
  parent_script = gameObject()->getComponentInParent<WheelyBoss_script>();
  // Fired hands fly on their own, not with the turning emitter.
  tv::Transform* p = transform()->parent();
  tv::Transform* grand = p ? p->parent() : nullptr;
  for (shortHand_script* s : tv::live(childrenScripts)) s->transform()->setParent(grand);
}

void Hand_Emitter::update() {
  const float dt = engine().time().deltaTime();
  const WheelyBoss_script* boss = parent_script.get();
  if (boss && boss->currentState == WheelyBoss_script::BossState::Babies) {
    for (shortHand_script* s : tv::live(childrenScripts)) s->gameObject()->setActive(true);
    emissionAngle += dt * emissionIncMult;
    timer += dt;
    if (timer > timerThresh) {
      timer = 0;
      // Four ready hands take the aim through four quarter turns, a full circle, so a volley
      // leaves the angle where it began and the cross turns by emissionIncMult alone.
      for (int i = 0; i < 4; ++i) EmitHands();
    }
    return;
  }
  const tv::Vec3 park = transform()->position() + tv::Vec3(0, -6.18f, 0);
  for (shortHand_script* s : tv::live(childrenScripts))
    if (s->launchReady) s->transform()->setPosition(park);
}

void Hand_Emitter::EmitHands() {
  if (childrenScripts.empty()) return;
  if (childrenIndex >= static_cast<int>(childrenScripts.size())) childrenIndex = 0;
  // A hand that is not ready costs the volley one shot: the index moves past it, but the angle
  // waits for the next ready hand.
  if (shortHand_script* s = childrenScripts[childrenIndex].get(); s && s->launchReady) {
    s->moveDir = tv::Vec3(std::sin(emissionAngle), 0, std::cos(emissionAngle)) * speedMult;
    emissionAngle += tv::kPi / 2;
  }
  childrenIndex = childrenIndex + 1 >= static_cast<int>(childrenScripts.size()) ? 0 : childrenIndex + 1;
}
