/*
 * Draws the graph in local space, so it stays on the monitor wherever that stands, and uses the
 * physics step both to show or hide the line and to pace the redraws.
 */
#include "effects/computerScreen.h"

#include "engine/core/Engine.h"
#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(computerScreen) { r.field("lineCount", &computerScreen::lineCount); }

void computerScreen::start() {
  lr = gameObject()->getComponent<tv::LineRenderer>();
  player = engine().findWithTag("Player");
  if (lr) lr->useWorldSpace = false;
  draw();
}

void computerScreen::draw() {
  if (!lr) return;
  tv::Random& rng = engine().random();
  lr->setPositionCount(lineCount);
  const float n = static_cast<float>(lineCount);
  // With 20 points, x runs from -0.47 to 0.48 in steps of 0.05. A count of 0 skips the loop, so
  // nothing is divided by 0.
  for (int i = 0; i < lineCount; ++i)
    lr->setPosition(i, tv::Vec3(static_cast<float>(i) / n - 0.47f, rng.range(-0.4f, 0.4f), -1));
}

void computerScreen::fixedUpdate() {
  if (idle.missing(*this, lr && player, "computerScreen", "line renderer or avatar")) return;
  const float d = tv::math::distance(player->transform().position(), transform()->position());
  lr->setEnabled(d < playerDistThresh);
  // The counter starts at 10, so the first step redraws at once.
  if (++frameUpdate > 2) {
    frameUpdate = 0;
    draw();
  }
}
