/*
 * Copies the avatar's level time to a text each frame, and does nothing if either is missing.
 */
#include "core/timer.h"

#include <cmath>

#include "core/CubeMover.h"
#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Graphic.h"

TOVIKA_COMPONENT(timer) { r.field("text", &timer::text); }

void timer::start() {
  if (!text) text = getComponent<tv::Text>();
  if (tv::GameObject* p = engine().findWithTag("Player")) player_script = p->getComponent<CubeMover>();
  if (!text || !player_script) engine().log().warn("timer: no text or no player; the clock stays empty");
}

void timer::update() {
  if (!text || !player_script) return;
  // Rounds to hundredths, so 12.346 becomes 1234.6, then 1235, then 12.35; the time field keeps
  // the rounded value.
  time = std::round(static_cast<double>(player_script->playerTimer) * 100) / 100;
  text->text = tv::format::number(time, 2);
}
