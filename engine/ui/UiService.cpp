/*
 * Runs the UI for one engine: it turns input into pointer, selection and key events, lays out the
 * canvases, collects their quads for drawing and finds what lies under a screen point. Layout,
 * drawing and raycasts share one depth-first walk over each root canvas, so they agree on frames,
 * alpha, clipping and order. Canvases, selectables, scroll rects and fading graphics are held as
 * weak-style references that are filtered before use. In a frame, beginFrame reads input, lays out
 * and refreshes hovering, afterUpdate advances tints, fades and scrolling, and collectOverlay
 * produces the quads.
 */
#include "engine/ui/UiService.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/scene/Resources.h"
#include "engine/text/FontInternal.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiLayout.h"

namespace tv {

namespace {

// Every enabled component of an object that answers an event kind.
template <class H>
std::vector<Ref<Component>> handlersOn(GameObject* go) {
  // The matches are gathered as Refs before any handler runs, because a handler may add, remove or
  // destroy components while the caller is still looping. An inactive object yields an empty list.
  std::vector<Ref<Component>> out;
  if (!go || !go->activeInHierarchy()) return out;
  for (const auto& c : go->components())
    if (c->isActiveAndEnabled() && dynamic_cast<H*>(c.get())) out.emplace_back(c.get());
  return out;
}

// Calls f on each component of go that implements H and tells whether at least one was called.
// Each Ref is checked again just before its call, since an earlier handler in the same loop may
// have destroyed or disabled the component.
template <class H, class F>
bool execute(GameObject* go, F&& f) {
  bool any = false;
  for (auto& r : handlersOn<H>(go)) {
    Component* c = r.get();
    if (!c || !c->isActiveAndEnabled()) continue;
    f(*dynamic_cast<H*>(c));
    any = true;
  }
  return any;
}

// The nearest object, from this one up, with a handler of the kind.
template <class H>
GameObject* handlerFor(GameObject* go) {
  // Starts at go itself. Objects whose matching components are all disabled are passed over, so
  // the event climbs to the next parent that can answer.
  for (Transform* t = go ? &go->transform() : nullptr; t; t = t->parent())
    if (!handlersOn<H>(t->gameObject()).empty()) return t->gameObject();
  return nullptr;
}

// Returns the object that was chosen to handle the event, or null when none up the chain can. The
// caller uses it to remember who took a press.
template <class H, class F>
GameObject* executeHierarchy(GameObject* go, F&& f) {
  GameObject* h = handlerFor<H>(go);
  if (h) execute<H>(h, f);
  return h;
}

Rect intersect(const Vec4& clip, const Rect& r) {
  // A clip width of zero or less means that no clip applies yet, so the rectangle is taken whole.
  // Otherwise the overlap is returned: clip (0, 0, 100, 100) with rectangle (50, 20, 100, 40)
  // gives (50, 20, 50, 40).
  if (clip.z <= 0) return r;
  float x0 = std::max(clip.x, r.x), y0 = std::max(clip.y, r.y);
  float x1 = std::min(clip.x + clip.z, r.x + r.width), y1 = std::min(clip.y + clip.w, r.y + r.height);
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(1e-4f, y1 - y0)};
}

bool inClip(const Vec4& clip, const Vec2& p) {
  return clip.z <= 0 || (p.x >= clip.x && p.y >= clip.y && p.x <= clip.x + clip.z && p.y <= clip.y + clip.w);
}

}  // namespace

// What a walk hands to its visitor for one object. The alpha and blocks values already include the
// object's own canvas groups, while clip holds the masks of its ancestors and not its own. The
// canvas is the root being walked, even below a nested canvas.
struct UiService::Node {
  GameObject* go;
  Canvas* canvas;
  uilayout::Frame frame;
  float alpha;
  bool blocks;
  Vec4 clip;
};

