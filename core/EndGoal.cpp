#include "core/EndGoal.h"

#include "engine/core/Engine.h"
#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(EndGoal) { r.field("unlocked", &EndGoal::unlocked); }

void EndGoal::PlayerWins() { engine().log().info("player reached the goal"); }

void EndGoal::Unlock() {
  unlocked = true;
  engine().log().info("goal unlocked");
}
