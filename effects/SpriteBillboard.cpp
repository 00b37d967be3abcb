/*
 * Finds the tagged camera once at start, then turns toward it each frame; while that reference is
 * empty the rotation stays as it was.
 */
#include "effects/SpriteBillboard.h"

#include "engine/core/Engine.h"
#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(SpriteBillboard) {}

void SpriteBillboard::start() { cam = engine().findWithTag("MainCamera"); }

void SpriteBillboard::update() {
  if (cam) transform()->lookAt(cam->transform());
}