// Visits the active objects under a root canvas, parents before children and siblings in child
// order, which is also back-to-front drawing order. The visitor must not change the hierarchy or
// the components, since the recursion holds references to both the child list and the cached node
// info.
template <class Visit>
void UiService::walk(Canvas* root, Visit&& visit) {
  GameObject* rootGo = root->gameObject();
  struct Rec {
    UiService* self;
    Canvas* root;
    Visit& visit;
    // alpha, blocks and clip come by value, so what this object changes reaches its children and
    // leaves its siblings alone.
    void operator()(GameObject* go, const uilayout::Frame& frame, float alpha, bool blocks, Vec4 clip, bool isRoot) {
      const UiNodeInfo& info = self->nodeInfo(go);
      // A disabled nested canvas hides its whole subtree. The root is exempt because
      // canvasesInDrawOrder has already checked it.
      if (!isRoot && info.canvas && !info.canvas->enabled()) return;
      for (CanvasGroup* g : info.groups) {
        if (!g->enabled()) continue;
        // Groups multiply down the tree: 0.5 above and 0.4 here give 0.2. A group that ignores its
        // parents starts afresh, so the same pair gives 0.4, and its own blocksRaycasts replaces
        // the inherited one.
        if (g->ignoreParentGroups) {
          alpha = g->alpha;
          blocks = g->blocksRaycasts;
        } else {
          alpha *= g->alpha;
          blocks = blocks && g->blocksRaycasts;
        }
      }
      // The node is built before the mask below narrows the clip, so a mask cuts its children and
      // not the graphics on its own object.
      Node n{go, root, frame, alpha, blocks, clip};
      visit(n);
      RectMask2D* mask = info.mask;
      // Clips are rectangles in screen pixels, so masks in world-space frames add none.
      if (mask && mask->enabled() && !frame.world) {
        Vec2 a = uilayout::toScreen(frame, frame.rect.min()), b = uilayout::toScreen(frame, frame.rect.max());
        // A negative scale or a rotation can put the rectangle's min corner right of or above its
        // max corner, hence the min and abs.
        Rect screen{std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
        Rect r = intersect(clip, screen);
        clip = {r.x, r.y, r.width, r.height};
      }
      // Nothing a walk calls changes the hierarchy (handlers run outside walks).
      const auto& kids = go->transform().children();
      for (size_t i = 0; i < kids.size(); ++i) {
        GameObject* c = kids[i]->gameObject();
        // Testing activeSelf is enough here, as the walk reaches a child through parents that are
        // active themselves.
        if (!c->activeSelf()) continue;
        (*this)(c, uilayout::childFrame(frame, *c, self->nodeInfo(c).rect), alpha, blocks, clip, false);
      }
    }
  };
  Rec rec{this, root, visit};
  rec(rootGo, uilayout::rootFrame(*root), 1.0f, true, Vec4(0), true);
}

// ------------------------------------------------------------------ set-up

UiService::UiService(Engine& engine, int w, int h)
    : engine_(&engine), screenW_(std::max(1, w)), screenH_(std::max(1, h)), fonts_(&engine.log()) {
  fonts_.setAssetDir(engine.resources().assetDir());
  fontAtlas_ = std::make_shared<Texture>();
  uploadFontAtlas();
  // World-space canvases are seen through the main camera unless told otherwise.
  screenRay = [e = &engine](const Vec2& p, Ray& out) {
    // The main camera is looked up at each call, so a change of camera takes effect at once.
    // Without one no ray exists and the call reports false.
    Camera* cam = Camera::main(*e);
    if (!cam) return false;
    out = cam->screenPointToRay(p);
    return true;
  };
}

UiService::~UiService() = default;

UiService* UiService::install(Engine& engine, int w, int h) {
  // A second install keeps the existing service with its state and changes the screen size alone.
  if (UiService* ui = engine.service<UiService>()) {
    ui->setScreenSize(w, h);
    return ui;
  }
  UiService* ui = engine.addService(std::make_unique<UiService>(engine, w, h));
  // Objects made before the server existed register now.
  for (Canvas* c : engine.findObjectsOfType<Canvas>())
    if (c->isActiveAndEnabled()) ui->addCanvas(c);
  for (Selectable* s : engine.findObjectsOfType<Selectable>())
    if (s->isActiveAndEnabled()) ui->addSelectable(s);
  for (ScrollRect* s : engine.findObjectsOfType<ScrollRect>())
    if (s->isActiveAndEnabled()) ui->addScrollRect(s);
  return ui;
}

UiService* UiService::of(Engine& engine) { return engine.service<UiService>(); }

void UiService::setScreenSize(int w, int h) {
  if (w <= 0 || h <= 0) {
    engine_->log().warnf("ui: ignoring screen size {}x{}", w, h);
    return;
  }
  screenW_ = w;
  screenH_ = h;
}

void UiService::shutdown(Engine&) {
  nodes_.clear();
  canvases_.clear();
  selectables_.clear();
  scrollRects_.clear();
  fades_.clear();
  pointers_.clear();
}

// ------------------------------------------------------------------ registration

void UiService::addCanvas(Canvas* c) {
  for (const auto& r : canvases_)
    if (r.get() == c) return;
  // The number is given at the first registration and kept afterwards, so a canvas that is removed
  // and added again keeps its place among canvases of equal sorting order.
  if (c->sequence_ == 0) c->sequence_ = ++canvasSequence_;
  canvases_.emplace_back(c);
}

void UiService::removeCanvas(Canvas* c) {
  // References to destroyed canvases are dropped in the same pass; the removals below do likewise
  // for their lists.
  std::erase_if(canvases_, [c](const Ref<Canvas>& r) { return !r || r.get() == c; });
}

void UiService::addSelectable(Selectable* s) {
  for (const auto& r : selectables_)
    if (r.get() == s) return;
  selectables_.emplace_back(s);
}

void UiService::removeSelectable(Selectable* s) {
  std::erase_if(selectables_, [s](const Ref<Selectable>& r) { return !r || r.get() == s; });
}

void UiService::addScrollRect(ScrollRect* s) {
  for (const auto& r : scrollRects_)
    if (r.get() == s) return;
  scrollRects_.emplace_back(s);
}

void UiService::removeScrollRect(ScrollRect* s) {
  std::erase_if(scrollRects_, [s](const Ref<ScrollRect>& r) { return !r || r.get() == s; });
}

void UiService::trackFade(Graphic* g) {
  for (const auto& r : fades_)
    if (r.get() == g) return;
  fades_.emplace_back(g);
}

const std::vector<Selectable*> UiService::selectables() const { return alive(selectables_); }

void UiService::inputFieldFocused(InputField* f) {
  // The old field is deactivated while it is still the stored one. A blur it reports, even a late
  // one, cannot drop the new field, because inputFieldBlurred clears the slot just for the field
  // that it holds.
  if (InputField* old = focused_.get(); old && old != f) old->deactivateInputField();
  focused_ = f;
}

void UiService::inputFieldBlurred(InputField* f) {
  if (focused_.get() == f) focused_.reset();
}

InputField* UiService::focusedInputField() const {
  InputField* f = focused_.get();
  // The field is asked as well, so a stored field that has stopped being focused gets no keys and
  // no caret.
  return (f && f->isFocused()) ? f : nullptr;
}

std::vector<Canvas*> UiService::canvasesInDrawOrder() const {
  std::vector<Canvas*> out;
  // Nested canvases are left out, since the walk of their root draws them in place.
  for (Canvas* c : alive(canvases_))
    if (c->isActiveAndEnabled() && c->isRootCanvas()) out.push_back(c);
  std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) {
    if (a->worldSpace() != b->worldSpace()) return a->worldSpace();  // the scene's first, overlays on top
    if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
    return a->sequence() < b->sequence();
  });
  return out;
}

