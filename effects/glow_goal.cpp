/*
 * Puts the material on the object's renderer at start, then lowers its texture offset by a quarter
 * unit per second of game time.
 */
#include "effects/glow_goal.h"

#include "engine/core/Engine.h"
#include "engine/render/RenderCodecs.h"
#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(glow_goal) { r.field("mat", &glow_goal::mat); }

void glow_goal::start() {
  mr = gameObject()->getComponent<tv::MeshRenderer>();
  if (!mr || !mat) {
    engine().log().warn("glow_goal on " + gameObject()->name + ": no renderer or material, no glow");
    // A null renderer is the one thing update tests, so clearing it here also covers a missing
    // material.
    mr = nullptr;
    return;
  }
  mr->setSharedMaterial(mat);
  mat->mainTextureOffset = tv::Vec2(0, 0);
}

void glow_goal::update() {
  if (!mr) return;
  y -= 0.25f * engine().time().deltaTime();
  mat->mainTextureOffset = tv::Vec2(x, y);
}
