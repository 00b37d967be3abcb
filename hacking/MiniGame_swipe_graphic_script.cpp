/*
 * Counts unscaled time since the last move and, past the idle limit, shows the finger and slides
 * it between the two edges. Interacted_HideTutorial resets the count, which stops the slide until
 * the limit passes again.
 */
#include "hacking/MiniGame_swipe_graphic_script.h"

#include "engine/core/Engine.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

TOVIKA_COMPONENT(MiniGame_swipe_graphic_script) {
  r.field("xPos", &MiniGame_swipe_graphic_script::xPos);
  r.field("yPos", &MiniGame_swipe_graphic_script::yPos);
}

void MiniGame_swipe_graphic_script::awake() {
  rect = getComponent<tv::RectTransform>();
  image = getComponent<tv::Image>();
  if (image) image->setEnabled(false);
  leftEdge = -50;
  rightEdge = 50;
}

void MiniGame_swipe_graphic_script::update() {
  const float dt = engine().time().unscaledDeltaTime();
  touchedTimer += dt;
  if (touchedTimer <= kIdleSeconds) return;
  if (image && !image->enabled()) {
    image->setEnabled(true);
    // Over the dots and blocks built after it.
    transform()->setAsLastSibling();
  }
  if (rect) rect->setAnchoredPosition({xPos, yPos});
  xPos += kSlideSpeed * dt;
  // The edges lie 100 units apart, so at kSlideSpeed one pass takes about a second.
  if (xPos > rightEdge) xPos = leftEdge;
}

void MiniGame_swipe_graphic_script::Interacted_HideTutorial() {
  touchedTimer = 0;
  xPos = leftEdge;
  if (image) image->setEnabled(false);
}
