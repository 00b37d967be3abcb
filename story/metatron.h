#pragma once
// One white dot of the prologue's figure, with a line to every other dot: it drifts about a point
// of the screen until the figure gathers, then settles on its place in the ring (the centre dot
// pulses in the middle).
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace tv {
class Camera;
class LineRenderer;
class SpriteRenderer;
}  // namespace tv

class metatron : public tv::Behaviour {
 public:
  static constexpr float kLayoutWidth = 400;  // `distance` is in pixels of a screen this wide
  static constexpr float kDepth = 10;         // screen points become world points this far out

  std::vector<tv::Ref<tv::GameObject>> dots;
  tv::Ref<tv::Camera> cam;
  float distance = 0;  // 0: the centre dot
  float angle = 0;     // degrees
  tv::Ref<tv::LineRenderer> lr;
  tv::Vec3 rotatePos{0}, startPos{0}, endPos{0}, randomMovingDist{0};
  float rotateDistance = 0;
  float speedMagnitude = 100;
  tv::Ref<tv::SpriteRenderer> sr;

  void start() override;
  void update() override;

  void MoveDotsToEnd(float lerpValue);
  void DrawDotsToOthers(float lerpValue);
  void MoveAround();

 private:
  tv::Vec3 ScreenToWorld(float x, float y) const;
};
