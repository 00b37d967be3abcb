/*
 * Places the letters around the circle once, then turns only their parent, which carries them
 * along.
 */
#include "effects/CircularText.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(CircularText) {}

void CircularText::start() {
  rects = gameObject()->getComponentsInChildren<tv::RectTransform>(true);
  texts = gameObject()->getComponentsInChildren<tv::Text>(true);
  const int n = static_cast<int>(rects.size());
  for (int i = 1; i < n; ++i) {
    // The root counts in n: with five rects the four letters stand at 72, 144, 216 and 288
    // degrees, leaving the gap at 0.
    const float a = 2 * tv::kPi * static_cast<float>(i) / static_cast<float>(n);
    rects[static_cast<size_t>(i)]->anchoredPosition3D = tv::Vec3(kRadius * std::sin(a), kRadius * std::cos(a), 0);
    rects[static_cast<size_t>(i)]->transform()->setLocalEulerAngles(tv::Vec3(0, 0, a * tv::kRad2Deg));
  }
}

void CircularText::update() {
  zVal += engine().time().unscaledDeltaTime() * kSpeed;
  transform()->setLocalEulerAngles(tv::Vec3(0, 0, zVal));
}
