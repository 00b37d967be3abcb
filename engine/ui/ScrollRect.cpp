/*
 * Moves a content rectangle inside a view in response to drags, the wheel and normalized setters,
 * all of which end in the content's anchored position. Both bounds and calculateOffset measure
 * afresh on each call, in the view's local space, so no layout is cached between calls. A drag
 * records its start and then places the content absolutely; velocity carries the motion on after
 * release. The per-frame tick applies inertia or the edge return first, then samples the drag
 * speed, then reports a changed position.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/scene/Registry.h"
#include "engine/ui/UiService.h"

namespace tv {

namespace {

// Maps an overshoot to a shorter one that keeps its sign and approaches viewSize without reaching
// it. With a view of 100, an overshoot of 20 gives about 9.9 and one of 100 gives about 35.5.
float rubber(float over, float viewSize) {
  if (viewSize <= 0) return 0;
  return (1 - 1 / ((std::abs(over) * 0.55f / viewSize) + 1)) * viewSize * (over < 0 ? -1.0f : 1.0f);
}

// A critically damped spring toward the target (the elastic edge's return).
float smoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  // Keeps the division below finite when elasticity is 0.
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2 / smoothTime;
  float x = omega * dt;
  float e = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * e;
  float out = target + (change + temp) * e;
  // True when the step reached or passed the target, from either side; snapping there ends the
  // motion instead of swinging back.
  if ((target - current > 0) == (out > target)) {
    out = target;
    velocity = dt > 0 ? (out - target) / dt : 0;
  }
  return out;
}

}  // namespace

RectTransform* ScrollRect::view() {
  if (RectTransform* v = viewport.get()) return v;
  return getComponent<RectTransform>();
}

// Gives both boxes in the view's local space. A rotated or scaled content is represented by the
// axis-aligned box around its four transformed corners. On false the outputs must not be used.
bool ScrollRect::bounds(Bounds& vb, Bounds& cb) {
  RectTransform* v = view();
  RectTransform* c = content.get();
  if (!v || !c) return false;
  Mat4 vm, cm;
  Rect vr, cr;
  bool vw = false, cw = false;
  if (!v->frame(vm, vr, vw) || !c->frame(cm, cr, cw)) return false;
  vb.min = vr.min();
  vb.max = vr.max();
  // A view scaled to zero has no inverse, so nothing can be measured in its space.
  if (std::abs(glm::determinant(vm)) < 1e-12f) return false;
  Mat4 toView = glm::inverse(vm) * cm;
  Vec2 corners[4] = {cr.min(), {cr.x + cr.width, cr.y}, cr.max(), {cr.x, cr.y + cr.height}};
  cb.min = Vec2(std::numeric_limits<float>::max());
  cb.max = Vec2(-std::numeric_limits<float>::max());
  for (const Vec2& k : corners) {
    Vec2 p(toView * Vec4(k.x, k.y, 0, 1));
    cb.min = glm::min(cb.min, p);
    cb.max = glm::max(cb.max, p);
  }
  // Content smaller than the view behaves as if it filled the view around its pivot.
  Vec2 excess = vb.size() - cb.size();
  // Content spanning 20..80 in a view of 0..100 with pivot 0.5 has an excess of 40 and grows by 20
  // on each side, to 0..100.
  for (int i = 0; i < 2; ++i) {
    if (excess[i] > 0) {
      cb.min[i] -= excess[i] * c->pivot[i];
      cb.max[i] += excess[i] * (1 - c->pivot[i]);
    }
  }
  return true;
}

// The correction that closes a gap at an edge after the content has moved by delta. View 0..100,
// content 0..300 and a delta of 20 leave a gap of 20 on the left, so x is -20. Since bounds pads
// small content up to the view's size, a gap opens on one side of an axis at a time.
Vec2 ScrollRect::calculateOffset(const Vec2& delta) {
  Vec2 offset(0);
  if (movementType == MovementType::Unrestricted) return offset;
  Bounds vb, cb;
  if (!bounds(vb, cb)) return offset;
  Vec2 mn = cb.min + delta, mx = cb.max + delta;
  if (horizontal) {
    if (mn.x > vb.min.x)
      offset.x = vb.min.x - mn.x;
    else if (mx.x < vb.max.x)
      offset.x = vb.max.x - mx.x;
  }
  if (vertical) {
    if (mx.y < vb.max.y)
      offset.y = vb.max.y - mx.y;
    else if (mn.y > vb.min.y)
      offset.y = vb.min.y - mn.y;
  }
  return offset;
}

Vec2 ScrollRect::contentPosition() {
  RectTransform* c = content.get();
  return c ? c->anchoredPosition() : Vec2(0);
}

// An axis that is switched off keeps its current coordinate, whatever the caller computed for it.
void ScrollRect::setContentPosition(Vec2 p) {
  RectTransform* c = content.get();
  if (!c) return;
  Vec2 now = c->anchoredPosition();
  if (!horizontal) p.x = now.x;
  if (!vertical) p.y = now.y;
  if (p != now) c->setAnchoredPosition(p);
}

Vec2 ScrollRect::normalizedPosition() {
  Bounds vb, cb;
  if (!bounds(vb, cb)) return Vec2(0);
  Vec2 out;
  for (int i = 0; i < 2; ++i) {
    float hidden = cb.size()[i] - vb.size()[i];
    // With nothing to scroll the division would be meaningless, so the result is just one end or
    // the other.
    if (hidden <= 0.001f)
      out[i] = vb.min[i] > cb.min[i] ? 1.0f : 0.0f;
    else
      out[i] = (vb.min[i] - cb.min[i]) / hidden;
  }
  return out;
}

void ScrollRect::setNormalizedPosition(const Vec2& p) {
  setHorizontalNormalizedPosition(p.x);
  setVerticalNormalizedPosition(p.y);
}

// Inverts normalizedPosition: with 200 hidden and the view starting at 0, v = 0.25 puts the
// content's left edge at -50. It writes the anchored position directly, so it also works while
// horizontal scrolling is off. Velocity is cleared so that inertia does not carry the content away
// from the requested place.
void ScrollRect::setHorizontalNormalizedPosition(float v) {
  Bounds vb, cb;
  RectTransform* c = content.get();
  if (!c || !bounds(vb, cb)) return;
  float hidden = cb.size().x - vb.size().x;
  float want = vb.min.x - v * hidden;
  float delta = want - cb.min.x;
  if (std::abs(delta) > 0.01f) {
    Vec2 ap = c->anchoredPosition();
    c->setAnchoredPosition({ap.x + delta, ap.y});
    velocity.x = 0;
  }
}

void ScrollRect::setVerticalNormalizedPosition(float v) {
  Bounds vb, cb;
  RectTransform* c = content.get();
  if (!c || !bounds(vb, cb)) return;
  float hidden = cb.size().y - vb.size().y;
  float want = vb.min.y - v * hidden;
  float delta = want - cb.min.y;
  if (std::abs(delta) > 0.01f) {
    Vec2 ap = c->anchoredPosition();
    c->setAnchoredPosition({ap.x, ap.y + delta});
    velocity.y = 0;
  }
}

// A press stops a gliding content at once, before any drag has begun.
void ScrollRect::onInitializePotentialDrag(PointerEvent&) { velocity = Vec2(0); }

void ScrollRect::onBeginDrag(const PointerEvent& e) {
  if (!isActiveAndEnabled() || e.button != PointerButton::Left) return;
  RectTransform* v = view();
  // From where the finger went down, so the content stays under it past the drag threshold.
  if (!v || !v->screenPointToLocal(e.pressPosition, pointerStart_)) return;
  contentStart_ = contentPosition();
  dragging_ = true;
}

void ScrollRect::onDrag(const PointerEvent& e) {
  if (!dragging_ || !isActiveAndEnabled() || e.button != PointerButton::Left) return;
  RectTransform* v = view();
  Vec2 local;
  if (!v || !v->screenPointToLocal(e.position, local)) return;
  // Computed from the start of the drag rather than from the last event, so errors do not add up
  // and the content meets the finger again after an overshoot.
  Vec2 pos = contentStart_ + (local - pointerStart_);
  Vec2 offset = calculateOffset(pos - contentPosition());
  pos += offset;
  if (movementType == MovementType::Elastic) {
    Bounds vb, cb;
    if (bounds(vb, cb)) {
      // Past the edge the content follows the finger less and less.
      if (offset.x != 0) pos.x -= rubber(offset.x, vb.size().x);
      // pos already sits on the edge here; subtracting the damped offset, which has the
      // correction's sign, moves it back out past that edge.
      if (offset.y != 0) pos.y -= rubber(offset.y, vb.size().y);
    }
  }
  setContentPosition(pos);
}

// Velocity is left as it is, so tick continues the movement after release.
void ScrollRect::onEndDrag(const PointerEvent& e) {
  if (e.button != PointerButton::Left) return;
  dragging_ = false;
}

void ScrollRect::onScroll(const PointerEvent& e) {
  if (!isActiveAndEnabled()) return;
  Vec2 delta = e.scrollDelta;
  delta.y = -delta.y;  // wheel up shows what is above
  // With one axis enabled, the stronger wheel component drives it, so a sideways wheel can still
  // scroll a vertical list.
  if (vertical && !horizontal) {
    if (std::abs(delta.x) > std::abs(delta.y)) delta.y = delta.x;
    delta.x = 0;
  }
  if (horizontal && !vertical) {
    if (std::abs(delta.y) > std::abs(delta.x)) delta.x = delta.y;
    delta.y = 0;
  }
  Vec2 pos = contentPosition() + delta * scrollSensitivity;
  // Elastic content may pass the edge here; tick then pulls it back.
  if (movementType == MovementType::Clamped) pos += calculateOffset(pos - contentPosition());
  setContentPosition(pos);
}

void ScrollRect::tick(float dt) {
  if (!content.get() || dt <= 0) return;
  Vec2 offset = calculateOffset(Vec2(0));
  Vec2 now = contentPosition();
  if (!dragging_ && (offset != Vec2(0) || velocity != Vec2(0))) {
    Vec2 pos = now;
    for (int i = 0; i < 2; ++i) {
      // An axis past its edge is driven by the spring alone; inertia applies again once its offset
      // is zero.
      if (movementType == MovementType::Elastic && offset[i] != 0) {
        float speed = velocity[i];
        pos[i] = smoothDamp(now[i], now[i] + offset[i], speed, elasticity, dt);
        if (std::abs(speed) < 1) speed = 0;
        velocity[i] = speed;
      } else if (inertia) {
        // decelerationRate is the share of speed left after one second, independent of frame rate:
        // at 0.135, a speed of 100 falls to 13.5.
        velocity[i] *= std::pow(decelerationRate, dt);
        if (std::abs(velocity[i]) < 1) velocity[i] = 0;
        pos[i] += velocity[i] * dt;
      } else {
        velocity[i] = 0;
      }
    }
    if (movementType == MovementType::Clamped) pos += calculateOffset(pos - now);
    setContentPosition(pos);
  }
  now = contentPosition();
  if (dragging_ && inertia && hasPrev_) {
    Vec2 v = (now - prevPosition_) / dt;
    // Blends the measured speed in gradually, so one uneven frame does not decide the throw. A dt
    // of 0.02 gives the new sample a weight of 0.2.
    velocity = math::lerp(velocity, v, dt * 10);
  }
  if (!hasPrev_ || now != prevPosition_) {
    // The first tick only records a position and notifies nobody. A listener that moves the
    // content is heard on the next tick, because prevPosition_ takes the value read before the
    // call.
    if (hasPrev_) onValueChanged.invoke(normalizedPosition());
    prevPosition_ = now;
    hasPrev_ = true;
  }
}

void ScrollRect::onEnable() {
  if (UiService* ui = engine().service<UiService>()) ui->addScrollRect(this);
}

void ScrollRect::onDisable() {
  if (UiService* ui = engine().service<UiService>()) ui->removeScrollRect(this);
  // Drag events that still arrive are ignored until a new drag begins.
  dragging_ = false;
  velocity = Vec2(0);
}

}  // namespace tv

TOVIKA_COMPONENT_NAMED(tv::ScrollRect, ScrollRect) {
  r.field("content", &tv::ScrollRect::content);
  r.field("viewport", &tv::ScrollRect::viewport);
  r.field("horizontal", &tv::ScrollRect::horizontal);
  r.field("vertical", &tv::ScrollRect::vertical);
  r.field("movementType", &tv::ScrollRect::movementType);
  r.field("elasticity", &tv::ScrollRect::elasticity);
  r.field("inertia", &tv::ScrollRect::inertia);
  r.field("decelerationRate", &tv::ScrollRect::decelerationRate);
  r.field("scrollSensitivity", &tv::ScrollRect::scrollSensitivity);
}
