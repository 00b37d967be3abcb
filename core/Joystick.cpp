/*
 * Turns a finger on the screen into a knob offset. A touch that begins in the allowed area moves
 * the stick and its arrows there and makes that point the rest position; dragging then moves the
 * knob within a circle around it. Each enable derives the range and arrow distance from the scene
 * values awake kept. update writes controllerOutput through moveKnob, as a fraction of the range.
 */
#include "core/Joystick.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiService.h"

TOVIKA_COMPONENT(Joystick) {
  r.field("MovementRange", &Joystick::MovementRange);
  r.field("axesToUse", &Joystick::axesToUse);
  r.field("size", &Joystick::size);
  r.field("sizeDelta", &Joystick::sizeDelta);
  r.field("up", &Joystick::up);
  r.field("down", &Joystick::down);
  r.field("left", &Joystick::left);
  r.field("right", &Joystick::right);
  r.field("bg", &Joystick::bg);
  r.field("stickColor", &Joystick::stickColor);
}

namespace {
template <class T>
T* comp(const tv::Ref<tv::GameObject>& go) {
  return go ? go->getComponent<T>() : nullptr;
}
}  // namespace

void Joystick::awake() {
  // The scene's values, kept so that every enable shrinks them once, not again and again.
  sceneMovementRange_ = MovementRange;
  sceneSize_ = size;
  this_rectTrans = getComponent<tv::RectTransform>();
  main_img = getComponent<tv::Image>();
  up_comp = comp<tv::RectTransform>(up);
  down_comp = comp<tv::RectTransform>(down);
  left_comp = comp<tv::RectTransform>(left);
  right_comp = comp<tv::RectTransform>(right);
  bg_comp = comp<tv::RectTransform>(bg);
  up_img = comp<tv::Image>(up);
  down_img = comp<tv::Image>(down);
  left_img = comp<tv::Image>(left);
  right_img = comp<tv::Image>(right);
  bg_img = comp<tv::Image>(bg);
}

// Screen pixels per canvas unit. Without a canvas, or with a scale of zero or less, it is 1, so
// that update can divide by it.
float Joystick::canvasScale() const {
  const float s = canvas_parent ? canvas_parent->scaleFactor() : 1.0f;
  return s > 0 ? s : 1.0f;
}

void Joystick::onEnable() {
  m_UseX = axesToUse < 2;
  m_UseY = axesToUse == 0 || axesToUse == 2;
  // The default 100 gives 70 canvas units. On the first enable the conversion to pixels is left to
  // start; at a canvas scale of 1.5 the range becomes 105.
  MovementRange = static_cast<int>(std::floor(static_cast<float>(sceneMovementRange_) * kShrink));
  size = sceneSize_ * kShrink;
  // After start the range is in screen pixels; keep it so on a later enable.
  if (started()) MovementRange = tv::math::roundToInt(canvasScale() * static_cast<float>(MovementRange));
  if (this_rectTrans) defaultPos = this_rectTrans->anchoredPosition();
  if (tv::Transform* p = transform()->parent()) {
    if (tv::GameObject* pg = p->gameObject()) canvas_parent = pg->getComponentInParent<tv::Canvas>();
  }
  layoutAround(defaultPos);
  for (tv::Image* img : {up_img.get(), down_img.get(), left_img.get(), right_img.get()})
    if (img) img->raycastTarget = false;
  for (tv::Image* img : {up_img.get(), down_img.get(), left_img.get(), right_img.get(), bg_img.get(), main_img.get()})
    if (img) img->color = stickColor;
  cam = tv::Camera::main(engine());
}

// Works in canvas units and leaves the knob itself where it is, so a caller that moves the stick
// has to move the knob too.
void Joystick::layoutAround(tv::Vec2 p) {
  if (bg_comp) bg_comp->setAnchoredPosition(p);
  struct Arrow {
    tv::RectTransform* rt;
    tv::Vec2 off;
  };
  for (Arrow a : {Arrow{up_comp.get(), {0, size}}, Arrow{down_comp.get(), {0, -size}},
                  Arrow{left_comp.get(), {-size, 0}}, Arrow{right_comp.get(), {size, 0}}}) {
    if (!a.rt) continue;
    a.rt->setAnchoredPosition(p + a.off);
    a.rt->sizeDelta = tv::Vec2(sizeDelta, sizeDelta);
  }
}