// ------------------------------------------------------------------ layout and drawing

const UiNodeInfo& UiService::nodeInfo(GameObject* go) {
  // Component lookups are cached per object address. The life token tells a new object at a reused
  // address from the old one, and comparing the component list in order catches additions,
  // removals and swaps, so nobody has to invalidate an entry by hand. Enabled flags are not
  // cached, which is why callers test them.
  UiNodeInfo& info = nodes_[go];
  const auto& comps = go->components();
  bool same = info.token == go->lifeToken().get() && info.snapshot.size() == comps.size();
  for (size_t i = 0; same && i < comps.size(); ++i) same = info.snapshot[i] == comps[i].get();
  if (same) return info;
  info = UiNodeInfo{};
  info.life = go->lifeToken();
  info.token = go->lifeToken().get();
  for (const auto& c : comps) {
    Component* p = c.get();
    info.snapshot.push_back(p);
    if (auto* rt = dynamic_cast<RectTransform*>(p); rt && !info.rect)
      info.rect = rt;
    else if (auto* cv = dynamic_cast<Canvas*>(p); cv && !info.canvas)
      info.canvas = cv;
    else if (auto* g = dynamic_cast<CanvasGroup*>(p))
      info.groups.push_back(g);
    else if (auto* gr = dynamic_cast<Graphic*>(p))
      info.graphics.push_back(gr);
    else if (auto* m = dynamic_cast<RectMask2D*>(p)) {
      // The first mask on the object wins. A Mask is looked for among components that are also a
      // RectMask2D, so an object with a shape mask has a rectangle mask too.
      if (!info.mask) info.mask = m;
      if (auto* sm = dynamic_cast<Mask*>(p); sm && !info.shapeMask) info.shapeMask = sm;
    }
  }
  return info;
}

void UiService::layout() {
  // Sliders move their fill and handle first, so the walk works with this frame's positions. The
  // visitor is empty because the useful effect is in the frames: rootFrame places each canvas
  // object on the screen.
  for (Selectable* s : alive(selectables_))
    if (auto* slider = dynamic_cast<Slider*>(s)) slider->updateVisuals();
  for (Canvas* c : canvasesInDrawOrder()) walk(c, [](Node&) {});
}

