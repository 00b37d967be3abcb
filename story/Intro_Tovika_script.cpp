/*
 * Makes a figure twitch by giving five of its joints new random local rotations on every physics
 * step while activated is set, which Intro_Cam does at the end of its hold. The angles replace the
 * previous pose instead of adding to it, so the joints jitter within fixed ranges and cannot
 * drift.
 */
#include "story/Intro_Tovika_script.h"

#include "engine/core/Engine.h"
#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(Intro_Tovika_script) {
  r.field("shoulder_l", &Intro_Tovika_script::shoulder_l);
  r.field("shoulder_r", &Intro_Tovika_script::shoulder_r);
  r.field("arm_l", &Intro_Tovika_script::arm_l);
  r.field("arm_r", &Intro_Tovika_script::arm_r);
  r.field("upperLeg_l", &Intro_Tovika_script::upperLeg_l);
  r.field("upperLeg_r", &Intro_Tovika_script::upperLeg_r);
  r.field("lowerLeg_l", &Intro_Tovika_script::lowerLeg_l);
  r.field("lowerLeg_r", &Intro_Tovika_script::lowerLeg_r);
  r.field("neck", &Intro_Tovika_script::neck);
  r.field("activated", &Intro_Tovika_script::activated);
}

void Intro_Tovika_script::fixedUpdate() {
  if (!activated) return;
  tv::Random& rng = engine().random();
  // The arguments are evaluated before the null test, so a missing joint is skipped without
  // changing the random numbers the others receive.
  const auto set = [](const tv::Ref<tv::GameObject>& j, tv::Vec3 e) {
    if (j) j->transform().setLocalEulerAngles(e);
  };
  set(arm_l, tv::Vec3(0, rng.range(-30.0f, 30.0f), rng.range(-80.0f, -40.0f)));
  set(arm_r, tv::Vec3(0, rng.range(-30.0f, 30.0f), rng.range(40.0f, 80.0f)));
  set(neck, tv::Vec3(rng.range(-20.0f, 20.0f), 0, rng.range(-20.0f, 20.0f)));
  set(upperLeg_l, tv::Vec3(rng.range(-30.0f, 30.0f), 0, -18));
  set(upperLeg_r, tv::Vec3(rng.range(-30.0f, 30.0f), 0, 18));
}
