/*
 * Turns images, raw images and text into coloured, textured quads for the UI overlay. Each
 * populate() receives a drawing context, builds corners and texture coordinates in the rectangle's
 * local space, tints them with drawColor and hands them to the context's quad(), which transforms
 * and appends them. A renderer colour, which can fade over time, multiplies the graphic's own
 * colour without changing it. Text also keeps its font and its last layout between frames and
 * rebuilds them when their inputs change. The end of the file binds the fields to JSON and loads
 * sprites by path.
 */
#include "engine/ui/Graphic.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Resources.h"
#include "engine/text/FontInternal.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiService.h"

namespace tv {

// ------------------------------------------------------------------ drawing context

Vec3 UiDrawContext::point(const Vec2& local) const {
  Vec4 p = toSpace * Vec4(local.x, local.y, 0, 1);
  // Screen-space quads are flattened to z 0; only world-space ones keep their depth.
  return worldSpace ? Vec3(p) : Vec3(p.x, p.y, 0);
}

void UiDrawContext::quad(std::vector<OverlayQuad>& out, const std::array<Vec2, 4>& corners,
                         const std::array<Vec2, 4>& uvs, const Color& color, const Texture* texture) const {
  // Fully transparent quads are dropped here, so a graphic faded to zero alpha adds nothing to the
  // list.
  if (color.a <= 0) return;
  OverlayQuad q;
  for (int i = 0; i < 4; ++i) {
    q.corners[i] = point(corners[static_cast<size_t>(i)]);
    q.uvs[i] = uvs[static_cast<size_t>(i)];
  }
  q.color = color;
  q.texture = texture;
  q.worldSpace = worldSpace;
  q.clip = clip;
  out.push_back(q);
}

// ------------------------------------------------------------------ graphic

RectTransform* Graphic::rectTransform() const { return getComponent<RectTransform>(); }

Canvas* Graphic::canvas() const {
  // The search starts at the graphic's own object and stops at the nearest canvas, unlike
  // Canvas::rootCanvas, which goes on to the outermost.
  for (Transform* t = transform(); t; t = t->parent())
    if (Canvas* c = t->gameObject()->getComponent<Canvas>()) return c;
  return nullptr;
}

void Graphic::setRendererColor(const Color& c) {
  rendererColor_ = c;
  // Setting a colour directly also clears the fade clock, the same reset advanceFade makes when a
  // fade is complete.
  fadeTime_ = fadeDuration_ = 0;
}

void Graphic::crossFadeColor(const Color& target, float duration, bool ignoreTimeScale, bool useAlpha, bool useRGB) {
  // The target starts as the current colour, so channels that are switched off hold the value they
  // have now. A fade begun during another one therefore continues from the colour on screen
  // without a jump.
  Color to = rendererColor_;
  if (useRGB) {
    to.r = target.r;
    to.g = target.g;
    to.b = target.b;
  }
  if (useAlpha) to.a = target.a;
  // Without a game object or UI service there is nothing to register the fade with, so the target
  // colour is applied at once.
  UiService* ui = gameObject() ? engine().service<UiService>() : nullptr;
  if (duration <= 0 || !ui) {
    setRendererColor(to);
    return;
  }
  fadeFrom_ = rendererColor_;
  fadeTo_ = to;
  fadeTime_ = 0;
  fadeDuration_ = duration;
  fadeUnscaled_ = ignoreTimeScale;
  ui->trackFade(this);
}

void Graphic::crossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
  // The white RGB is only a filler: useRGB is false, so just the alpha is taken.
  crossFadeColor(Color(1, 1, 1, alpha), duration, ignoreTimeScale, true, false);
}

