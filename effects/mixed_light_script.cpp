/*
 * Turns off shadows on its object's light once at start, and does nothing when there is no light.
 */
#include "effects/mixed_light_script.h"

#include "engine/core/GameObject.h"
#include "engine/render/Light.h"
#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(mixed_light_script) {}

void mixed_light_script::start() {
  if (auto* dirlight = gameObject()->getComponent<tv::Light>()) dirlight->shadows = tv::LightShadows::None;
}
