#include "effects/FloorVines.h"

#include "effects/TubeList.h"
#include "engine/core/Engine.h"
#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(FloorVines) {}

// Set up on waking, not at start: the dream shows the vine and starts it in one frame, and the
// first step must find the list ready.
void FloorVines::awake() {
  tr = tube::requireTube(*this, "FloorVines");
  if (tr) tr->vertices.assign(static_cast<size_t>(vertexCount), tv::TubeVertex(tv::Vec3(0), 0, tube::kRed));
}

void FloorVines::StartGrowing() {
  if (!tr) return;
  startRoutine(Grow_Incrementally());
}

tv::Routine FloorVines::Grow_Incrementally() {
  co_await tv::wait::endOfFrame();
  tv::Random& rng = engine().random();
  // Both scales hold for the whole growth, so each vine drifts its own way.
  const float randSizeX = rng.range(-randSize, randSize);
  const float randSizeZ = rng.range(-randSize, randSize);
  float x = rng.range(-100.0f, 100.0f), y = 0, z = rng.range(-100.0f, 100.0f);
  tv::Vec3 tip(0);
  for (int i = 0; i < vertexCount; ++i) {
    float radius = tube::stepRadius(startRadius, endRadius, i, vertexCount);
    tube::fillFrom(tr->vertices, i, tv::TubeVertex(tip, radius, tube::kRed));
    x += perlinIncrement;
    y += perlinIncrement;
    z += perlinIncrement;
    tip += tube::noiseWalk(x, y, z, randSizeX, 0, randSizeZ);
    co_await tv::wait::seconds(stepInterval);
  }
}