void UiService::collectOverlay(Engine&, int w, int h, std::vector<OverlayQuad>& out) {
  // The drawing size wins over the stored one when they differ, and a zero or negative size is
  // ignored here without a warning.
  if (w > 0 && h > 0 && (w != screenW_ || h != screenH_)) setScreenSize(w, h);
  for (Selectable* s : alive(selectables_))
    if (auto* slider = dynamic_cast<Slider*>(s)) slider->updateVisuals();
  InputField* focused = focusedInputField();
  for (Canvas* canvas : canvasesInDrawOrder()) {
    walk(canvas, [&](Node& n) {
      const UiNodeInfo& info = nodeInfo(n.go);
      for (Graphic* g : info.graphics) {
        if (!g->isActiveAndEnabled()) continue;
        // With showMaskGraphic off, the graphics on the mask's own object are skipped, while its
        // children are still visited and drawn.
        if (Mask* m = info.shapeMask; m && m->enabled() && !m->showMaskGraphic) continue;
        UiDrawContext ctx;
        ctx.ui = this;
        ctx.toSpace = n.frame.m;
        ctx.rect = n.frame.rect;
        ctx.alpha = n.alpha;
        ctx.clip = n.clip;
        ctx.worldSpace = n.frame.world;
        // The length of the matrix's first column is the number of screen pixels per local unit: a
        // canvas scaled by 1.5 gives 1.5. World-space frames have no fixed ratio, so they use 2.
        // The floor of 0.01 keeps the division for the caret width away from zero.
        ctx.pixelScale = n.frame.world ? 2.0f : std::max(0.01f, glm::length(Vec2(n.frame.m[0])));
        if (ctx.alpha <= 0) continue;
        g->populate(ctx, out);
        // The caret of the field being typed into, after its text.
        if (focused && focused->textComponent.get() == g) {
          // The caret shows during the first half of each blink period. A rate of 2 gives a period
          // of 0.5 s, with the caret visible for 0.25 s; a rate of zero or less falls back to one
          // second.
          double period = focused->caretBlinkRate > 0 ? 1.0 / focused->caretBlinkRate : 1.0;
          if (std::fmod(engine_->time().unscaledTime(), period) < period * 0.5) {
            auto* text = static_cast<Text*>(g);
            const TextLayout& lay = text->layoutFor(ctx.rect.size());
            float size = static_cast<float>(text->fontSize);
            auto font = text->fontResource();
            float x = 0, base = 0;
            int caret = focused->caretPosition();
            if (!lay.lines.empty()) {
              // The first line whose range contains the caret is taken, and the last line when
              // none does. Within it the caret stands at the first glyph at or after its index, or
              // at the line's right end: in "abc", caret 1 stands at the pen position of b and
              // caret 3 after c.
              const TextLine* line = &lay.lines.back();
              for (const TextLine& l : lay.lines)
                if (caret >= l.start && caret <= l.end) {
                  line = &l;
                  break;
                }
              x = line->right;
              for (const LaidGlyph& lg : lay.glyphs)
                if (lg.charIndex >= caret && lg.charIndex < line->end && lg.charIndex >= line->start) {
                  x = lg.pen.x;
                  break;
                }
              base = line->baseline;
            }
            // Without a font the caret still gets a height, 0.8 of the size above the baseline and
            // 0.2 below.
            float asc = font ? font->ascender(size) : size * 0.8f, desc = font ? font->descender(size) : -size * 0.2f;
            // The caret is at least one screen pixel wide. At scale 1, size 20 gives 1.2 units,
            // while size 10 would give 0.6 and is raised to 1.
            float w = std::max(1.0f / ctx.pixelScale, size * 0.06f);
            float x0 = ctx.rect.x + x, y0 = ctx.rect.y + base + desc, y1 = ctx.rect.y + base + asc;
            ctx.quad(out, {Vec2(x0, y0), Vec2(x0 + w, y0), Vec2(x0 + w, y1), Vec2(x0, y1)},
                     {Vec2(0), Vec2(0), Vec2(0), Vec2(0)}, focused->caretColor * Color(1, 1, 1, ctx.alpha), nullptr);
          }
        }
      }
    });
  }
  // The upload follows the walks, so glyphs that enter the atlas while text is being populated are
  // in the texture by the time these quads are drawn.
  uploadFontAtlas();
}

void UiService::uploadFontAtlas() {
  const GlyphAtlas& atlas = fonts_.atlas();
  // The version number makes the call cheap while no glyph has changed, so it can run after each
  // collection. The same texture object is refilled, so quads keep pointing at the right one.
  if (atlas.version == fontAtlasVersion_) return;
  if (fontAtlas_->width() != atlas.width || fontAtlas_->height() != atlas.height)
    fontAtlas_->resize(atlas.width, atlas.height);
  fontAtlas_->pixels() = atlas.pixels;
  fontAtlas_->apply();
  fontAtlasVersion_ = atlas.version;
}

std::vector<OverlayQuad> UiService::collect() {
  std::vector<OverlayQuad> out;
  collectOverlay(*engine_, screenW_, screenH_, out);
  return out;
}

// ------------------------------------------------------------------ raycasts

std::vector<RaycastResult> UiService::raycastAll(const Vec2& pos) {
  // Results run from front to back: canvases are taken in reverse drawing order, and the hits
  // within each are reversed too. The distance is reported but plays no part in the order.
  std::vector<RaycastResult> out;
  std::vector<Canvas*> order = canvasesInDrawOrder();
  std::reverse(order.begin(), order.end());
  for (Canvas* canvas : order) {
    if (canvas->worldSpace() && !screenRay) continue;
    std::vector<RaycastResult> hits;
    int depth = 0;
    walk(canvas, [&](Node& n) {
      for (Graphic* g : nodeInfo(n.go).graphics) {
        if (!g->isActiveAndEnabled()) continue;
        // The depth is counted before the tests below reject anything, so it numbers the active
        // graphics in drawing order, including those that take no raycasts.
        int d = depth++;
        if (!g->raycastTarget || !n.blocks || !inClip(n.clip, pos)) continue;
        Vec2 local;
        float dist = 0;
        // The point is moved into the element's own space before the rectangle test, so rotated
        // and scaled elements are hit where they are drawn.
        if (!uilayout::screenToLocal(n.frame, *engine_, pos, local, &dist) || !n.frame.rect.contains(local)) continue;
        RaycastResult r;
        r.gameObject = n.go;
        r.graphic = g;
        r.canvas = canvas;
        r.depth = d;
        r.distance = dist;
        r.screenPosition = pos;
        r.worldPosition = Vec3(n.frame.m * Vec4(local.x, local.y, 0, 1));
        hits.push_back(r);
      }
    });
    std::reverse(hits.begin(), hits.end());  // drawn last is on top
    out.insert(out.end(), hits.begin(), hits.end());
  }
  return out;
}

RaycastResult UiService::raycastTop(const Vec2& pos) {
  auto all = raycastAll(pos);
  return all.empty() ? RaycastResult{} : all.front();
}

GameObject* UiService::hovered(int id) const {
  for (const Pointer& p : pointers_)
    if (p.id == id) return p.enter.get();
  return nullptr;
}

// ------------------------------------------------------------------ pointers