void Graphic::advanceFade(float scaledDt, float unscaledDt) {
  if (!fading()) return;
  fadeTime_ += fadeUnscaled_ ? unscaledDt : scaledDt;
  float t = fadeDuration_ > 0 ? math::clamp01(fadeTime_ / fadeDuration_) : 1.0f;
  // The colour is computed from the stored end points each time, so errors do not build up over
  // frames. With a duration of 2 and 0.5 elapsed, t is 0.25; the clamp stops a long frame from
  // overshooting.
  rendererColor_ = math::lerp(fadeFrom_, fadeTo_, t);
  if (t >= 1) fadeTime_ = fadeDuration_ = 0;
}

Color Graphic::drawColor(const UiDrawContext& ctx, const Color& base) const {
  Color c = base * rendererColor_;
  c.a *= ctx.alpha;
  return c;
}

// ------------------------------------------------------------------ image

namespace {

// Returns left, bottom, right and top as fractions of the texture. A sprite width or height of
// zero or less means the whole texture's. Example: x 64, y 0, w 64, h 32 in a 256x128 texture
// gives 0.25, 0, 0.5, 0.25.
Vec4 spriteUv(const Sprite* s) {
  if (!s || !s->texture || s->texture->empty()) return {0, 0, 1, 1};
  float tw = static_cast<float>(s->texture->width()), th = static_cast<float>(s->texture->height());
  float w = s->w > 0 ? s->w : tw, h = s->h > 0 ? s->h : th;
  return {s->x / tw, s->y / th, (s->x + w) / tw, (s->y + h) / th};
}

// Follows a ray from c at the given angle to the edge of the box. It takes the distance to the
// vertical and the horizontal edge ahead and keeps the shorter: from (0.5, 0.5) in a unit box at 0
// degrees that is (1, 0.5).
Vec2 boundary(const Vec2& c, float deg, const Vec2& box) {
  float a = deg * kDeg2Rad;
  Vec2 d(std::cos(a), std::sin(a));
  const float inf = 1e30f;
  // A direction component this close to zero counts as parallel to those edges and gets a huge
  // distance, which avoids dividing by almost nothing and leaves the other axis to decide.
  float tx = d.x > 1e-7f ? (box.x - c.x) / d.x : (d.x < -1e-7f ? -c.x / d.x : inf);
  float ty = d.y > 1e-7f ? (box.y - c.y) / d.y : (d.y < -1e-7f ? -c.y / d.y : inf);
  Vec2 p = c + d * std::min(tx, ty);
  return glm::clamp(p, Vec2(0), box);
}

// The part of a box a radial fill covers, as a fan of triangles around its centre, in unit
// coordinates. The box is shaped so that every quarter of the turn sweeps a square: angles
// then mean the same share of a meter whatever the image's aspect.
std::vector<std::array<Vec2, 3>> radialFan(const Vec2& c, float start, float sweep, const Vec2& box) {
  std::vector<std::array<Vec2, 3>> tris;
  if (std::abs(sweep) < 1e-4f) return tris;
  struct Pt {
    float rel;
    Vec2 p;
  };
  std::vector<Pt> pts;
  // Angles are measured as degrees travelled from the start in the direction of the sweep, so both
  // directions share the same code below.
  float dir = sweep < 0 ? -1.0f : 1.0f, span = std::abs(sweep);
  pts.push_back({0, boundary(c, start, box)});
  const Vec2 corners[4] = {{0, 0}, {box.x, 0}, box, {0, box.y}};
  for (const Vec2& k : corners) {
    Vec2 d = k - c;
    // A corner that coincides with the centre has no angle, and the fan already touches it.
    if (glm::length(d) < 1e-6f) continue;
    float ang = std::atan2(d.y, d.x) * kRad2Deg;
    float rel = std::fmod(dir * (ang - start), 360.0f);
    if (rel < 0) rel += 360.0f;
    // Only corners strictly inside the sweep become points; one at either end would repeat an end
    // point and give an empty triangle. For a half turn clockwise from the top of a unit box, the
    // corners lie at 45, 135, 225 and 315, so the first two are kept and the fan has three
    // triangles.
    if (rel > 1e-4f && rel < span - 1e-4f) pts.push_back({rel, k});
  }
  pts.push_back({span, boundary(c, start + sweep, box)});
  // The first and last points are the ends of the sweep and must stay put, so only the corners
  // between them are sorted.
  std::sort(pts.begin() + 1, pts.end() - 1, [](const Pt& a, const Pt& b) { return a.rel < b.rel; });
  for (size_t i = 0; i + 1 < pts.size(); ++i) tris.push_back({c / box, pts[i].p / box, pts[i + 1].p / box});
  return tris;
}

}  // namespace

