#pragma once
// The edit/play toggle moves out of the way while playing: top right in play, bottom right
// while editing, beside the grid rather than over its bottom row.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace tv {
class RectTransform;
}

class EditPlayButton_script : public tv::Behaviour {
 public:
  // Its two places: anchors (both corners) and anchored position.
  static inline const tv::Vec2 kPlayAnchor{1, 1}, kPlayPosition{-450, -124.12f};
  static inline const tv::Vec2 kEditAnchor{1, 0}, kEditPosition{-130, 110};

  bool playing = false;
  tv::Ref<tv::RectTransform> thisRect;

  void awake() override;
  void Press_Button();
};
