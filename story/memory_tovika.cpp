/*
 * Sends a figure between random points while two endless routines keep re-posing its arms and
 * spine. start() gathers the points, places the figure and lists the figures of this type;
 * update() steers it and picks the next point. SetPlayerDest() sends it fast toward the player,
 * and Reset() returns the listed figures to wandering. While playerFound is set, no new wander
 * point is chosen.
 */
#include "story/memory_tovika.h"

#include "core/CubeMover.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(memory_tovika) {
  r.field("r_1", &memory_tovika::r_1);
  r.field("r_2", &memory_tovika::r_2);
  r.field("r_3", &memory_tovika::r_3);
  r.field("l_1", &memory_tovika::l_1);
  r.field("l_2", &memory_tovika::l_2);
  r.field("l_3", &memory_tovika::l_3);
  r.field("spine0", &memory_tovika::spine0);
  r.field("spine1", &memory_tovika::spine1);
  r.field("spine2", &memory_tovika::spine2);
  r.field("neck", &memory_tovika::neck);
  r.field("targets_obj", &memory_tovika::targets_obj);
  r.field("playerFound", &memory_tovika::playerFound);
}

namespace {
void pose(const tv::Ref<tv::GameObject>& joint, tv::Vec3 euler) {
  if (joint) joint->transform().setLocalEulerAngles(euler);
}
}  // namespace

void memory_tovika::start() {
  tv::Engine& e = engine();
  col = getComponent<tv::CapsuleCollider>();
  // Off from the start; Reset() switches it on as its last step.
  if (col) col->setEnabled(false);
  agent = getComponent<tv::NavMeshAgent>();
  if (agent) {
    // With both off, the agent does not overwrite the turn that update() makes with lookAt().
    agent->updatePosition = false;
    agent->updateRotation = false;
  }
  anim = gameObject()->getComponentInChildren<tv::Animator>();
  targets.clear();
  if (tv::GameObject* folder = targets_obj.get())
    for (int i = 0; i < folder->transform().childCount() && i < kPoints; ++i)
      targets.push_back(folder->transform().child(i)->position());
  if (static_cast<int>(targets.size()) < kPoints)
    e.log().warn("memory_tovika " + gameObject()->name + ": " + std::to_string(targets.size()) +
                 " wander points of ten" + (targets.empty() ? "; it stands" : ""));
  // Needs the points and the agent fetched above.
  SetPosition();
  startRoutine(RandomizeArmAngle());
  startRoutine(RandomizeSpineAngle());
  if (tv::GameObject* p = e.findWithTag("Player")) player_script = p->getComponent<CubeMover>();
  memory_tovika_scripts.clear();
  // Reset() works through this list, so calling it on one figure resets the group.
  for (memory_tovika* m : e.findObjectsOfType<memory_tovika>()) memory_tovika_scripts.push_back(m);
}

tv::Vec3 memory_tovika::randomPoint() {
  // The upper bound is exclusive, so ten points give 0 to 9. The list must not be empty; both
  // callers test that first.
  return targets[static_cast<size_t>(engine().random().range(0, static_cast<int>(targets.size())))];
}

void memory_tovika::update() {
  tv::NavMeshAgent* a = agent.get();
  if (!a) return;
  // The clip's rate follows the agent: speed 2.5 plays at 1, and the 20 set by SetPlayerDest()
  // plays at 8.
  if (anim) anim->speed = a->speed / 2.5f;
  const float left = a->remainingDistance();
  if (left > distThreshold) {
    // Turn toward the path's next corner, at the figure's own height: the walk clip carries it
    // along its forward.
    tv::Vec3 corner = a->steeringTarget();
    corner.y = transform()->position().y;
    // A corner on the figure's own spot gives no direction to face, so the old heading stays.
    if (glm::length(corner - transform()->position()) > 1e-4f) transform()->lookAt(corner);
  } else if (!playerFound && !targets.empty()) {
    a->setDestination(randomPoint());
  }
  // Asked again rather than reusing `left`, since a new destination may just have been set.
  if (anim) anim->setBool("walk", a->remainingDistance() > distThreshold);
}

tv::Vec3 memory_tovika::GetRangedAngle(float x1, float x2, float y1, float y2, float z1, float z2) {
  tv::Random& r = engine().random();
  // Drawn in separate statements because C++ leaves the order of constructor arguments open; this
  // fixes which draw goes to which axis. Equal bounds pin an axis.
  const float x = r.range(x1, x2);
  const float y = r.range(y1, y2);
  const float z = r.range(z1, z2);
  return tv::Vec3(x, y, z);
}

tv::Routine memory_tovika::RandomizeArmAngle() {
  for (;;) {
    // The l joints mirror the r joints: r_1 turns -55 to 0 about y, l_1 turns 0 to 55. Angles are
    // set outright, without blending.
    pose(r_1, GetRangedAngle(0, 0, -55, 0, -45, 45));
    pose(r_2, GetRangedAngle(0, 0, -80, 0, 0, 0));
    pose(r_3, GetRangedAngle(0, 0, 0, 0, -90, 0));
    pose(l_1, GetRangedAngle(0, 0, 0, 55, -45, 45));
    pose(l_2, GetRangedAngle(0, 0, 0, 80, 0, 0));
    pose(l_3, GetRangedAngle(0, 0, 0, 0, 0, 90));
    // Each pass draws its own wait, separately from the spine routine, so arms and spine do not
    // move in step.
    co_await tv::wait::seconds(engine().random().range(0.03f, 2.0f));
  }
}

tv::Routine memory_tovika::RandomizeSpineAngle() {
  for (;;) {
    for (const auto* j : {&spine0, &spine1, &spine2}) pose(*j, GetRangedAngle(-25, 25, -25, 25, 0, 0));
    pose(neck, GetRangedAngle(-30, 30, 0, 0, 0, 0));
    co_await tv::wait::seconds(engine().random().range(0.03f, 2.0f));
  }
}

void memory_tovika::SetPosition() {
  if (targets.empty()) return;
  // The agent is off while the transform jumps, then resumes from the new spot. Without points the
  // figure stays where it is.
  if (agent) agent->setEnabled(false);
  transform()->setPosition(randomPoint());
  if (agent) agent->setEnabled(true);
}

void memory_tovika::SetPlayerDest() {
  if (!agent || !player_script) return;
  // The player's position is read once, so the figure heads for where the player was at the call.
  agent->setDestination(player_script->transform()->position());
  agent->speed = 20;
}

tv::Routine memory_tovika::Reset() {
  // Colliders go off at once and come back only after each figure has been moved, which keeps them
  // off through the two-second wait.
  for (memory_tovika* m : tv::alive(memory_tovika_scripts))
    if (m->col) m->col->setEnabled(false);
  co_await tv::wait::seconds(2);
  // Filtered again, because figures may have gone during the wait.
  for (memory_tovika* m : tv::alive(memory_tovika_scripts)) {
    m->playerFound = false;
    if (m->agent) m->agent->speed = 2.5f;
    m->SetPosition();
    if (m->col) m->col->setEnabled(true);
  }
}