void Image::setNativeSize() {
  if (!sprite) return;
  if (RectTransform* rt = rectTransform()) {
    float w = sprite->w > 0 ? sprite->w : (sprite->texture ? static_cast<float>(sprite->texture->width()) : 0);
    float h = sprite->h > 0 ? sprite->h : (sprite->texture ? static_cast<float>(sprite->texture->height()) : 0);
    // Joining the anchors makes sizeDelta the size itself instead of a difference from a stretched
    // anchor area.
    rt->anchorMax = rt->anchorMin;
    rt->sizeDelta = {w, h};
  }
}

std::vector<Image::Piece> Image::geometry(const Rect& rIn) const {
  std::vector<Piece> out;
  Rect r = rIn;
  Vec4 uv = spriteUv(sprite.get());
  auto lerpUv = [&](const Vec2& n) { return Vec2(uv.x + (uv.z - uv.x) * n.x, uv.y + (uv.w - uv.y) * n.y); };
  // These helpers capture r by reference, so they use the rectangle as the aspect step below
  // leaves it.
  auto fromUnit = [&](const Vec2& n) { return Vec2(r.x + r.width * n.x, r.y + r.height * n.y); };
  auto quadUnit = [&](Vec2 a, Vec2 b) {  // unit-space box from a (bottom-left) to b (top-right)
    Piece p;
    Vec2 n[4] = {{a.x, a.y}, {b.x, a.y}, {b.x, b.y}, {a.x, b.y}};
    for (int i = 0; i < 4; ++i) {
      p.pos[static_cast<size_t>(i)] = fromUnit(n[i]);
      p.uv[static_cast<size_t>(i)] = lerpUv(n[i]);
    }
    out.push_back(p);
  };

  if (preserveAspect && sprite && (type == Type::Simple || type == Type::Filled)) {
    Vec2 s(sprite->w, sprite->h);
    if (sprite->texture && (s.x <= 0 || s.y <= 0))
      s = {static_cast<float>(sprite->texture->width()), static_cast<float>(sprite->texture->height())};
    if (s.x > 0 && s.y > 0 && r.width > 0 && r.height > 0) {
      // The longer side is cut and the rest centred: a 100x50 sprite in a 300x100 rectangle
      // becomes 200 wide and moves right by 50.
      float want = s.x / s.y, have = r.width / r.height;
      if (have > want) {
        float w = r.height * want;
        r.x += (r.width - w) * 0.5f;
        r.width = w;
      } else {
        float h = r.width / want;
        r.y += (r.height - h) * 0.5f;
        r.height = h;
      }
    }
  }

  if (type == Type::Sliced && (border.x > 0 || border.y > 0 || border.z > 0 || border.w > 0) && sprite) {
    float sw = sprite->w > 0 ? sprite->w : (sprite->texture ? static_cast<float>(sprite->texture->width()) : 1);
    float sh = sprite->h > 0 ? sprite->h : (sprite->texture ? static_cast<float>(sprite->texture->height()) : 1);
    // The border holds left, bottom, right and top, in that order.
    float l = border.x, b = border.y, rr = border.z, t = border.w;
    // Borders wider than the rectangle shrink together.
    if (l + rr > r.width && l + rr > 0) {
      // With borders of 30 and 10 in a width of 20, k is 0.5 and they become 15 and 5, so the
      // middle column has no width and is skipped below.
      float k = r.width / (l + rr);
      l *= k;
      rr *= k;
    }
    if (b + t > r.height && b + t > 0) {
      float k = r.height / (b + t);
      b *= k;
      t *= k;
    }
    float xs[4] = {r.x, r.x + l, r.x + r.width - rr, r.x + r.width};
    float ys[4] = {r.y, r.y + b, r.y + r.height - t, r.y + r.height};
    // Texture cuts use the original border, not the shrunken one, so a narrow rectangle squeezes
    // the corner art instead of cropping it. A border of 8 on a sprite 32 wide cuts at 0.25.
    float us[4] = {0, border.x / sw, 1 - border.z / sw, 1};
    float vs[4] = {0, border.y / sh, 1 - border.w / sh, 1};
    for (int j = 0; j < 3; ++j)
      for (int i = 0; i < 3; ++i) {
        if (i == 1 && j == 1 && !fillCenter) continue;
        if (xs[i + 1] - xs[i] <= 0 || ys[j + 1] - ys[j] <= 0) continue;
        Piece p;
        p.pos = {Vec2(xs[i], ys[j]), Vec2(xs[i + 1], ys[j]), Vec2(xs[i + 1], ys[j + 1]), Vec2(xs[i], ys[j + 1])};
        p.uv = {lerpUv({us[i], vs[j]}), lerpUv({us[i + 1], vs[j]}), lerpUv({us[i + 1], vs[j + 1]}),
                lerpUv({us[i], vs[j + 1]})};
        out.push_back(p);
      }
    return out;
  }

  // Sliced images without a border or sprite also end up here and are drawn as one stretched quad.
  if (type != Type::Filled) {
    quadUnit({0, 0}, {1, 1});
    return out;
  }

  // A NaN or infinite amount counts as empty, so nothing is drawn.
  float amount = std::isfinite(fillAmount) ? math::clamp01(fillAmount) : 0.0f;
  if (amount <= 0) return out;
  switch (fillMethod) {
    case FillMethod::Horizontal:
      // Position and texture are cut by the same share, so a partial fill reveals the image
      // instead of squeezing it. Any origin other than the right fills from the left.
      if (fillOrigin == OriginRight)
        quadUnit({1 - amount, 0}, {1, 1});
      else
        quadUnit({0, 0}, {amount, 1});
      return out;
    case FillMethod::Vertical:
      if (fillOrigin == OriginTop)
        quadUnit({0, 1 - amount}, {1, 1});
      else
        quadUnit({0, 0}, {1, amount});
      return out;
    default:
      break;
  }
  Vec2 c(0.5f), box(1);
  float start = 0, total = 360;
  // The origin indexes the four-entry tables below, so it must be held to 0..3.
  int o = std::clamp(fillOrigin, 0, 3);
  if (fillMethod == FillMethod::Radial360) {
    const float dirs[4] = {-90, 0, 90, 180};  // bottom, right, top, left
    start = dirs[o];
  } else if (fillMethod == FillMethod::Radial180) {
    // The centre is the middle of one edge, given in box units. Doubling the box along that edge
    // makes both quarters square.
    const Vec2 centers[4] = {{1, 0}, {0, 1}, {1, 1}, {1, 1}};  // bottom, left, top, right
    const Vec2 boxes[4] = {{2, 1}, {1, 2}, {2, 1}, {1, 2}};
    const float inward[4] = {90, 0, -90, 180};
    c = centers[o];
    box = boxes[o];
    total = 180;
    // The sweep starts along the edge, a quarter turn from the inward direction. From the bottom,
    // clockwise, it starts at 90 + 90 = 180, on the left, and passes over the top to the right.
    start = inward[o] + (fillClockwise ? 90.0f : -90.0f);
  } else {
    const Vec2 centers[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};  // bottom-left, top-left, top-right, bottom-right
    const float inward[4] = {45, -45, -135, 135};
    c = centers[o];
    total = 90;
    // The inward direction is the corner's diagonal, so 45 degrees to one side lies on an edge.
    // Bottom-left clockwise starts at 90, the left edge, and ends at 0, the bottom edge.
    start = inward[o] + (fillClockwise ? 45.0f : -45.0f);
  }
  // Angles grow counter-clockwise, so a clockwise fill has a negative sweep.
  float sweep = amount * total * (fillClockwise ? -1.0f : 1.0f);
  for (const auto& tri : radialFan(c, start, sweep, box)) {
    Piece p;
    // A quad needs four corners, so the triangle's last point is used twice.
    Vec2 n[4] = {tri[0], tri[1], tri[2], tri[2]};
    for (int i = 0; i < 4; ++i) {
      p.pos[static_cast<size_t>(i)] = fromUnit(n[i]);
      p.uv[static_cast<size_t>(i)] = lerpUv(n[i]);
    }
    out.push_back(p);
  }
  return out;
}

