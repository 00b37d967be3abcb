#pragma once
// Two chapter pages side by side; the panel glides to the chosen one in 0.2 s.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

class ChapterSlider : public tv::Behaviour {
 public:
  static constexpr float kPage2X = -660;
  static inline float scrollSpeed = 15;

  tv::Vec3 destPos{0, 0, 0};
  float lerpT = 0;
  tv::Ref<tv::GameObject> ch1NavButton, ch2NavButton_1;
  tv::Vec2 mousePrev{0}, delta{0};
  float swipeTimer = 0;

  void SkipToChapter(int chapterNum);

  void update() override;
};
