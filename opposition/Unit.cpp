/*
 * Walks an object along paths it requests. update() asks for a path each frame, OnPathFound()
 * takes a successful answer and replaces the running FollowPath() routine, and that routine moves
 * the object one step per frame.
 */
#include "opposition/Unit.h"

#include "engine/core/Engine.h"
#include "engine/scene/Registry.h"
#include "opposition/PathRequestManager.h"

TOVIKA_COMPONENT(Unit) {
  r.field("destination", &Unit::destination);
  r.field("speed", &Unit::speed);
}

void Unit::start() {
  oldPosition = destination = transform()->position();
  defaultHeight = transform()->position().y;
  SetDestination(destination);
}

void Unit::update() {
  tv::Vec3 p = transform()->position();
  velocity = (p - oldPosition) * 20.0f;
  oldPosition = p;
  SetDestination(destination);
}

void Unit::onDestroy() { PathRequestManager::Forget(this); }

bool Unit::following() const { return engine().routineRunning(follow_); }

void Unit::SetDestination(tv::Vec3 _destination) {
  destination = _destination;
  // A destination of exactly zero is requested as (0.1, 0.1, 0.1); the stored destination stays
  // zero.
  tv::Vec3 target = destination == tv::Vec3(0) ? tv::Vec3(0.1f) : destination;
  tv::Ref<Unit> self(this);
  PathRequestManager::RequestPath(
      transform()->position(), target,
      [self](const std::vector<tv::Vec3>& p, bool ok) {
        // The unit may be gone when the answer comes, so the reference is checked first.
        if (Unit* u = self.get()) u->OnPathFound(p, ok);
      },
      this);
}

void Unit::OnPathFound(const std::vector<tv::Vec3>& newPath, bool pathSuccessful) {
  if (!pathSuccessful) return;  // a failed search keeps the path we have
  path = newPath;
  targetIndex = 0;
  // Two followers would both move the unit, so the old one is stopped before a new one starts at
  // waypoint 0.
  if (follow_) stopRoutine(follow_);
  follow_ = {};
  if (!path.empty()) follow_ = startRoutine(FollowPath());
}

tv::Routine Unit::FollowPath() {
  if (path.empty()) co_return;
  tv::Vec3 currentWaypoint = path[0];
  for (;;) {
    tv::Vec3 p = transform()->position();
    // Reached on the ground plane: the unit walks at its own height whatever the waypoint's.
    if (tv::math::approxEqual(tv::Vec2(p.x, p.z), tv::Vec2(currentWaypoint.x, currentWaypoint.z))) {
      ++targetIndex;
      if (targetIndex >= static_cast<int>(path.size())) co_return;
      currentWaypoint = path[static_cast<size_t>(targetIndex)];
    }
    tv::Vec3 goal(currentWaypoint.x, defaultHeight, currentWaypoint.z);
    // At speed 2 this moves 1.5 units per second, without overshooting the waypoint.
    transform()->setPosition(tv::math::moveTowards(p, goal, speed * engine().time().deltaTime() * 0.75f));
    co_await tv::wait::nextFrame();
  }
}