void Image::populate(const UiDrawContext& ctx, std::vector<OverlayQuad>& out) {
  Color c = drawColor(ctx, color);
  const Texture* tex = (sprite && sprite->texture && !sprite->texture->empty()) ? sprite->texture.get() : nullptr;
  for (const Piece& p : geometry(ctx.rect)) ctx.quad(out, p.pos, p.uv, c, tex);
}

void RawImage::populate(const UiDrawContext& ctx, std::vector<OverlayQuad>& out) {
  const Rect& r = ctx.rect;
  std::array<Vec2, 4> pos = {Vec2(r.x, r.y), Vec2(r.x + r.width, r.y), Vec2(r.x + r.width, r.y + r.height),
                             Vec2(r.x, r.y + r.height)};
  // uvRect holds an offset and a size, and neither is clamped: a width of 2 from 0 runs u from 0
  // to 2.
  float u0 = uvRect.x, v0 = uvRect.y, u1 = uvRect.x + uvRect.z, v1 = uvRect.y + uvRect.w;
  std::array<Vec2, 4> uv = {Vec2(u0, v0), Vec2(u1, v0), Vec2(u1, v1), Vec2(u0, v1)};
  const Texture* tex = (texture && !texture->empty()) ? texture.get() : nullptr;
  ctx.quad(out, pos, uv, drawColor(ctx, color), tex);
}

