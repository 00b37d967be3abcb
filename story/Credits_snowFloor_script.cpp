/*
 * Fades one grey value up or down and writes it to a material that awake() shares with the
 * renderer, creating the material if none is set.
 */
#include "story/Credits_snowFloor_script.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderCodecs.h"
#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(Credits_snowFloor_script) {
  r.field("mat", &Credits_snowFloor_script::mat);
  r.field("mr", &Credits_snowFloor_script::mr);
}

void Credits_snowFloor_script::awake() {
  if (!mr) mr = gameObject()->getComponent<tv::MeshRenderer>();
  if (!mat) mat = std::make_shared<tv::Material>("Unlit/Color");
  if (mr) mr->setSharedMaterial(mat);
}

void Credits_snowFloor_script::update() {
  if (mat) mat->color = tv::Color(colorVal, colorVal, colorVal, 1);
  colorVal = std::clamp(colorVal, 0.0f, 1.0f);
  // Unscaled time, because scaled time does not advance at time scale 0, just when the fade to
  // black must run.
  const float step = 2 * engine().time().unscaledDeltaTime();
  colorVal += engine().time().timeScale() == 0 ? -step : step;
}
