/*
 * Turns anchors, pivot and size into rectangles and matrices, and keeps them in step with the
 * object's Transform. frameOf() climbs to the outermost canvas, takes its rootFrame() and applies
 * childFrame() down to the object; rectangles, corners and hit tests are read from the resulting
 * Frame. On the way resolve() writes a RectTransform's position, or adopts one set from outside,
 * which it detects by comparing with written_. So even a const query such as rect() can move
 * Transforms along the chain.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiService.h"

namespace tv {

namespace uilayout {

Vec2 screenSize(Engine& engine) {
  if (UiService* ui = engine.service<UiService>()) return ui->screenSize();
  return {1280, 720};
}

Mat4 trs(const Vec3& t, const Quat& r, const Vec3& s) {
  Mat4 m = glm::mat4_cast(r);
  // Scaling the columns of the rotation applies scale before rotation; the translation in the last
  // column comes after both.
  m[0] *= s.x;
  m[1] *= s.y;
  m[2] *= s.z;
  m[3] = Vec4(t, 1);
  return m;
}

Frame screenFrame(Engine& engine) {
  Vec2 scr = screenSize(engine);
  Frame f;
  f.rect = {0, 0, scr.x, scr.y};
  return f;
}

Frame rootFrame(Canvas& canvas) {
  Frame f;
  Transform& t = canvas.gameObject()->transform();
  RectTransform* rt = canvas.getComponent<RectTransform>();
  if (canvas.worldSpace()) {
    f.world = true;
    f.m = t.localToWorld();
    // There is no parent area to stretch in, so sizeDelta alone gives the size: 200 x 100 with a
    // centred pivot is {-100, -50, 200, 100}.
    f.rect = rt ? rt->rectIn(Vec2(0)) : Rect{-50, -50, 100, 100};
    return f;
  }
  Vec2 scr = screenSize(canvas.engine());
  float sf = canvas.scaleFactor();
  // Canvas units are pixels divided by the scale factor. A 1920 x 1080 screen at 1.5 gives 1280 x
  // 720 around the origin, and f.m takes the corner (640, 360) to 640 * 1.5 + 960 = 1920 and 360 *
  // 1.5 + 540 = 1080.
  Vec2 size = scr / sf;
  f.rect = {-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
  Vec3 center(scr.x * 0.5f, scr.y * 0.5f, 0);
  f.m = trs(center, Quat(1, 0, 0, 0), Vec3(sf));
  // The canvas object itself sits on the screen, so its children's world positions are pixels.
  if (!t.parent()) {
    // Writing just on a difference leaves the Transform alone when nothing has changed.
    if (t.localPosition() != center) t.setLocalPosition(center);
    if (t.localRotation() != Quat(1, 0, 0, 0)) t.setLocalRotation(Quat(1, 0, 0, 0));
    if (t.localScale() != Vec3(sf)) t.setLocalScale(Vec3(sf));
  } else {
    if (!math::approxEqual(t.position(), center)) t.setPosition(center);
    if (t.rotation() != Quat(1, 0, 0, 0)) t.setRotation(Quat(1, 0, 0, 0));
    Vec3 ps = t.parent()->lossyScale();
    // The parent's scale is divided out so that the world scale is sf: under a parent of 2, 1.5
    // becomes 0.75. A scale near zero counts as 1 to avoid dividing by it.
    auto safe = [](float v) { return std::abs(v) < 1e-6f ? 1.0f : v; };
    Vec3 want(sf / safe(ps.x), sf / safe(ps.y), sf / safe(ps.z));
    if (!math::approxEqual(t.localScale(), want)) t.setLocalScale(want);
  }
  // Must follow the writes above, because it records the Transform's position as the one the
  // layout wrote.
  if (rt) rt->placeAsCanvas(size);
  return f;
}

// The rectangle lies around the pivot at the local origin, so rotation and scale turn about the
// pivot. An object without a RectTransform passes its parent's rectangle on, moved by its own
// Transform.
Frame childFrame(const Frame& parent, GameObject& go, RectTransform* rt) {
  Frame f;
  f.world = parent.world;
  Transform& t = go.transform();
  Vec3 pos;
  if (rt) {
    f.rect = rt->rectIn(parent.rect.size());
    pos = rt->resolve(parent.rect);
  } else {
    f.rect = parent.rect;
    pos = t.localPosition();
  }
  f.m = parent.m * trs(pos, t.localRotation(), t.localScale());
  return f;
}

bool screenToLocal(const Frame& f, Engine& engine, const Vec2& screen, Vec2& local, float* distance) {
  if (!f.world) {
    // Screen-space elements are seen straight on: solve the plane z = 0 of the element.
    float a = f.m[0][0], b = f.m[1][0], c = f.m[0][1], d = f.m[1][1];
    // Inverts the 2 x 2 part by Cramer's rule. With scale 2 and offset (100, 50), screen (140, 90)
    // gives rx = ry = 40, det = 4 and local (20, 20). An element scaled to nothing has no answer
    // and fails.
    float det = a * d - b * c;
    if (std::abs(det) < 1e-9f) return false;
    float rx = screen.x - f.m[3][0], ry = screen.y - f.m[3][1];
    local = {(d * rx - b * ry) / det, (a * ry - c * rx) / det};
    if (distance) *distance = 0;
    return true;
  }
  UiService* ui = engine.service<UiService>();
  Ray ray;
  if (!ui || !ui->screenRay || !ui->screenRay(screen, ray)) return false;
  Vec3 origin(f.m[3]);
  Vec3 normal = math::cross(Vec3(f.m[0]), Vec3(f.m[1]));
  float denom = math::dot(normal, ray.direction);
  // A ray parallel to the plane never meets it, and a negative dist below means the plane lies
  // behind the ray's start.
  if (std::abs(denom) < 1e-9f) return false;
  float dist = math::dot(normal, origin - ray.origin) / denom;
  if (dist < 0) return false;
  Vec3 hit = ray.at(dist);
  float det = glm::determinant(f.m);
  if (std::abs(det) < 1e-12f) return false;
  Vec4 l = glm::inverse(f.m) * Vec4(hit, 1);
  local = {l.x, l.y};
  if (distance) *distance = dist;
  return true;
}

// The result is in pixels only for a frame that is not world; z is dropped.
Vec2 toScreen(const Frame& f, const Vec2& local) {
  Vec4 p = f.m * Vec4(local.x, local.y, 0, 1);
  return {p.x, p.y};
}

}  // namespace uilayout

// ------------------------------------------------------------------ RectTransform

void RectTransform::awake() {
  // The position found here is not adopted as an anchored position; only changes after this point
  // count as moves from outside.
  written_ = transform()->localPosition();
  synced_ = true;
}

void RectTransform::setAnchoredPosition(const Vec2& p) {
  // An outside move has to be taken in first. Otherwise resolve() would still see it and overwrite
  // the value set here.
  syncFromTransform();
  anchoredPosition3D.x = p.x;
  anchoredPosition3D.y = p.y;
  resolve(parentRectNow());
}

void RectTransform::setAnchoredPosition3D(const Vec3& p) {
  syncFromTransform();
  anchoredPosition3D = p;
  resolve(parentRectNow());
}

Vec2 RectTransform::offsetMin() const {
  Vec2 ap(anchoredPosition3D);
  return ap - sizeDelta * pivot;
}

Vec2 RectTransform::offsetMax() const {
  Vec2 ap(anchoredPosition3D);
  return ap + sizeDelta * (Vec2(1) - pivot);
}

void RectTransform::setOffsetMin(const Vec2& v) {
  syncFromTransform();
  // Moves the lower-left corner and keeps offsetMax: with x 10, width 100 and pivot 0.5, raising
  // the minimum from -40 to -20 gives width 80 and x 20, so the maximum stays 60.
  Vec2 offset = v - offsetMin();
  sizeDelta -= offset;
  anchoredPosition3D.x += offset.x * (1 - pivot.x);
  anchoredPosition3D.y += offset.y * (1 - pivot.y);
}

void RectTransform::setOffsetMax(const Vec2& v) {
  syncFromTransform();
  Vec2 offset = v - offsetMax();
  sizeDelta += offset;
  anchoredPosition3D.x += offset.x * pivot.x;
  anchoredPosition3D.y += offset.y * pivot.y;
}

void RectTransform::setSizeWithCurrentAnchors(RectAxis axis, float size) {
  int i = static_cast<int>(axis);
  Vec2 parent = parentRectNow().size();
  // Takes off what the anchors already stretch: in a parent 800 wide with anchors 0.25 and 0.75, a
  // size of 500 needs a sizeDelta of 100.
  sizeDelta[i] = size - parent[i] * (anchorMax[i] - anchorMin[i]);
}

Rect RectTransform::rectIn(const Vec2& parentSize) const {
  float w = parentSize.x * (anchorMax.x - anchorMin.x) + sizeDelta.x;
  float h = parentSize.y * (anchorMax.y - anchorMin.y) + sizeDelta.y;
  return {-pivot.x * w, -pivot.y * h, w, h};
}

Vec3 RectTransform::layoutPosition(const Rect& parent) const {
  Vec2 lo = parent.min() + anchorMin * parent.size();
  Vec2 hi = parent.min() + anchorMax * parent.size();
  // The reference point lies between the anchors at the pivot's fraction. For a parent from -400
  // to 400, anchors 0.5 and 1 give 0 and 400; pivot 0.25 gives 100, and an anchored x of 10 lands
  // at 110.
  Vec2 ref = lo + (hi - lo) * pivot;
  return {ref.x + anchoredPosition3D.x, ref.y + anchoredPosition3D.y, anchoredPosition3D.z};
}

Vec3 RectTransform::resolve(const Rect& parent) {
  Transform* t = transform();
  Vec3 lp = t->localPosition();
  if (synced_ && lp != written_) {
    // Somebody placed the Transform itself: that is the new anchored position.
    Vec3 ref = layoutPosition(parent) - anchoredPosition3D;
    // If 110 was written with the reference at 100 and the Transform now says 130, the anchored x
    // becomes 30, and the layout below yields 130 again.
    anchoredPosition3D = {lp.x - ref.x, lp.y - ref.y, lp.z};
  }
  Vec3 want = layoutPosition(parent);
  if (want != lp) t->setLocalPosition(want);
  written_ = want;
  synced_ = true;
  return want;
}

void RectTransform::placeAsCanvas(const Vec2& size) {
  anchorMin = anchorMax = pivot = Vec2(0.5f);
  sizeDelta = size;
  written_ = transform()->localPosition();
  anchoredPosition3D = Vec3(0, 0, written_.z);
  synced_ = true;
}

void RectTransform::syncFromTransform() {
  if (synced_ && transform()->localPosition() != written_) resolve(parentRectNow());
}

RectTransform* RectTransform::parentRectTransform() const {
  Transform* p = transform()->parent();
  return p ? p->gameObject()->getComponent<RectTransform>() : nullptr;
}

Canvas* RectTransform::rootCanvas() const {
  Canvas* found = nullptr;
  for (Transform* t = transform(); t; t = t->parent())
    if (Canvas* c = t->gameObject()->getComponent<Canvas>()) found = c;
  // Each canvas higher up replaces the one before, so the outermost wins over nested ones.
  return found;
}

namespace {
// The chain from the outermost canvas (or the top-most object) down to an object.
bool frameOf(GameObject* go, uilayout::Frame& out) {
  std::vector<GameObject*> chain;
  int canvasAt = -1;
  for (Transform* t = &go->transform(); t; t = t->parent()) {
    chain.push_back(t->gameObject());
    if (t->gameObject()->getComponent<Canvas>()) canvasAt = static_cast<int>(chain.size()) - 1;
  }
  uilayout::Frame f;
  int start;
  if (canvasAt >= 0) {
    f = uilayout::rootFrame(*chain[static_cast<size_t>(canvasAt)]->getComponent<Canvas>());
    // The chain runs from the object upward and the canvas's own frame is done, so the walk starts
    // one below it. For {label, panel, canvas, root} it visits panel, then label; root is ignored.
    start = canvasAt - 1;
  } else {
    f = uilayout::screenFrame(go->engine());
    start = static_cast<int>(chain.size()) - 1;
  }
  for (int i = start; i >= 0; --i) {
    GameObject* g = chain[static_cast<size_t>(i)];
    f = uilayout::childFrame(f, *g, g->getComponent<RectTransform>());
  }
  out = f;
  return true;
}
}  // namespace

// Starts at the parent, so a pending outside move of this object is left for resolve() to find.
Rect RectTransform::parentRectNow() const {
  Transform* p = transform()->parent();
  if (!p) return uilayout::screenFrame(engine()).rect;
  uilayout::Frame f;
  frameOf(p->gameObject(), f);
  return f.rect;
}

Rect RectTransform::rect() const { return rectIn(parentRectNow().size()); }

bool RectTransform::frame(Mat4& toSpace, Rect& localRect, bool& worldSpace) {
  uilayout::Frame f;
  if (!frameOf(gameObject(), f)) return false;
  toSpace = f.m;
  localRect = f.rect;
  worldSpace = f.world;
  return true;
}

void RectTransform::getWorldCorners(Vec3 out[4]) {
  uilayout::Frame f;
  frameOf(gameObject(), f);
  const Rect& r = f.rect;
  // The order is lower-left, upper-left, upper-right, lower-right, with y upward.
  Vec2 c[4] = {{r.x, r.y}, {r.x, r.y + r.height}, {r.x + r.width, r.y + r.height}, {r.x + r.width, r.y}};
  for (int i = 0; i < 4; ++i) out[i] = Vec3(f.m * Vec4(c[i].x, c[i].y, 0, 1));
}

// The upright box around the corners, so a rotated element gets a larger one: a 100 x 100 square
// at 45 degrees spans about 141.
Rect RectTransform::screenRect() {
  Vec3 c[4];
  getWorldCorners(c);
  Vec2 lo(c[0]), hi(c[0]);
  for (int i = 1; i < 4; ++i) {
    lo = glm::min(lo, Vec2(c[i]));
    hi = glm::max(hi, Vec2(c[i]));
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

bool RectTransform::screenPointToLocal(const Vec2& screenPos, Vec2& local) {
  uilayout::Frame f;
  frameOf(gameObject(), f);
  return uilayout::screenToLocal(f, engine(), screenPos, local);
}

bool RectTransform::containsScreenPoint(const Vec2& screenPos) {
  uilayout::Frame f;
  frameOf(gameObject(), f);
  Vec2 local;
  // Testing in local space follows the element's real outline even when rotated, unlike the box
  // from screenRect().
  return uilayout::screenToLocal(f, engine(), screenPos, local) && f.rect.contains(local);
}

}  // namespace tv

TOVIKA_COMPONENT_NAMED(tv::RectTransform, RectTransform) {
  r.field("anchorMin", &tv::RectTransform::anchorMin);
  r.field("anchorMax", &tv::RectTransform::anchorMax);
  r.field("pivot", &tv::RectTransform::pivot);
  r.field("anchoredPosition3D", &tv::RectTransform::anchoredPosition3D);
  // Sets x and y and keeps z; input that does not read as two floats leaves the position
  // untouched.
  r.custom("anchoredPosition", [](tv::RectTransform& t, const tv::Json& j, tv::BindContext&) {
    tv::Vec2 v;
    if (!tv::readFloats(j, &v.x, 2)) return false;
    t.anchoredPosition3D.x = v.x;
    t.anchoredPosition3D.y = v.y;
    return true;
  });
  r.field("sizeDelta", &tv::RectTransform::sizeDelta);
}
