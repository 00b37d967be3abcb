#pragma once
// The avatar model's animator: idle, "walk" 0 (still) / 1 (walk) / 2 (run), and "death", whose
// clip folds the limbs into the puddle. Each frame it reads the avatar's agent and, during a
// rewind, the avatar rewind slider, whose drag speed plays the walk cycle on real time. The
// avatar gives no move orders while it is getting up.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

class CubeMover;
class Input_script;
namespace tv {
class Animator;
class NavMeshAgent;
class Slider;
}  // namespace tv

class baby_tovika_animation : public tv::Behaviour {
 public:
  // The avatar rewind slider is this child of the HUD.
  static constexpr int kRecallSliderChild = 21;
  // Animator speed per unit of slider drag per second.
  static constexpr float kScrubGain = 10;

  tv::Ref<tv::Animator> anim;
  tv::Ref<tv::NavMeshAgent> agent;
  tv::Ref<CubeMover> cubeMover;
  tv::Ref<Input_script> input;
  tv::Ref<tv::Slider> recallSliderComp;

  float walkAnimSpeed = 4.5f;
  float runAnimSpeed = 6.8f;
  bool idlePlayed = false;
  bool gettingUp = false;
  bool playGetUpAnimAtStart = false;
  float prevFrameSliderVal = 1;
  float scrollingSpeed = 0;

  tv::Animator* Return_Animator() const { return anim.get(); }
  bool return_gettingUpBool() const { return gettingUp; }
  // The avatar may take move orders again.
  void GetUp() { gettingUp = false; }

  // The scrub speed for a slider move over a real frame time; a frame time of 0 keeps `previous`
  // (a stalled clock must not divide by zero).
  static float ScrollingSpeed(float sliderValue, float prevValue, float realDt, float previous);
  // The animator speed for an agent speed: against the run pace when detected, else the walk pace.
  float MoveAnimSpeed(float agentSpeed, bool detected) const;

  // The getting-up routine of a start at checkpoint 0; held here, started by nothing.
  tv::Routine GetUpRoutine();

  void start() override;
  void update() override;

 private:
  bool sliderMissingLogged_ = false;
};
