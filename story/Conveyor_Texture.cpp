/*
 * Scrolls the main texture along y by a growing offset, and on request turns each child to a
 * random yaw.
 */
#include "story/Conveyor_Texture.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/render/Material.h"
#include "engine/render/RenderCodecs.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(Conveyor_Texture) { r.field("mat", &Conveyor_Texture::mat); }

void Conveyor_Texture::start() {
  speed = 4;
  // A material set in the scene wins; otherwise the renderer's first one is scrolled.
  if (!mat)
    if (auto* r = gameObject()->getComponent<tv::Renderer>())
      if (r->material()) mat = std::shared_ptr<tv::Material>(r->materials[0]);
}

void Conveyor_Texture::update() {
  offsetY += engine().time().deltaTime() * speed;
  if (mat) mat->setTextureOffset("_MainTex", tv::Vec2(0, offsetY));
}

void Conveyor_Texture::Randomize_Angles() {
  tv::Random& rng = engine().random();
  for (tv::Transform* c : transform()->children()) {
    // Whole degrees from 0 to 270: a draw of 0.5 gives 135.
    const float yaw = std::nearbyint(rng.range(0.0f, 0.9999999f) * 3 * 90);
    c->setLocalEulerAngles(tv::Vec3(0, yaw, 0));
  }
}
