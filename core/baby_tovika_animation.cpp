/*
 * Drives the avatar's animator from three sources, in order of priority: death, a running rewind,
 * then the agent's velocity. update returns as soon as one of the first two applies, so a dead
 * avatar ignores the rewind and a rewinding one ignores its agent. The rewind branch switches the
 * animator to unscaled time and the movement branch switches it back.
 */
#include "core/baby_tovika_animation.h"

#include <cmath>

#include "core/CubeMover.h"
#include "core/Input_script.h"
#include "core/PrefKeys.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Selectable.h"

TOVIKA_COMPONENT(baby_tovika_animation) { r.field("gettingUp", &baby_tovika_animation::gettingUp); }

// A slider going from 1 to 0.95 in 0.02 seconds gives -2.5; the sign tells the direction of the
// drag.
float baby_tovika_animation::ScrollingSpeed(float sliderValue, float prevValue, float realDt, float previous) {
  if (!(realDt > 0)) return previous;
  return (sliderValue - prevValue) / realDt;
}

float baby_tovika_animation::MoveAnimSpeed(float agentSpeed, bool detected) const {
  return agentSpeed / (detected ? runAnimSpeed : walkAnimSpeed);
}

void baby_tovika_animation::start() {
  tv::Engine& e = engine();
  anim = getComponent<tv::Animator>();
  agent = gameObject()->getComponentInParent<tv::NavMeshAgent>();
  cubeMover = gameObject()->getComponentInParent<CubeMover>();
  if (tv::GameObject* cam = e.findWithTag("MainCamera")) input = cam->getComponent<Input_script>();
  if (tv::GameObject* ui = e.findWithTag("UI")) {
    if (ui->transform().childCount() > kRecallSliderChild)
      recallSliderComp = ui->transform().child(kRecallSliderChild)->gameObject()->getComponent<tv::Slider>();
  }
  walkAnimSpeed = 4.5f;
  runAnimSpeed = 6.8f;
  playGetUpAnimAtStart = PrefKeys::combinedLoadPoint.get() == 0;
}

void baby_tovika_animation::update() {
  tv::Animator* a = anim.get();
  CubeMover* avatar = cubeMover.get();
  if (!a || !avatar) return;
  if (!avatar->alive) {
    a->play("death");
    // Cleared so that an avatar that comes back to life plays idle once and leaves the death pose.
    idlePlayed = false;
    return;
  }
  if (!idlePlayed) {
    a->play("idle");
    idlePlayed = true;
  }
  if (input && input->recalling) {
    a->updateMode = tv::AnimatorUpdateMode::UnscaledTime;
    a->setInt("walk", 1);
    tv::Slider* slider = recallSliderComp.get();
    if (!slider) {
      // The HUD has no avatar slider yet: no scrubbing, said once.
      if (!sliderMissingLogged_) {
        engine().log().warn("baby_tovika_animation: the HUD has no avatar rewind slider (child 21); no scrubbing");
        sliderMissingLogged_ = true;
      }
      // Without a slider the walk cycle freezes instead of running on at its last speed.
      a->speed = 0;
      return;
    }
    const float v = slider->value();
    scrollingSpeed = ScrollingSpeed(v, prevFrameSliderVal, engine().time().unscaledDeltaTime(), scrollingSpeed);
    // The animator gets no negative speed, so a drag either way plays the cycle forward: -2.5
    // becomes 25. A slider at rest gives 0 and holds the pose.
    a->speed = std::fabs(scrollingSpeed * kScrubGain);
    prevFrameSliderVal = v;
    return;
  }
  a->updateMode = tv::AnimatorUpdateMode::Normal;
  tv::NavMeshAgent* ag = agent.get();
  const tv::Vec3 vel = ag && ag->isActiveAndEnabled() ? ag->velocity() : tv::Vec3(0);
  if (vel.x != 0 || vel.y != 0 || vel.z != 0) {
    const bool detected = input && input->inputScript_detected;
    a->setInt("walk", detected ? 2 : 1);
    a->speed = MoveAnimSpeed(ag->speed, detected);
  } else {
    a->setInt("walk", 0);
    a->speed = 1;
  }
}

// Holds the avatar in a raised pose for 3.2 scaled seconds. The agent is off for that time, and
// comes back only after the model has its final height and gettingUp is cleared.
tv::Routine baby_tovika_animation::GetUpRoutine() {
  if (tv::NavMeshAgent* ag = agent.get()) ag->setEnabled(false);
  transform()->setLocalPosition(tv::Vec3(0, -0.4f, 0));
  gettingUp = true;
  co_await tv::wait::seconds(3.2f);
  transform()->setLocalPosition(tv::Vec3(0, -0.58f, 0));
  gettingUp = false;
  playGetUpAnimAtStart = false;
  if (tv::NavMeshAgent* ag = agent.get()) ag->setEnabled(true);
}
