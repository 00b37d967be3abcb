/*
 * Moves an arm's reach target and sets the speed of the wheel that carries it. start() gathers the
 * parent boss, wheel, target and finger scripts and picks random phases; each physics step then
 * copies the boss's state, runs either the wave or the punch, and puts the fingers in the matching
 * pose. Both motions change the wheel speed through spinToward(), in opposite directions. Without
 * a wheeled boss above it, the arm is not moved here at all.
 */
#include "opposition/Boss_HandMovements.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/IKSolver.h"
#include "engine/core/Engine.h"
#include "engine/scene/Registry.h"
#include "opposition/Boss_Hand_Anim.h"
#include "opposition/Boss_smallWheelSpin.h"
#include "opposition/WheelyBoss_script.h"

TOVIKA_COMPONENT(Boss_HandMovements) {
  r.field("myHandState", &Boss_HandMovements::myHandState);
  r.field("movementRange", &Boss_HandMovements::movementRange);
  r.field("wavingPatternOffset", &Boss_HandMovements::wavingPatternOffset);
  r.field("punchingHeightRange", &Boss_HandMovements::punchingHeightRange);
}

void Boss_HandMovements::start() {
  tv::Engine& e = engine();
  tv::Random& rnd = e.random();
  punchingOffset = tv::Vec3(0, 2, 0);
  // A random phase from 0 to 10 keeps several arms from punching in step; the random noise
  // positions below do the same for the wave.
  timeRanomize = rnd.range(0.0f, 1.0f) * 10;
  parent_bossScript = gameObject()->getComponentInParent<WheelyBoss_script>();
  // The chase boss sets the state itself; only the wheeled boss starts its arms waving.
  if (parent_bossScript) myHandState = HandState::Waving;
  parent_spinPart = gameObject()->getComponentInParent<Boss_smallWheelSpin>();
  // Remembered as one end of the speed range that spinToward() keeps to.
  if (Boss_smallWheelSpin* w = parent_spinPart.get()) origSpinSpeed = w->spinSpeed;
  fastSpeed = 6;
  if (tv::IKSolver* ik = getComponent<tv::IKSolver>()) IKTarget = ik->target;
  nX = rnd.range(0.0f, 10.0f);
  nY = rnd.range(0.0f, 10.0f);
  nZ = rnd.range(0.0f, 10.0f);
  player_obj = e.findWithTag("Player");
  fing_anim_scripts.clear();
  for (Boss_Hand_Anim* f : gameObject()->getComponentsInChildren<Boss_Hand_Anim>(true)) fing_anim_scripts.push_back(f);
}

void Boss_HandMovements::fixedUpdate() {
  WheelyBoss_script* boss = parent_bossScript.get();
  if (!boss) return;  // the chase boss's hand: its state comes from Boss_Script
  myHandState = boss->currentState == WheelyBoss_script::BossState::Punching ? HandState::Punching : HandState::Waving;
  if (myHandState == HandState::Punching) {
    Punching();
    for (Boss_Hand_Anim* f : tv::live(fing_anim_scripts)) f->MakeFist();
  } else {
    NoiseWaving();
    for (Boss_Hand_Anim* f : tv::live(fing_anim_scripts)) f->MakeWave();
  }
}

// The bounds are sorted because std::clamp needs the lower one first, and the wheel's own speed
// may be above or below fastSpeed. At 4 units per second, a wheel starting at 2 reaches 6 after
// one second of punching and needs another second of waving to return.
void Boss_HandMovements::spinToward(float delta) {
  if (Boss_smallWheelSpin* w = parent_spinPart.get())
    w->spinSpeed =
        std::clamp(w->spinSpeed + delta, std::min(origSpinSpeed, fastSpeed), std::max(origSpinSpeed, fastSpeed));
}

void Boss_HandMovements::NoiseWaving() {
  const float dt = engine().time().fixedDeltaTime();
  nX += nInc * dt;
  nY += nInc * dt;
  nZ += nInc * dt;
  // The sway is 50 times wider than it is high: with a range of 10, a noise value of 0.9 gives x =
  // 4 and y = 0.08.
  noisePos = tv::Vec3((tv::noise::perlin(nX, 0) - 0.5f) * movementRange,
                      (tv::noise::perlin(nY, 0) - 0.5f) * movementRange / 50, 0);
  if (tv::GameObject* t = IKTarget.get()) t->transform().setLocalPosition(wavingPatternOffset + noisePos);
  spinToward(-4 * dt);
}

void Boss_HandMovements::Punching() {
  const float dt = engine().time().fixedDeltaTime();
  const float t = static_cast<float>(engine().time().time());
  // Only z pumps, about four times a second; with a range of 3 it runs from -3 to 3 while y stays
  // at 2.
  punchingOffset.z = std::sin(t * 25 + timeRanomize) * punchingHeightRange;
  if (tv::GameObject* g = IKTarget.get()) g->transform().setLocalPosition(punchingOffset);
  spinToward(4 * dt);
}