// ------------------------------------------------------------------ text

Text::Text() { color = Color(50 / 255.0f, 50 / 255.0f, 50 / 255.0f, 1); }

void Text::setFont(const std::shared_ptr<Font>& f) {
  // Only the name is kept; fontResource looks the font up from it when it is next needed.
  if (f) font = f->name();
}

std::shared_ptr<Font> Text::fontResource() const {
  // The cached font is good only while the name is unchanged. A failed lookup leaves a null
  // pointer, so it is tried again on the next call.
  if (fontRes_ && fontResName_ == font) return fontRes_;
  UiService* ui = gameObject() ? engine().service<UiService>() : nullptr;
  if (!ui) return nullptr;
  fontRes_ = ui->fonts().get(font);
  fontResName_ = font;
  return fontRes_;
}

TextSettings Text::settingsFor(const Vec2& extents) const {
  TextSettings s;
  s.fontSize = static_cast<float>(std::clamp(fontSize, 1, 1000));
  s.style = fontStyle;
  s.lineSpacing = lineSpacing;
  s.richText = supportRichText;
  s.alignment = alignment;
  s.horizontalOverflow = horizontalOverflow;
  s.verticalOverflow = verticalOverflow;
  // Negative sides become 0, which the layout takes as unbounded.
  s.extents = glm::max(extents, Vec2(0));
  s.color = color;
  return s;
}

