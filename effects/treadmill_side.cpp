/*
 * Copies the treadmill's path into a tube renderer at start, one vertex per path point. It needs
 * the treadmill's awake to have built the points.
 */
#include "effects/treadmill_side.h"

#include "effects/TubeList.h"
#include "effects/treadmill_parent_script.h"
#include "engine/core/Engine.h"
#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(treadmill_side) {
  r.field("treadmill_script", &treadmill_side::treadmill_script);
  r.field("radius", &treadmill_side::radius);
}

void treadmill_side::start() {
  tv::TubeRenderer* tr = tube::requireTube(*this, "treadmill_side");
  if (!tr) return;
  // The points are null until the treadmill has woken.
  if (!treadmill_script || !treadmill_script->GetPoints()) {
    engine().log().warn("treadmill_side on " + gameObject()->name + ": no treadmill to follow, no rail");
    return;
  }
  points_parent = treadmill_script->GetPoints();
  const tv::Vec3 at = transform()->position();
  tr->vertices.clear();
  // Path points are shifted by the rail's world position alone; its rotation and scale aren't
  // applied.
  for (const tv::Vec3& p : *points_parent) tr->vertices.emplace_back(p + at, radius, tube::kRed);
}
