#pragma once
// A sprite drawn as a quad in the object's XY plane, facing -z, sized by its pixels per unit.
#include <memory>

#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace tv {

class SpriteRenderer : public Renderer {
 public:
  std::shared_ptr<Sprite> sprite;  // null: nothing drawn
  Color color = Color::white();
  bool flipX = false;
  bool flipY = false;

  RendererKind kind() const override { return RendererKind::Sprite; }
  // The quad's corners in world space (bottom-left, bottom-right, top-right, top-left).
  bool corners(Vec3 out[4]) const;
  BoundingBox worldBounds() const override;
};

}  // namespace tv