const TextLayout& Text::layout() {
  RectTransform* rt = rectTransform();
  return layoutFor(rt ? rt->rect().size() : Vec2(0));
}

const TextLayout& Text::layoutFor(const Vec2& ext) {
  TextSettings s = settingsFor(ext);
  // Every input of the layout is compared here, including the colour and the box size, so fields
  // can be changed directly without telling the cache. The returned reference points at this one
  // cache and its contents change with the next rebuild.
  if (cacheValid_ && cacheText_ == text && cacheFont_ == font && cacheSettings_ == s) return cache_;
  auto f = fontResource();
  cache_ = f ? layoutText(*f, text, s) : TextLayout{};
  cacheText_ = text;
  cacheFont_ = font;
  cacheSettings_ = s;
  // A layout made without a font is not kept as valid, so the text is laid out properly once the
  // font can be found.
  cacheValid_ = f != nullptr;
  return cache_;
}

float Text::preferredWidth() {
  auto f = fontResource();
  if (!f) return 0;
  // A zero box has no width to wrap at, so this is the width of the longest unwrapped line. It
  // runs a full layout on each call and leaves the cache alone.
  TextSettings s = settingsFor(Vec2(0));
  return layoutText(*f, text, s).size.x;
}

float Text::preferredHeight() {
  auto f = fontResource();
  if (!f) return 0;
  RectTransform* rt = rectTransform();
  // Wrapping uses the current width while the height is left open, so the result covers all lines.
  TextSettings s = settingsFor(Vec2(rt ? rt->rect().width : 0, 0));
  return layoutText(*f, text, s).size.y;
}

void Text::populate(const UiDrawContext& ctx, std::vector<OverlayQuad>& out) {
  auto f = fontResource();
  if (!f || text.empty()) return;
  const TextLayout& lay = layoutFor(ctx.rect.size());
  FontLibrary::Impl& impl = f->library().impl();
  // The pixels reach this texture when the UI service uploads the atlas, after all texts.
  const Texture* texture = ctx.ui ? ctx.ui->fontAtlas().get() : nullptr;
  if (!texture) return;
  for (const LaidGlyph& g : lay.glyphs) {
    // Glyphs are requested at their size in screen pixels and scaled back to local units by k. A
    // size of 14 at a pixel scale of 1.5 gives 21 pixels and k of about 0.667.
    int px = std::max(1, static_cast<int>(std::lround(g.size * ctx.pixelScale)));
    const AtlasGlyph* a = impl.glyph(g.face, g.glyph, px, g.synthBold, g.synthItalic);
    // Glyphs without a bitmap, such as spaces, need no quad; the pen positions already include
    // their advance.
    if (!a || a->w <= 0 || a->h <= 0) continue;
    const GlyphAtlas& atlas = impl.atlas;
    float k = g.size / static_cast<float>(px);  // local units per glyph pixel
    float x0 = ctx.rect.x + g.pen.x + a->left * k;
    // The bitmap's top is measured up from the baseline, so the upper edge is found first and the
    // lower one by subtracting the height.
    float y1 = ctx.rect.y + g.pen.y + a->top * k;
    float x1 = x0 + static_cast<float>(a->w) * k, y0 = y1 - static_cast<float>(a->h) * k;
    float W = static_cast<float>(atlas.width), H = static_cast<float>(atlas.height);
    float u0 = static_cast<float>(a->x) / W, u1 = static_cast<float>(a->x + a->w) / W;
    float v0 = static_cast<float>(a->y) / H, v1 = static_cast<float>(a->y + a->h) / H;
    // The tint starts from the glyph's own colour, not the component's, so colours set by
    // rich-text tags survive.
    ctx.quad(out, {Vec2(x0, y0), Vec2(x1, y0), Vec2(x1, y1), Vec2(x0, y1)},
             {Vec2(u0, v0), Vec2(u1, v0), Vec2(u1, v1), Vec2(u0, v1)}, drawColor(ctx, g.color), texture);
  }
}

}  // namespace tv

