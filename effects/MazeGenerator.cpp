/*
 * Fills a rectangle with copies of a wall template at start, then counts physics steps and lifts
 * the constraints of the walls once. The template is deactivated before the copies are made.
 */
#include "effects/MazeGenerator.h"

#include "effects/DecorIdle.h"
#include "engine/core/Engine.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(MazeGenerator) {
  r.field("wall", &MazeGenerator::wall);
  r.field("x0", &MazeGenerator::x0);
  r.field("x1", &MazeGenerator::x1);
  r.field("y0", &MazeGenerator::y0);
  r.field("y1", &MazeGenerator::y1);
  r.field("xSpace", &MazeGenerator::xSpace);
  r.field("ySpace", &MazeGenerator::ySpace);
}

void MazeGenerator::start() {
  if (!wall) {
    engine().log().warn("MazeGenerator on " + gameObject()->name + ": no wall template");
    return;
  }
  wall->setActive(false);
  GenerateMaze();
}

// Calling this again adds a second set of walls, since earlier copies are kept and the count
// carries on.
void MazeGenerator::GenerateMaze() {
  // A step of 0 or less would never leave the grid.
  if (!wall || xSpace <= 0 || ySpace <= 0) return;
  tv::Random& rng = engine().random();
  const float h = wall->transform().position().y;
  // The upper bounds are exclusive: from 0 to 10 in steps of 4 gives 0, 4 and 8, before the
  // jitter.
  for (int x = x0; x < x1; x += xSpace)
    for (int y = y0; y < y1; y += ySpace) {
      const int j1 = rng.range(-2, 2), j2 = rng.range(-2, 2);
      tv::GameObject* w = decor::copyOf(engine(), wall.get(), transform());
      w->transform().setPosition(tv::Vec3(static_cast<float>(x + j1), h, static_cast<float>(y + j2)));
      w->transform().setEulerAngles(tv::Vec3(0, rng.value() < 0.5f ? 0.0f : 90.0f, 0));
      ++made;
    }
}

void MazeGenerator::fixedUpdate() {
  // Testing for equality makes the release happen once. The search is by tag, so it also frees
  // walls this generator did not make.
  if (++counter != kFreeAt) return;
  for (tv::GameObject* w : engine().findAllWithTag("Wall"))
    if (auto* body = w->getComponent<tv::RigidBody>()) body->constraints = tv::RigidbodyConstraints::None;
}
