#include "effects/Proc_tube.h"

#include "effects/TubeList.h"
#include "engine/core/Engine.h"
#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(Proc_tube) {}

namespace {
constexpr int kSlots = 100;
}

void Proc_tube::start() {
  tr = tube::requireTube(*this, "Proc_tube");
  if (!tr) return;
  position = transform()->position();
  startingRadius = position.y / -30.0f + 20.0f;  // thinner the higher it starts
  tv::Random& rng = engine().random();
  x = rng.range(0.0f, 100.0f);
  y = rng.range(0.0f, 100.0f);
  z = rng.range(0.0f, 100.0f);
  radius = startingRadius;
  tr->vertices.assign(kSlots, tv::TubeVertex(position, startingRadius, tube::kRed));
  // The list keeps the world position, so the object itself moves to its parent's origin.
  transform()->setLocalPosition(tv::Vec3(0));
  startRoutine(Grow_Incrementally());
}

void Proc_tube::growStep() {
  position += tube::noiseWalk(x, y, z, randSize, heighRand, randSize);
  x += perlinIncrement;
  y += perlinIncrement;
  z += perlinIncrement;
  radius = startingRadius - 0.2f * static_cast<float>(count);
  tube::fillFrom(tr->vertices, count + 1, tv::TubeVertex(position, radius, tube::kRed));
  ++count;
}

tv::Routine Proc_tube::Grow_Incrementally() {
  growStep();
  for (;;) {
    co_await tv::wait::seconds(0.03f);
    if (count >= kSlots || radius <= 1) break;
    growStep();
    if (count > 50 && engine().random().value() < 0.15f) {
      // The copy runs its own set-up from the tip: a fresh, thinner tube.
      tv::Transform* parent = transform()->parent();
      if (tv::GameObject* copy = engine().clone(gameObject(), parent)) {
        copy->transform().setPosition(position);
        copy->transform().setRotation(tv::Quat(1, 0, 0, 0));
      }
    }
  }
}
