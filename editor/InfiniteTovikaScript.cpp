/*
 * Each update replaces the limbs' local rotation instead of adding to it, so no angle passes 30
 * degrees or drifts.
 */
#include "editor/InfiniteTovikaScript.h"

#include "engine/core/Engine.h"
#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(InfiniteTovikaScript) { r.field("jerkingLimbs", &InfiniteTovikaScript::jerkingLimbs); }

void InfiniteTovikaScript::update() {
  tv::Random& rng = engine().random();
  for (const auto& limb : jerkingLimbs) {
    if (!limb) continue;
    const tv::Vec3 v = rng.insideUnitSphere();
    limb->transform().setLocalEulerAngles(v * rng.range(0.0f, 30.0f));
  }
}