UiService::Pointer& UiService::pointer(int id) {
  // Finds the pointer or adds it. Adding may move the vector's storage and leave earlier
  // references dangling, which is why pointerDown fetches its pointer again after running
  // handlers.
  for (Pointer& p : pointers_)
    if (p.id == id) return p;
  pointers_.push_back(Pointer{});
  pointers_.back().id = id;
  return pointers_.back();
}

PointerEvent UiService::eventFor(Pointer& p) {
  // Takes a copy of the pointer's state for handlers. The delta and scrollDelta fields stay zero
  // here and are filled in by the callers that have them.
  PointerEvent e;
  e.pointerId = p.id;
  e.button = p.button;
  e.position = p.position;
  e.pressPosition = p.pressPosition;
  e.clickCount = p.clickCount;
  e.clickTime = p.clickTime;
  e.dragging = p.dragging;
  e.eligibleForClick = p.eligibleForClick;
  e.useDragThreshold = p.useDragThreshold;
  e.pointerEnter = p.enter.get();
  e.pointerPress = p.press.get();
  e.rawPointerPress = p.rawPress.get();
  e.pointerDrag = p.drag.get();
  e.pointerCurrentRaycast = p.current;
  e.pointerPressRaycast = p.pressRaycast;
  return e;
}

namespace {
// Publishes the event being handled for as long as the guard lives, then puts back the previous
// one. Events can nest, for example when a handler starts another press, and the outer event is
// current again afterwards.
struct CurrentEvent {
  const PointerEvent*& slot;
  const PointerEvent* old;
  CurrentEvent(const PointerEvent*& s, const PointerEvent* e) : slot(s), old(s) { slot = e; }
  ~CurrentEvent() { slot = old; }
};
}  // namespace

void UiService::updateHover(Pointer& p, GameObject* target) {
  // An object counts as hovered when the target is that object or lies below it. Moving from child
  // A to child B of panel P makes the chain B, P: A gets an exit, B an enter, and P hears nothing.
  // A null target gives an empty chain, so everything is left.
  std::vector<GameObject*> chain;
  for (Transform* t = target ? &target->transform() : nullptr; t; t = t->parent()) chain.push_back(t->gameObject());
  PointerEvent e = eventFor(p);
  CurrentEvent guard(current_, &e);
  // Leave what is no longer under the pointer (deepest first), then enter what now is.
  std::vector<Ref<GameObject>> still;
  for (const Ref<GameObject>& h : p.hovered) {
    GameObject* go = h.get();
    if (!go) continue;
    if (std::find(chain.begin(), chain.end(), go) != chain.end()) {
      still.push_back(h);
      continue;
    }
    execute<PointerExitHandler>(go, [&](PointerExitHandler& x) { x.onPointerExit(e); });
  }
  std::vector<Ref<GameObject>> next;
  for (GameObject* go : chain) {
    bool was = std::any_of(still.begin(), still.end(), [go](const Ref<GameObject>& r) { return r.get() == go; });
    if (!was) execute<PointerEnterHandler>(go, [&](PointerEnterHandler& x) { x.onPointerEnter(e); });
    next.emplace_back(go);
  }
  p.hovered = std::move(next);
  // The target is stored after the handlers have run, so the event they received still names the
  // previous object in pointerEnter.
  p.enter = target;
}

void UiService::processMove(Pointer& p, const Vec2& pos) {
  // A pointer seen for the first time has no earlier position, so its first delta is zero rather
  // than a jump from the origin.
  Vec2 delta = p.known ? pos - p.position : Vec2(0);
  p.position = pos;
  p.known = true;
  p.current = raycastTop(pos);
  updateHover(p, p.current.gameObject);
  if (delta != Vec2(0)) {
    if (GameObject* over = p.current.gameObject) {
      PointerEvent me = eventFor(p);
      me.delta = delta;
      CurrentEvent guard(current_, &me);
      executeHierarchy<PointerMoveHandler>(over, [&](PointerMoveHandler& h) { h.onPointerMove(me); });
    }
  }
  if (!p.pressed) return;
  GameObject* dragGo = p.drag.get();
  if (!dragGo) return;
  PointerEvent e = eventFor(p);
  e.delta = delta;
  CurrentEvent guard(current_, &e);
  // A drag begins once the pointer is dragThreshold pixels from the press; with a threshold of 10,
  // going from (0,0) to (6,8) is just enough. With the threshold turned off, the next processMove
  // begins it even without movement, and pointerUp makes such a call, so a plain tap also begins
  // and ends a drag.
  if (!p.dragging && (!p.useDragThreshold || glm::length(pos - p.pressPosition) >= dragThreshold)) {
    execute<BeginDragHandler>(dragGo, [&](BeginDragHandler& h) { h.onBeginDrag(e); });
    p.dragging = true;
    e.dragging = true;
    // A drag that a different object takes ends the press: no click at the release.
    if (GameObject* press = p.press.get(); press != dragGo) {
      if (press) execute<PointerUpHandler>(press, [&](PointerUpHandler& h) { h.onPointerUp(e); });
      p.eligibleForClick = false;
      p.press.reset();
      p.rawPress.reset();
    }
  }
  // The drag object is read again because the begin handlers may have destroyed it. The move that
  // starts a drag is also delivered as its first onDrag.
  if (p.dragging && delta != Vec2(0))
    if (GameObject* d = p.drag.get()) execute<DragHandler>(d, [&](DragHandler& h) { h.onDrag(e); });
}