namespace {
// "sprite": "UI/knob" loads assets/UI/knob.png (cached) as a whole-texture sprite.
bool readSprite(std::shared_ptr<tv::Sprite>& out, const tv::Json& j, tv::BindContext& ctx) {
  // An explicit null clears the sprite and counts as success, while a value of another type than
  // string is refused.
  if (j.is_null()) {
    out.reset();
    return true;
  }
  if (!j.is_string() || !ctx.engine) return false;
  std::string path = j.get<std::string>();
  auto& res = ctx.engine->resources();
  out = res.cached<tv::Sprite>(path, [&res](const std::string& p) -> std::shared_ptr<tv::Sprite> {
    std::string full = res.resolve(p, {".png", ".jpg", ".jpeg"});
    auto tex = full.empty() ? nullptr : tv::Texture::fromFile(full);
    if (!tex) return nullptr;
    auto s = tv::Sprite::whole(tex);
    s->name = p;
    return s;
  });
  // A missing image is reported but still returns true, because the value itself had the right
  // form; the field is then left without a sprite.
  if (!out) ctx.report("no sprite at " + path);
  return true;
}
}  // namespace

TOVIKA_COMPONENT_NAMED(tv::Image, Image) {
  r.field<tv::Color>("color", &tv::Image::color);
  r.field<bool>("raycastTarget", &tv::Image::raycastTarget);
  r.custom("sprite",
           [](tv::Image& i, const tv::Json& j, tv::BindContext& ctx) { return readSprite(i.sprite, j, ctx); });
  // The custom reader does not tell the registry which member it fills, so the member is named
  // here as well.
  r.copies(&tv::Image::sprite);
  r.field("type", &tv::Image::type);
  r.field("fillMethod", &tv::Image::fillMethod);
  r.field("fillAmount", &tv::Image::fillAmount);
  r.field("fillClockwise", &tv::Image::fillClockwise);
  r.field("fillOrigin", &tv::Image::fillOrigin);
  r.field("preserveAspect", &tv::Image::preserveAspect);
  r.field("fillCenter", &tv::Image::fillCenter);
  r.field("border", &tv::Image::border);
}

TOVIKA_COMPONENT_NAMED(tv::RawImage, RawImage) {
  r.field<tv::Color>("color", &tv::RawImage::color);
  r.field<bool>("raycastTarget", &tv::RawImage::raycastTarget);
  r.field("uvRect", &tv::RawImage::uvRect);
  r.custom("texture", [](tv::RawImage& i, const tv::Json& j, tv::BindContext& ctx) {
    std::shared_ptr<tv::Sprite> s;
    if (!readSprite(s, j, ctx)) return false;
    // The path goes through the sprite loader, so both image kinds share its cache and file
    // extensions. Only the texture is kept, and the shared pointer holds it after the local sprite
    // pointer is gone.
    i.texture = s ? s->texture : nullptr;
    return true;
  });
  r.copies(&tv::RawImage::texture);
}

TOVIKA_COMPONENT_NAMED(tv::Text, Text) {
  r.field("text", &tv::Text::text);
  // This is the font's name, not a loaded font; it is resolved at the first layout.
  r.field("font", &tv::Text::font);
  r.field("fontSize", &tv::Text::fontSize);
  r.field("fontStyle", &tv::Text::fontStyle);
  r.field("lineSpacing", &tv::Text::lineSpacing);
  r.field("supportRichText", &tv::Text::supportRichText);
  r.field("alignment", &tv::Text::alignment);
  r.field("horizontalOverflow", &tv::Text::horizontalOverflow);
  r.field("verticalOverflow", &tv::Text::verticalOverflow);
  r.field<tv::Color>("color", &tv::Text::color);
  r.field<bool>("raycastTarget", &tv::Text::raycastTarget);
}
