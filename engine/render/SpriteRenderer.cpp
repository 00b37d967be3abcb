/*
 * Places a sprite's quad in world space from its pixel size and pivot, and derives the culling box
 * from those corners.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/core/GameObject.h"

namespace tv {

bool SpriteRenderer::corners(Vec3 out[4]) const {
  if (!sprite || !transform()) return false;
  float ppu = sprite->pixelsPerUnit > 0 ? sprite->pixelsPerUnit : 100;
  float w = sprite->w / ppu, h = sprite->h / ppu;
  // A 200 by 100 sprite at 100 pixels per unit with pivot (0.5, 0.5) starts at (-1, -0.5).
  float x0 = -sprite->pivot.x * w, y0 = -sprite->pivot.y * h;
  Mat4 m = transform()->localToWorld();
  const Vec3 local[4] = {{x0, y0, 0}, {x0 + w, y0, 0}, {x0 + w, y0 + h, 0}, {x0, y0 + h, 0}};
  for (int i = 0; i < 4; ++i) out[i] = Vec3(m * Vec4(local[i], 1));
  return true;
}

BoundingBox SpriteRenderer::worldBounds() const {
  Vec3 c[4];
  if (!corners(c)) return BoundingBox(transform() ? transform()->position() : Vec3(0), Vec3(0));
  BoundingBox b(c[0], Vec3(0));
  for (auto& p : c) b.encapsulate(p);
  return b;
}

}  // namespace tv
