/*
 * Moves the object on a sine of elapsed time from a random starting phase, holding local x and y
 * at 0.
 */
#include "effects/MRI_bedScript.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(MRI_bedScript) {}

void MRI_bedScript::start() { movementFloat = engine().random().range(0.0f, 1.0f); }

void MRI_bedScript::update() {
  movementFloat += engine().time().deltaTime();
  transform()->setLocalPosition(tv::Vec3(0, 0, std::sin(movementFloat) * 1.25f + 0.75f));
}