void Joystick::start() {
  m_StartPos = transform()->position();
  engine().log().info("joystick start position: " + std::to_string(m_StartPos.x) + ", " + std::to_string(m_StartPos.y));
  MovementRange = tv::math::roundToInt(canvasScale() * static_cast<float>(MovementRange));
}

// pos is in screen pixels, like m_StartPos and the range, so the output has no unit: with a range
// of 70, a knob 35 pixels right of rest gives x = -0.5. A zero range is replaced by 1 to avoid
// dividing by zero.
void Joystick::moveKnob(tv::Vec3 pos) {
  transform()->setPosition(pos);
  const float range = MovementRange != 0 ? static_cast<float>(MovementRange) : 1.0f;
  const tv::Vec3 d = pos - m_StartPos;
  // x is mirrored: the hub turns it back when it steers.
  controllerOutput = tv::Vec3(-d.x, d.y, -d.z) / range;
}

void Joystick::ResetPos() {
  if (this_rectTrans) this_rectTrans->setAnchoredPosition(resetPos);
  controllerOutput = tv::Vec3(0);
}

void Joystick::update() {
  tv::Engine& e = engine();
  tv::Input* in = e.service<tv::Input>();
  // While time is stopped the stick ignores touches and keeps its last output.
  if (!in || e.time().timeScale() <= 0) return;
  tv::UiService* ui = tv::UiService::of(e);
  const tv::Vec2 screen = ui ? ui->screenSize() : tv::Vec2(1280, 720);
  for (const tv::Touch& t : in->touches()) {
    // The top and right edges belong to the HUD's buttons.
    if (!(t.position.x < 0.9f * screen.x && t.position.y < 0.8f * screen.y)) continue;
    if (t.phase == tv::TouchPhase::Began) {
      // Touches are in pixels and anchors in canvas units: at scale 1.5 a touch at (300, 150)
      // anchors at (200, 100). m_StartPos must be read after the move, since later offsets are
      // measured from it.
      tv::Vec2 anchored = t.position / canvasScale();
      if (this_rectTrans) this_rectTrans->setAnchoredPosition(anchored);
      resetPos = anchored;
      layoutAround(anchored);
      m_StartPos = transform()->position();
    }
    if (t.phase == tv::TouchPhase::Ended || t.phase == tv::TouchPhase::Canceled) {
      moveKnob(m_StartPos);
      pointerEntered = false;
    }
    if (this_rectTrans && this_rectTrans->containsScreenPoint(t.position)) pointerEntered = true;
    if (t.phase == tv::TouchPhase::Moved || (t.phase == tv::TouchPhase::Stationary && pointerEntered)) {
      const tv::Vec2 delta = t.position - tv::Vec2(m_StartPos.x, m_StartPos.y);
      // Each axis is limited to its share of the range along the drag's direction, which keeps the
      // knob within a circle. With a range of 70, a drag of (60, 80) has limits 42 and 56 and ends
      // 70 pixels out, while (30, 40) passes unchanged. The limits drop their sign because the
      // cosine is negative to the left; the clamped delta keeps the direction.
      const float a = tv::math::angle(tv::Vec3(delta, 0), tv::Vec3(1, 0, 0)) * tv::kDeg2Rad;
      const float range = static_cast<float>(MovementRange);
      int dx = 0, dy = 0;
      if (m_UseX) {
        const int lim = std::abs(tv::math::roundToInt(std::cos(a) * range));
        dx = std::clamp(static_cast<int>(delta.x), -lim, lim);
      }
      if (m_UseY) {
        const int lim = std::abs(tv::math::roundToInt(std::sin(a) * range));
        dy = std::clamp(static_cast<int>(delta.y), -lim, lim);
      }
      moveKnob(m_StartPos + tv::Vec3(static_cast<float>(dx), static_cast<float>(dy), 0));
    }
  }
}

void Joystick::onPointerMove(const tv::PointerEvent&) { engine().log().info("pointer moving"); }
