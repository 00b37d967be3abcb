/*
 * Hides the drone's renderers and lights at start, though the spin runs on every frame.
 * StartRotating switches the same parts on and launches two routines side by side, one brightening
 * the first light and one moving the drone. It works on the lists that start fills, so it must be
 * called after start.
 */
#include "story/DroneDance_script.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(DroneDance_script) {
  r.field("bladeSpeed", &DroneDance_script::bladeSpeed);
  r.field("bodySpinSpeed", &DroneDance_script::bodySpinSpeed);
  r.field("prop1", &DroneDance_script::prop1);
  r.field("prop2", &DroneDance_script::prop2);
  r.field("prop3", &DroneDance_script::prop3);
  r.field("prop4", &DroneDance_script::prop4);
}

void DroneDance_script::start() {
  smrs.clear();
  mrs.clear();
  lightComps.clear();
  for (auto* r : gameObject()->getComponentsInChildren<tv::MeshRenderer>(true)) {
    // One sweep yields both kinds, and the cast puts each renderer in exactly one list.
    if (auto* s = dynamic_cast<tv::SkinnedMeshRenderer*>(r))
      smrs.emplace_back(s);
    else
      mrs.emplace_back(r);
    r->setEnabled(false);
  }
  for (auto* l : gameObject()->getComponentsInChildren<tv::Light>(true)) {
    lightComps.emplace_back(l);
    l->setEnabled(false);
  }
}

void DroneDance_script::update() { spinBodyAndBlades(engine().time().deltaTime()); }

void DroneDance_script::spinBodyAndBlades(float timeDif) {
  bladeAngle += bladeSpeed * timeDif;
  bodyAngle += bodySpinSpeed * timeDif * 1.5f;
  // Takes off a single turn, so 364 becomes 4; this is enough while a frame adds no more than 360
  // degrees.
  if (bladeAngle > 360) bladeAngle -= 360;
  if (bodyAngle > 360) bodyAngle -= 360;
  transform()->setLocalEulerAngles(tv::Vec3(0, bodyAngle, 0));
  for (const auto* p : {&prop1, &prop2, &prop3, &prop4})
    if (*p) (*p)->transform().setLocalEulerAngles(tv::Vec3(0, bladeAngle, 0));
}

void DroneDance_script::StartRotating() {
  for (auto* s : tv::alive(smrs)) s->setEnabled(true);
  for (auto* m : tv::alive(mrs)) m->setEnabled(true);
  for (auto* l : tv::alive(lightComps)) l->setEnabled(true);
  startRoutine(AdjustLightIntensity());
  startRoutine(Do_rotation());
}

tv::Routine DroneDance_script::AdjustLightIntensity() {
  if (lightComps.empty() || !lightComps[0]) co_return;
  tv::Ref<tv::Light> light = lightComps[0];
  light->intensity = 0;
  // Rises per frame, not per second: 63 frames of 0.05 pass the limit, ending near 3.15. The light
  // is tested again after each wait because it may be gone by then.
  while (light && light->intensity < 3.12f) {
    co_await tv::wait::endOfFrame();
    if (light) light->intensity += 0.05f;
  }
}

tv::Routine DroneDance_script::Do_rotation() {
  tv::Random& rng = engine().random();
  float h = rng.range(80.0f, 100.0f);
  const float r = rng.range(0.1f, 0.38f);
  float a = rng.range(0.0f, 10.0f);
  for (int i = 0; i < 3000; ++i) {
    transform()->setLocalPosition(tv::Vec3(r * std::cos(a), h, r * std::sin(a)));
    // Sinks 0.3 per step, then holds: once h is below 20 it is lifted to 20 and lowered to 19.7
    // again. From a start of 80 that takes about 200 steps, and the circling goes on for the rest
    // of the 3000.
    h = std::max(h, 20.0f) - 0.3f;
    a += 0.01f;
    co_await tv::wait::fixedStep();
  }
}
