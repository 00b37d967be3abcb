/*
 * Each update computes one more point from the point before it, using Perlin noise for the
 * sideways step and a random rise for y, and copies the whole array to the line renderer. The
 * random noise offsets drawn in start give each line its own path. Without a line renderer the
 * points still advance but nothing is drawn.
 */
#include "effects/Procedural_GrowingLine.h"

#include <cmath>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(Procedural_GrowingLine) {
  r.field("randSize", &Procedural_GrowingLine::randSize);
  r.field("heightRand", &Procedural_GrowingLine::heightRand);
  r.field("speed", &Procedural_GrowingLine::speed);
  r.field("Threshold", &Procedural_GrowingLine::Threshold);
}

void Procedural_GrowingLine::start() {
  tv::Random& rng = engine().random();
  transform()->setPosition(tv::Vec3(rng.range(-100.0f, 100.0f), 0, 0));
  vertices.fill(transform()->position());
  lr = gameObject()->getComponent<tv::LineRenderer>();
  if (lr) {
    auto mat = std::make_shared<tv::Material>("Sprites/Default");
    const tv::Vec3 c = rng.range(tv::Vec3(0), tv::Vec3(1));
    mat->color = tv::Color(c.x, c.y, c.z, 1);
    lr->setSharedMaterial(mat);
    lr->useWorldSpace = true;
    // This sizes the renderer's list to vertexCount; SetVertex later copies over it without
    // resizing.
    lr->positions.assign(vertices.begin(), vertices.end());
  }
  perlinX = rng.range(0.0f, 100.0f);
  perlinY = rng.range(0.0f, 100.0f);
}

void Procedural_GrowingLine::update() { SetVertex(); }

void Procedural_GrowingLine::SetVertex() {
  tv::Random& rng = engine().random();
  const tv::Vec3 step((tv::noise::perlin(perlinX, perlinY) - 0.5f) * randSize, rng.range(0.0f, heightRand), 0);
  perlinX += speed;
  perlinY += speed;
  const tv::Vec3 origin = transform()->position();
  const size_t t = static_cast<size_t>(currentVertex);
  // currentVertex stays between 1 and 319, so t - 1 is always a valid index.
  vertices[t] = vertices[t - 1] + step;
  // Only the sideways step is dropped, and the rise stays. With a Threshold of 5, a point at
  // offset 4.9 that steps 0.2 goes back to 4.9.
  if (std::fabs(vertices[t].x - origin.x) > Threshold) vertices[t].x = vertices[t - 1].x;
  vertices[0] = origin;
  // The points not yet grown sit on the tip, so they add no length to the line.
  for (size_t i = t + 1; i < vertices.size(); ++i) vertices[i] = vertices[t];
  if (lr) std::copy(vertices.begin(), vertices.end(), lr->positions.begin());
  // After index 319 the count returns to 1, and the next call pulls every later point down to the
  // new first step.
  if (++currentVertex >= vertexCount) currentVertex = 1;
}
