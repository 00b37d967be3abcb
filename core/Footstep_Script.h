#pragma once
// Footprints and step sounds. Each physics step a foot that dips below 0.15 m leaves a print
// (at most one per 0.8 s per foot) and a step sound (at most one per 0.35 s). The prints are the
// behaviour's children, left and right in turn (even children left, odd right); the oldest
// print of a side moves first. At start the pool leaves the avatar, so prints stay where they
// fell.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

class CubeMover;
namespace tv {
class AudioSource;
class SpriteRenderer;
}  // namespace tv

class Footstep_Script : public tv::Behaviour {
 public:
  static constexpr float footstepHeight = 0.15f;
  static constexpr float footprintHeight = 0.16f;
  static constexpr float footstepTimeThresh = 0.8f;
  static constexpr float audioPlaybackTimeThresh = 0.35f;
  // A fresh print: black at 150/255.
  static constexpr tv::Color kPrintColor{0, 0, 0, 0.5882353f};
  static constexpr float kFadeHold = 1;
  static constexpr int kFadeSteps = 100;  // 101 colours from 0 to 1 by 0.01

  tv::Ref<tv::GameObject> leftFoot, rightFoot;
  std::vector<tv::Ref<tv::AudioSource>> footstepSounds_left, footstepSounds_right;
  float playerMovementDelta = 0.001f;
  tv::Ref<CubeMover> avatar;

  struct Foot {
    float timer = 0;
    int next = 0;  // the pool index of the side's next print
  };
  Foot left, right;
  bool leftFootStepped = false, rightFootStepped = false;
  float soundTimer = 0;
  tv::Vec3 lastPosition{0};

  // The pool: child 2k is the k-th left print, child 2k+1 the k-th right print.
  std::vector<tv::Ref<tv::SpriteRenderer>> leftPrints, rightPrints;

  // Which of `count` sounds a random value 0..1 picks: the nearest whole number to r x (count - 1).
  static int SoundIndex(float r, int count);
  // The print's colour k steps into its fade (0..100).
  static tv::Color FadeColor(int k);

  void awake() override;
  void start() override;
  void fixedUpdate() override;

 private:
  void stepFoot(Foot& f, bool& stepped, tv::GameObject* bone, std::vector<tv::Ref<tv::SpriteRenderer>>& prints,
                std::vector<tv::Ref<tv::AudioSource>>& sounds, const char* logLine);
  tv::Routine fade(tv::Ref<tv::SpriteRenderer> print);
  std::vector<tv::RoutineHandle> leftFades_, rightFades_;
};
