/*
 * Turns the height of two foot bones into prints and sounds. awake sorts the children into a left
 * and a right pool, and fixedUpdate then advances the timers while the avatar moves and runs
 * stepFoot for each foot. A landing places the next print of that side, restarts its fade routine
 * and may play a sound. Each foot has its own timer and pool position, but both share soundTimer.
 */
#include "core/Footstep_Script.h"

#include <cmath>

#include "core/CubeMover.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(Footstep_Script) {
  r.field("leftFoot", &Footstep_Script::leftFoot);
  r.field("rightFoot", &Footstep_Script::rightFoot);
  r.field("footstepSounds_left", &Footstep_Script::footstepSounds_left);
  r.field("footstepSounds_right", &Footstep_Script::footstepSounds_right);
  r.field("playerMovementDelta", &Footstep_Script::playerMovementDelta);
}

int Footstep_Script::SoundIndex(float r, int count) {
  // Rounding gives the first and last sound half the share of the others: with count 3, r = 0.2
  // gives 0.4 and picks 0, r = 0.5 picks 1, r = 0.9 gives 1.8 and picks 2. A count of 0 also
  // returns 0, so the caller must rule out an empty list.
  if (count <= 1) return 0;
  const int i = static_cast<int>(std::nearbyint(r * static_cast<float>(count - 1)));
  return i < 0 ? 0 : (i >= count ? count - 1 : i);
}

tv::Color Footstep_Script::FadeColor(int k) {
  return tv::math::lerp(kPrintColor, tv::Color(0, 0, 0, 0), static_cast<float>(k) * 0.01f);
}

void Footstep_Script::awake() {
  // Must come before the detach below, which cuts the path up to the avatar.
  avatar = gameObject()->getComponentInParent<CubeMover>();
  // Even children are left prints, odd right; an odd last child has no partner and stays unused.
  const int pairs = transform()->childCount() / 2;
  for (int k = 0; k < pairs; ++k) {
    leftPrints.emplace_back(transform()->child(2 * k)->gameObject()->getComponent<tv::SpriteRenderer>());
    rightPrints.emplace_back(transform()->child(2 * k + 1)->gameObject()->getComponent<tv::SpriteRenderer>());
  }
  leftFades_.assign(leftPrints.size(), {});
  rightFades_.assign(rightPrints.size(), {});
  // Prints lie in the world, not on the walking avatar.
  if (transform()->parent()) transform()->setParent(nullptr);
}

void Footstep_Script::start() {
  // Without this the first physics step would measure the distance from the world origin and count
  // it as walking.
  if (avatar) lastPosition = avatar->transform()->position();
}

void Footstep_Script::fixedUpdate() {
  const float dt = engine().time().fixedDeltaTime();
  const tv::Vec3 now = avatar ? avatar->transform()->position() : lastPosition;
  if (tv::math::distance(now, lastPosition) > playerMovementDelta) {
    left.timer += dt;
    right.timer += dt;
    // Not touched while standing, so the gap between sounds counts walking time only.
    soundTimer += dt;
  } else {
    // Two steps after walking on, a print may follow.
    left.timer = right.timer = footstepTimeThresh - dt;
  }
  stepFoot(left, leftFootStepped, leftFoot.get(), leftPrints, footstepSounds_left, "left foot");
  stepFoot(right, rightFootStepped, rightFoot.get(), rightPrints, footstepSounds_right, "right foot");
  lastPosition = now;
}

void Footstep_Script::stepFoot(Foot& f, bool& stepped, tv::GameObject* bone,
                               std::vector<tv::Ref<tv::SpriteRenderer>>& prints,
                               std::vector<tv::Ref<tv::AudioSource>>& sounds, const char* logLine) {
  if (!bone) return;
  const tv::Vec3 at = bone->transform().position();
  // Lifting the foot to 0.15 or higher is what arms it for the next landing.
  if (at.y >= footstepHeight) {
    stepped = false;
    return;
  }
  // A landing that comes too early leaves stepped false, so a foot that stays down is tested again
  // each step and prints once its timer passes the threshold.
  if (stepped || !(f.timer > footstepTimeThresh)) return;
  stepped = true;
  engine().log().info(logLine);
  if (!prints.empty()) {
    // The side is told by the address of the list, so callers must pass the member vectors
    // themselves, not copies.
    std::vector<tv::RoutineHandle>& fades = &prints == &leftPrints ? leftFades_ : rightFades_;
    if (f.next >= static_cast<int>(prints.size())) f.next = 0;
    const size_t i = static_cast<size_t>(f.next);
    if (tv::SpriteRenderer* print = prints[i].get()) {
      print->transform()->setPosition(tv::Vec3(at.x, footprintHeight, at.z));
      // The oldest print moves on; its old fade must not finish the new one early.
      if (fades[i]) stopRoutine(fades[i]);
      fades[i] = startRoutine(fade(print));
    }
    f.next = (f.next + 1) % static_cast<int>(prints.size());
  }
  // A foot that lands within 0.35 s of the other foot's sound leaves its print silently.
  if (soundTimer > audioPlaybackTimeThresh && !sounds.empty()) {
    const int k = SoundIndex(engine().random().range(0.0f, 1.0f), static_cast<int>(sounds.size()));
    if (tv::AudioSource* s = sounds[static_cast<size_t>(k)].get()) s->play();
    soundTimer = 0;
  }
  f.timer = 0;
}

tv::Routine Footstep_Script::fade(tv::Ref<tv::SpriteRenderer> print) {
  if (!print) co_return;
  print->color = kPrintColor;
  co_await tv::wait::seconds(kFadeHold);
  // At k = 50 the alpha is about 0.29; the steps take roughly 1.7 s after the hold.
  for (int k = 0; k <= kFadeSteps; ++k) {
    // The print may have been destroyed during the wait, so it is tested again before each write.
    if (!print) co_return;
    print->color = FadeColor(k);
    co_await tv::wait::seconds(1.0f / 60.0f);
  }
}
