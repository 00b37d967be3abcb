#pragma once
// The finger hint of the grid mini-game: after 1.5 s without a move a finger image slides to
// the right across the board, 100 canvas units a second, and starts over at the left edge.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace tv {
class Image;
class RectTransform;
}  // namespace tv

class MiniGame_swipe_graphic_script : public tv::Behaviour {
 public:
  static constexpr float kIdleSeconds = 1.5f;
  static constexpr float kSlideSpeed = 100;

  float xPos = -20;
  float yPos = -50;
  float leftEdge = -50;
  float rightEdge = 50;
  float touchedTimer = 0;
  tv::Ref<tv::RectTransform> rect;
  tv::Ref<tv::Image> image;

  // Every move hides the hint and restarts the idle count.
  void Interacted_HideTutorial();

  void awake() override;
  void update() override;
};
