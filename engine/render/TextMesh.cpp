/*
 * Turns a string into glyph quads around the object's origin, scaled to world size and shifted by
 * the anchor; the bounding box is built from those same quads.
 */
#include "engine/render/TextMesh.h"

#include "engine/core/Engine.h"

namespace tv {

bool TextMesh::localQuads(std::vector<GlyphQuad>& out, std::shared_ptr<Texture>* atlas) const {
  out.clear();
  if (text.empty() || !gameObject()) return false;
  auto font = WorldFont::defaultFont(engine().resources());
  if (!font) return false;
  Vec2 size = font->layout(text, lineSpacing, alignment, out);
  float unit = characterSize * static_cast<float>(fontSize > 0 ? fontSize : 10) / 10.0f / font->lineHeight();
  int a = static_cast<int>(anchor);
  int col = a % 3, row = a / 3;  // 0 upper/left, 1 middle/centre, 2 lower/right
  // The layout hangs down from y = 0, so lower-right shifts by (-size.x, +size.y).
  Vec2 shift(-size.x * 0.5f * static_cast<float>(col), size.y * 0.5f * static_cast<float>(row));
  for (auto& q : out) {
    q.p0 = (q.p0 + shift) * unit;
    q.p1 = (q.p1 + shift) * unit;
  }
  if (atlas) *atlas = font->atlas();
  return !out.empty();
}

BoundingBox TextMesh::worldBounds() const {
  std::vector<GlyphQuad> q;
  const Transform* t = transform();
  if (!t || !localQuads(q)) return BoundingBox(t ? t->position() : Vec3(0), Vec3(0));
  // q[0] exists because localQuads returned true.
  BoundingBox b(Vec3(q[0].p0, 0), Vec3(0));
  for (auto& g : q) {
    b.encapsulate(Vec3(g.p0, 0));
    b.encapsulate(Vec3(g.p1, 0));
  }
  return b.transformed(t->localToWorld());
}

}  // namespace tv