void UiService::pointerMove(int id, const Vec2& pos) { processMove(pointer(id), pos); }

void UiService::pointerDown(int id, const Vec2& pos, PointerButton button) {
  // A second press without a release first ends the earlier one, so its up and end-drag handlers
  // still run.
  if (pointer(id).pressed) pointerUp(id, pos, pointer(id).button);
  // Moving first brings the hover and the raycast up to date, and the press below acts on that
  // raycast.
  processMove(pointer(id), pos);
  Pointer& p = pointer(id);
  p.pressed = true;
  p.button = button;
  p.eligibleForClick = true;
  p.dragging = false;
  p.useDragThreshold = true;
  p.pressPosition = pos;
  p.pressRaycast = p.current;
  GameObject* hit = p.current.gameObject;

  // Pressing what cannot take the selection clears it.
  if (handlerFor<SelectHandler>(hit) != selected_.get()) setSelectedGameObject(nullptr);

  PointerEvent e = eventFor(p);
  GameObject* pressed = nullptr;
  {
    CurrentEvent guard(current_, &e);
    pressed = executeHierarchy<PointerDownHandler>(hit, [&](PointerDownHandler& h) { h.onPointerDown(e); });
  }
  // An object that handles clicks but not presses still becomes the pressed object, as pointerUp
  // compares against it.
  if (!pressed) pressed = handlerFor<PointerClickHandler>(hit);
  Pointer& q = pointer(id);  // handlers may have added pointers
  double now = engine_->time().unscaledTime();
  // Counts quick presses on the same object, measured from press to press. Presses at 1.0, 1.2 and
  // 1.6 s count 1, 2 and 1, because the last gap is 0.4 s. The press handlers have already run by
  // now, so the new count is first seen by later events.
  q.clickCount = (pressed && pressed == q.lastPress.get() && now - q.clickTime < 0.3) ? q.clickCount + 1 : 1;
  q.clickTime = now;
  q.press = pressed;
  q.rawPress = hit;
  q.lastPress = pressed;
  q.drag = handlerFor<DragHandler>(hit);
  if (GameObject* d = q.drag.get()) {
    PointerEvent pe = eventFor(q);
    CurrentEvent guard(current_, &pe);
    execute<InitializePotentialDragHandler>(
        d, [&](InitializePotentialDragHandler& h) { h.onInitializePotentialDrag(pe); });
    // The handler receives the event by reference, and its choice about the threshold is copied
    // back to the pointer here.
    pointer(id).useDragThreshold = pe.useDragThreshold;
  }
}

void UiService::pointerUp(int id, const Vec2& pos, PointerButton) {
  // The pointer still counts as pressed during this move, so a drag receives the final position
  // before it ends.
  processMove(pointer(id), pos);
  Pointer& p = pointer(id);
  if (!p.pressed) return;
  p.pressed = false;
  PointerEvent e = eventFor(p);
  // The press state is copied and then cleared before any handler runs, so a handler that presses
  // the same pointer again does not have its new state wiped. The event was built earlier and
  // still names the pressed and dragged objects.
  Ref<GameObject> press = p.press, drag = p.drag;
  bool dragging = p.dragging, eligible = p.eligibleForClick;
  GameObject* over = p.current.gameObject;
  p.press.reset();
  p.rawPress.reset();
  p.drag.reset();
  p.dragging = false;
  p.eligibleForClick = false;
  CurrentEvent guard(current_, &e);
  if (GameObject* go = press.get()) execute<PointerUpHandler>(go, [&](PointerUpHandler& h) { h.onPointerUp(e); });
  // A click needs the release over what was pressed.
  GameObject* clickHandler = handlerFor<PointerClickHandler>(over);
  // The nearest click handler above the release point must be the very object that took the press.
  // When a click happens no drop is sent, even if a drag was running.
  if (press.get() && press.get() == clickHandler && eligible) {
    clicked_ = press.get();
    execute<PointerClickHandler>(press.get(), [&](PointerClickHandler& h) { h.onPointerClick(e); });
  } else if (drag.get() && dragging) {
    executeHierarchy<DropHandler>(over, [&](DropHandler& h) { h.onDrop(e); });
  }
  // The end of the drag comes last, so a drop handler runs while the dragged object has not yet
  // put itself back.
  if (GameObject* d = drag.get(); d && dragging) execute<EndDragHandler>(d, [&](EndDragHandler& h) { h.onEndDrag(e); });
}

void UiService::pointerLeave(int id) {
  for (size_t i = 0; i < pointers_.size(); ++i) {
    if (pointers_[i].id != id) continue;
    // A pointer that goes away while pressed is released first, then its hovered objects get their
    // exits, and then its entry is removed.
    if (pointers_[i].pressed) pointerUp(id, pointers_[i].position, pointers_[i].button);
    updateHover(pointers_[i], nullptr);
    pointers_.erase(pointers_.begin() + static_cast<std::ptrdiff_t>(i));
    return;
  }
}

