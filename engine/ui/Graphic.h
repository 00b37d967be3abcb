#pragma once
// What a canvas draws: images (sprites, fills), raw textures and texts. Each one is a
// component on an object with a RectTransform under a Canvas.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Overlay.h"
#include "engine/render/Texture.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/RectTransform.h"

namespace tv {

class Canvas;
class UiService;

// Where a graphic is being drawn: its rectangle and the matrix from its local space to the
// screen (or the world, for world-space canvases), with what the groups above it add.
struct UiDrawContext {
  UiService* ui = nullptr;
  Mat4 toSpace{1};
  Rect rect;
  float alpha = 1;
  Vec4 clip{0, 0, 0, 0};
  bool worldSpace = false;
  float pixelScale = 1;  // screen pixels per local unit
  Vec3 point(const Vec2& local) const;
  void quad(std::vector<OverlayQuad>& out, const std::array<Vec2, 4>& corners, const std::array<Vec2, 4>& uvs,
            const Color& color, const Texture* texture) const;
};

class Graphic : public Component {
 public:
  Color color = Color::white();
  bool raycastTarget = true;

  RectTransform* rectTransform() const;
  Canvas* canvas() const;

  // The colour multiplier widgets fade (a button's tint, a toggle's check mark); the drawn
  // colour is color x this x the alpha of the groups above.
  Color rendererColor() const { return rendererColor_; }
  void setRendererColor(const Color& c);
  void crossFadeColor(const Color& target, float duration, bool ignoreTimeScale, bool useAlpha, bool useRGB = true);
  void crossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);
  bool fading() const { return fadeTime_ < fadeDuration_; }
  // Advances a fade (the UI does this each frame).
  void advanceFade(float scaledDt, float unscaledDt);

  virtual void populate(const UiDrawContext& ctx, std::vector<OverlayQuad>& out) = 0;

 protected:
  Color drawColor(const UiDrawContext& ctx, const Color& base) const;

 private:
  Color rendererColor_ = Color::white();
  Color fadeFrom_, fadeTo_;
  float fadeTime_ = 0, fadeDuration_ = 0;
  bool fadeUnscaled_ = true;
};

class Image : public Graphic {
 public:
  enum class Type { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
  enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };
  // fillOrigin values per method.
  enum OriginHorizontal { OriginLeft = 0, OriginRight = 1 };
  enum OriginVertical { OriginBottom = 0, OriginTop = 1 };
  enum Origin90 { Origin90BottomLeft = 0, Origin90TopLeft = 1, Origin90TopRight = 2, Origin90BottomRight = 3 };
  enum Origin180 { Origin180Bottom = 0, Origin180Left = 1, Origin180Top = 2, Origin180Right = 3 };
  enum Origin360 { Origin360Bottom = 0, Origin360Right = 1, Origin360Top = 2, Origin360Left = 3 };

  std::shared_ptr<Sprite> sprite;
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  float fillAmount = 1;
  bool fillClockwise = true;
  int fillOrigin = 0;
  bool preserveAspect = false;
  bool fillCenter = true;
  // Sliced images: the sprite's unstretched edges in pixels (left, bottom, right, top).
  Vec4 border{0, 0, 0, 0};

  // The sprite's size in pixels as the rectangle's size.
  void setNativeSize();
  // The covered part of the rectangle, as convex polygons in local space (with their UVs
  // within the sprite rectangle). Empty when nothing shows.
  struct Piece {
    std::array<Vec2, 4> pos;
    std::array<Vec2, 4> uv;
  };
  std::vector<Piece> geometry(const Rect& r) const;

  void populate(const UiDrawContext& ctx, std::vector<OverlayQuad>& out) override;
};

class RawImage : public Graphic {
 public:
  std::shared_ptr<Texture> texture;
  Vec4 uvRect{0, 0, 1, 1};  // x, y, width, height
  void populate(const UiDrawContext& ctx, std::vector<OverlayQuad>& out) override;
};

class Text : public Graphic {
 public:
  Text();

  std::string text;
  std::string font = "Arial";
  int fontSize = 14;
  FontStyle fontStyle = FontStyle::Normal;
  float lineSpacing = 1;
  bool supportRichText = true;
  TextAnchor alignment = TextAnchor::UpperLeft;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;

  void setFont(const std::shared_ptr<Font>& f);
  std::shared_ptr<Font> fontResource() const;
  // The layout for the present rectangle (cached until something it depends on changes).
  const TextLayout& layout();
  const TextLayout& layoutFor(const Vec2& extents);
  // The size the text wants on one unwrapped line per paragraph.
  float preferredWidth();
  float preferredHeight();

  void populate(const UiDrawContext& ctx, std::vector<OverlayQuad>& out) override;

 private:
  TextSettings settingsFor(const Vec2& extents) const;
  TextLayout cache_;
  std::string cacheText_, cacheFont_;
  TextSettings cacheSettings_;
  bool cacheValid_ = false;
  mutable std::shared_ptr<Font> fontRes_;
  mutable std::string fontResName_;
};

}  // namespace tv
