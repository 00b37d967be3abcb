#pragma once
// Text in the world, laid out in the object's XY plane and read from -z (like a sign facing a
// camera that looks along +z).
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/render/WorldFont.h"
#include "engine/text/TextLayout.h"

namespace tv {

// TextAnchor is the text layout's (upper-left 0 ... lower-right 8), so both texts anchor alike.
enum class TextAlignment { Left, Center, Right };

class TextMesh : public Renderer {
 public:
  std::string text;
  int fontSize = 0;         // 0: the font's own size (counts as 10)
  float characterSize = 1;  // world height of a line at font size 10
  float lineSpacing = 1;
  Color color = Color::white();
  TextAnchor anchor = TextAnchor::UpperLeft;
  TextAlignment alignment = TextAlignment::Left;

  RendererKind kind() const override { return RendererKind::Text; }
  // The glyphs in the object's own units (x right, y up), placed by the anchor; false when
  // there is no font or nothing to draw.
  bool localQuads(std::vector<GlyphQuad>& out, std::shared_ptr<Texture>* atlas = nullptr) const;
  BoundingBox worldBounds() const override;
};

}  // namespace tv
