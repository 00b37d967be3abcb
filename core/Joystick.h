#pragma once
// The on-screen stick (canvas resource "MobileSingleStickControl"): placed where the thumb lands,
// it reports the knob's offset from its rest position as controllerOutput.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/UiEvents.h"

namespace tv {
class RectTransform;
class Image;
class Canvas;
class Camera;
}  // namespace tv

class Joystick : public tv::Behaviour,
                 public tv::PointerEnterHandler,
                 public tv::PointerExitHandler,
                 public tv::PointerMoveHandler {
 public:
  // The scene's range and arrow distance are shrunk by this for the game's HUD scale.
  static constexpr float kShrink = 0.7f;

  int MovementRange = 100;
  int axesToUse = 0;  // 0 both, 1 only horizontal, 2 only vertical
  float size = 60;
  float sizeDelta = 40;
  tv::Ref<tv::GameObject> up, down, left, right, bg;
  tv::Ref<tv::RectTransform> up_comp, down_comp, left_comp, right_comp, bg_comp, this_rectTrans;
  tv::Ref<tv::Image> up_img, down_img, left_img, right_img, bg_img, main_img;
  tv::Vec2 defaultPos{0};
  tv::Vec2 resetPos{0};
  tv::Vec3 m_StartPos{0};
  tv::Vec3 controllerOutput{0};
  bool pointerEntered = false;
  tv::Color stickColor{1, 1, 1, 0.5f};
  tv::Ref<tv::Canvas> canvas_parent;
  tv::Ref<tv::Camera> cam;
  bool m_UseX = true, m_UseY = true;

  // Back to where a touch last put it, at rest.
  void ResetPos();

  void awake() override;
  void onEnable() override;
  void start() override;
  void update() override;
  void onPointerEnter(const tv::PointerEvent&) override { pointerEntered = true; }
  void onPointerExit(const tv::PointerEvent&) override { pointerEntered = false; }
  void onPointerMove(const tv::PointerEvent&) override;

 private:
  void layoutAround(tv::Vec2 anchored);
  void moveKnob(tv::Vec3 pos);
  float canvasScale() const;

  int sceneMovementRange_ = 100;
  float sceneSize_ = 60;
};