void UiService::scroll(const Vec2& pos, const Vec2& delta) {
  // The wheel needs no pointer entry: the event goes to the nearest scroll handler at or above the
  // top hit, and nowhere when nothing is hit.
  RaycastResult hit = raycastTop(pos);
  PointerEvent e;
  e.position = pos;
  e.scrollDelta = delta;
  e.pointerCurrentRaycast = hit;
  CurrentEvent guard(current_, &e);
  executeHierarchy<ScrollHandler>(hit.gameObject, [&](ScrollHandler& h) { h.onScroll(e); });
}

void UiService::tap(const Vec2& pos, int id) {
  pointerDown(id, pos);
  pointerUp(id, pos);
}

void UiService::drag(const Vec2& from, const Vec2& to, int steps, int id) {
  pointerDown(id, from);
  // At least one step is made. Four steps from x 0 to 100 visit 25, 50, 75 and 100, so the last
  // move lands on the target.
  steps = std::max(1, steps);
  for (int i = 1; i <= steps; ++i)
    pointerMove(id, math::lerp(from, to, static_cast<float>(i) / static_cast<float>(steps)));
  pointerUp(id, to);
}

// ------------------------------------------------------------------ selection and keys

void UiService::setSelectedGameObject(GameObject* go) {
  // A deselect handler that selects again must not recurse forever.
  if (go == selected_.get() || selectionDepth_ > 4) return;
  ++selectionDepth_;
  GameObject* old = selected_.get();
  // The new selection is stored before the old object hears of its loss, so a deselect handler
  // already sees it. That handler may select something else, in which case the check below leaves
  // out the outdated select call.
  selected_ = go;
  if (old) execute<DeselectHandler>(old, [](DeselectHandler& h) { h.onDeselect(); });
  if (GameObject* now = selected_.get(); now && now == go)
    execute<SelectHandler>(now, [](SelectHandler& h) { h.onSelect(); });
  --selectionDepth_;
}

void UiService::navigate(MoveDirection dir) {
  GameObject* sel = selected_.get();
  // A selection that is missing or inactive makes this press choose a starting object without
  // moving further. firstSelectedGameObject is preferred, then the earliest registered selectable
  // that is active, interactable and open to navigation.
  if (!sel || !sel->activeInHierarchy()) {
    // Nothing selected yet: the pad starts at the first selectable.
    GameObject* first = firstSelectedGameObject.get();
    if (!first || !first->activeInHierarchy()) {
      first = nullptr;
      for (Selectable* s : alive(selectables_))
        if (s->isActive() && s->isInteractable() && s->navigation.mode != Navigation::Mode::None) {
          first = s->gameObject();
          break;
        }
    }
    if (first) setSelectedGameObject(first);
    return;
  }
  AxisEvent e;
  e.moveDir = dir;
  e.moveVector = dir == MoveDirection::Left    ? Vec2(-1, 0)
                 : dir == MoveDirection::Right ? Vec2(1, 0)
                 : dir == MoveDirection::Up    ? Vec2(0, 1)
                 : dir == MoveDirection::Down  ? Vec2(0, -1)
                                               : Vec2(0);
  execute<MoveHandler>(sel, [&](MoveHandler& h) { h.onMove(e); });
}

void UiService::submit() {
  // A focused text field takes Enter before the selected object is considered, and cancel below
  // treats Escape in the same way.
  if (InputField* f = focusedInputField()) {
    f->key(InputField::Key::Enter);
    return;
  }
  GameObject* sel = selected_.get();
  if (!sel) return;
  clicked_ = sel;
  execute<SubmitHandler>(sel, [](SubmitHandler& h) { h.onSubmit(); });
}

void UiService::cancel() {
  if (InputField* f = focusedInputField()) {
    f->key(InputField::Key::Escape);
    return;
  }
  if (GameObject* sel = selected_.get()) execute<CancelHandler>(sel, [](CancelHandler& h) { h.onCancel(); });
}

void UiService::typeText(const std::string& utf8) {
  if (InputField* f = focusedInputField()) f->insert(utf8);
}

void UiService::editKey(int k) {
  // The bounds check comes before the cast, so a number outside the range from 0 to Escape is
  // ignored.
  if (k < 0 || k > static_cast<int>(InputField::Key::Escape)) return;
  if (InputField* f = focusedInputField()) f->key(static_cast<InputField::Key>(k));
}

// ------------------------------------------------------------------ the frame

