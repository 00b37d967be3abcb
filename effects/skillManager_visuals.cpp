/*
 * Polls the keyboard on each update and, when Space goes down, scatters the points of its object's
 * line renderer anew. SetNewPositions does not depend on the key, so other code can call it
 * directly.
 */
#include "effects/skillManager_visuals.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(skillManager_visuals) {
  r.field("vertCount", &skillManager_visuals::vertCount);
  r.field("randRange", &skillManager_visuals::randRange);
}

void skillManager_visuals::update() {
  // Without an input service the key is simply ignored.
  auto* in = engine().service<tv::Input>();
  if (in && in->getKeyDown("space")) SetNewPositions();
}

void skillManager_visuals::SetNewPositions() {
  auto* lr = gameObject()->getComponent<tv::LineRenderer>();
  if (!lr) return;
  tv::Random& rng = engine().random();
  const float r = randRange;
  lr->setPositionCount(vertCount);
  // Points are drawn independently from a cube around zero; a randRange of 100 spans -100 to 100
  // on each axis.
  for (int i = 0; i < vertCount; ++i) lr->setPosition(i, rng.range(tv::Vec3(-r, -r, -r), tv::Vec3(r, r, r)));
}
