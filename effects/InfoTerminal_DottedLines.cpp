/*
 * Spaces the child sprites evenly along a line at start, then moves each by one unit per second
 * and recolours it every frame. The two child lists share one index, so a child without a sprite
 * keeps a null entry.
 */
#include "effects/InfoTerminal_DottedLines.h"

#include "engine/core/Engine.h"
#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(InfoTerminal_DottedLines) {}

// At z = 0 the factor is 0.15 and alpha 0.68; at z = -2.125 the factor is 1 and alpha 0.
float InfoTerminal_DottedLines::AlphaAt(float z) { return tv::math::lerp(0.8f, 0.0f, z / height + 0.15f); }

void InfoTerminal_DottedLines::start() {
  thisSR = gameObject()->getComponent<tv::SpriteRenderer>();
  children.clear();
  children_sr.clear();
  for (int i = 0; i < transform()->childCount(); ++i) children.push_back(transform()->child(i));
  const float n = static_cast<float>(children.size());
  for (size_t i = 0; i < children.size(); ++i) {
    children[i]->setLocalPosition(tv::Vec3(0, 0, height * static_cast<float>(i) / n));
    children_sr.push_back(children[i]->gameObject()->getComponent<tv::SpriteRenderer>());
  }
}

void InfoTerminal_DottedLines::update() {
  const float dt = engine().time().deltaTime();
  const tv::Color base = thisSR ? thisSR->color : tv::Color::white();
  for (size_t i = 0; i < children.size(); ++i) {
    tv::Vec3 p = children[i]->localPosition();
    p.z -= dt;
    // The length is negative, so falling below it means the dot has passed the far end.
    if (p.z < height) p = tv::Vec3(0);
    children[i]->setLocalPosition(p);
    if (children_sr[i]) children_sr[i]->color = tv::Color(base.r, base.g, base.b, AlphaAt(p.z));
  }
}