void UiService::pollInput(Engine& engine) {
  Input* in = engine.service<Input>();
  if (!in) return;
  // Real fingers, when there are any; otherwise the mouse (which the input server also plays
  // as a finger: that one is left to the mouse, so nothing is pressed twice).
  bool fingers = false;
  for (const Touch& t : in->touches()) fingers = fingers || !t.fromMouse;
  if (fingers) {
    // When fingers take over, the mouse pointer is released and leaves what it hovered. Clearing
    // mouseKnown_ makes the mouse send a move when it returns, even from the same place.
    if (mouseKnown_) {
      pointerLeave(kMousePointer);
      mouseKnown_ = false;
    }
    for (const Touch& t : in->touches()) {
      if (t.fromMouse) continue;
      switch (t.phase) {
        case TouchPhase::Began:
          pointerDown(t.fingerId, t.position);
          break;
        case TouchPhase::Moved:
        case TouchPhase::Stationary:
          pointerMove(t.fingerId, t.position);
          break;
        case TouchPhase::Ended:
        case TouchPhase::Canceled:
          pointerUp(t.fingerId, t.position);
          // A lifted finger does not hover, so its pointer is removed and the objects under it get
          // their exits.
          pointerLeave(t.fingerId);
          break;
      }
    }
  } else {
    Vec2 pos = in->mousePosition();
    // A still mouse sends no move here; beginFrame refreshes its hover each frame instead.
    if (!mouseKnown_ || pos != lastMouse_) pointerMove(kMousePointer, pos);
    mouseKnown_ = true;
    lastMouse_ = pos;
    if (in->getMouseButtonDown(0)) pointerDown(kMousePointer, pos);
    if (in->getMouseButtonUp(0)) pointerUp(kMousePointer, pos);
    if (in->mouseScrollDelta() != Vec2(0)) scroll(pos, in->mouseScrollDelta());
  }

  if (InputField* f = focusedInputField()) {
    std::string typed;
    // Plain characters are gathered and inserted in one go, but they must go in before a control
    // key acts. For "ab", a backspace and "c", the field gets "ab", then the key, then "c".
    auto flush = [&] {
      if (!typed.empty()) f->insert(typed);
      typed.clear();
    };
    for (char c : in->inputString()) {
      if (c == '\b') {
        flush();
        f->key(InputField::Key::Backspace);
      } else if (c == '\n') {
        flush();
        f->key(InputField::Key::Enter);
      } else
        typed.push_back(c);
      // If a key ended the focus, the rest of the typed string and the editing keys of this frame
      // are dropped.
      if (!f->isFocused()) return;
    }
    flush();
    if (in->getKeyDown("delete")) f->key(InputField::Key::Delete);
    if (in->getKeyDown("left")) f->key(InputField::Key::Left);
    if (in->getKeyDown("right")) f->key(InputField::Key::Right);
    if (in->getKeyDown("escape")) f->key(InputField::Key::Escape);
    return;  // keys type; they do not move the selection
  }

  // With nothing selected the axes and the Submit and Cancel buttons do nothing here. The starting
  // choice in navigate is reached from here when the selected object exists but is inactive.
  if (!selected_.get()) {
    consecutiveMoves_ = 0;
    return;
  }
  Vec2 move(in->getAxisRaw("Horizontal"), in->getAxisRaw("Vertical"));
  // Both axes must fall below 0.6 for the stick to count as released, which lets the next push
  // move at once.
  if (std::abs(move.x) < 0.6f && std::abs(move.y) < 0.6f) {
    consecutiveMoves_ = 0;
  } else {
    double now = engine.time().unscaledTime();
    bool similar = glm::dot(move, lastMove_) > 0;
    // The first move is immediate, the second waits navigationRepeatDelay, and later ones follow
    // at the steady rate. With a delay of 0.5 and 10 actions per second, a held stick moves at
    // about 0, 0.5, 0.6 and 0.7 s. A turn of 90 degrees or more is not similar, so it moves
    // without waiting.
    double wait =
        (similar && consecutiveMoves_ == 1) ? navigationRepeatDelay : 1.0 / std::max(0.1f, navigationActionsPerSecond);
    if (!similar || consecutiveMoves_ == 0 || now > lastMoveTime_ + wait) {
      // An exact diagonal counts as vertical, as x has to be strictly larger to win.
      MoveDirection dir = std::abs(move.x) > std::abs(move.y)
                              ? (move.x > 0 ? MoveDirection::Right : MoveDirection::Left)
                              : (move.y > 0 ? MoveDirection::Up : MoveDirection::Down);
      if (!similar) consecutiveMoves_ = 0;
      navigate(dir);
      lastMoveTime_ = now;
      lastMove_ = move;
      ++consecutiveMoves_;
    }
  }
  if (in->getButtonDown("Submit")) submit();
  if (in->getButtonDown("Cancel")) cancel();
}

void UiService::beginFrame(Engine& engine) {
  if (readsInput) pollInput(engine);
  // Layout follows input, so changes made by handlers are placed before the raycasts below look
  // for what is under each pointer.
  layout();
  // Elements that moved under a still pointer get their enter and exit.
  for (size_t i = 0; i < pointers_.size(); ++i) {
    Pointer& p = pointers_[i];
    if (!p.known) continue;
    p.current = raycastTop(p.position);
    updateHover(pointers_[i], pointers_[i].current.gameObject);
  }
}

void UiService::afterUpdate(Engine& engine, float dt) {
  // Forget objects that are gone, now and then.
  if (engine.time().frameCount() >= nodesPrunedAt_ + 300) {
    nodesPrunedAt_ = engine.time().frameCount();
    std::erase_if(nodes_, [](const auto& kv) {
      auto life = kv.second.life.lock();
      return !life || !life->alive;
    });
  }
  float real = engine.time().unscaledDeltaTime();
  // Tints are settled before the fades advance, so a fade registered through trackFade during this
  // loop gets its first step in the same frame. Finished fades are dropped after that step.
  for (Selectable* s : alive(selectables_)) s->updateVisualState(false);
  for (Graphic* g : alive(fades_)) g->advanceFade(dt, real);
  std::erase_if(fades_, [](const Ref<Graphic>& r) { return !r || !r->fading(); });
  // Scrolling runs on unscaled time, so it keeps its pace when the game's time is slowed or
  // stopped.
  for (ScrollRect* s : alive(scrollRects_)) s->tick(real);
}

}  // namespace tv
