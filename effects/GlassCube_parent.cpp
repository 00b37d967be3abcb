/*
 * Scatters copies of a template pillar at random places and sizes, in a routine that spreads the
 * work over frames. awake finds the camera and start reads the scene name; build then takes the
 * pillar count from the camera's x and the region from the scene name. built() turns true only
 * after the last pillar, and stays false when there is no template.
 */
#include "effects/GlassCube_parent.h"

#include <cmath>

#include "effects/DecorIdle.h"
#include "engine/core/Engine.h"
#include "engine/render/RenderCodecs.h"
#include "engine/scene/Registry.h"
#include "engine/scene/SceneManager.h"

TOVIKA_COMPONENT(GlassCube_parent) {
  r.field("orig_cube", &GlassCube_parent::orig_cube);
  r.field("floaty_glass_mat", &GlassCube_parent::floaty_glass_mat);
  r.method("Enable_Disable_Blocks", &GlassCube_parent::Enable_Disable_Blocks);
}

// A camera at x 0 gives 4000 pillars and one at 1900 gives 200; beyond 2000 the count is negative
// and build makes none.
int GlassCube_parent::PillarCount(float cameraX) {
  return static_cast<int>(std::nearbyint((2000.0 - static_cast<double>(cameraX)) * 2.0));
}

void GlassCube_parent::awake() { camTrans = engine().findWithTag("MainCamera"); }

void GlassCube_parent::start() {
  if (floaty_glass_mat) {
    floaty_glass_mat->color = tv::Color(1, 1, 1, 0.5f);
    floaty_glass_mat->setColor("_EmissionColor", default_material_color);
  }
  tv::Scene* scene = engine().scenes().activeScene();
  memoryLevel = scene && scene->name.find("memory") != std::string::npos;
  startRoutine(build());
}

void GlassCube_parent::Enable_Disable_Blocks(bool) {}

tv::Routine GlassCube_parent::Activate_on_Distance() { co_await tv::wait::endOfFrame(); }

tv::Routine GlassCube_parent::build() {
  co_await tv::wait::endOfFrame();
  if (!orig_cube) {
    engine().log().warn("GlassCube_parent on " + gameObject()->name + ": no pillar template, no pillars");
    co_return;
  }
  const int n = PillarCount(camTrans ? camTrans->transform().position().x : 0.0f);
  tv::Random& rng = engine().random();
  const float ownX = transform()->position().x;
  cubes_array.clear();
  // A negative count cast straight to size_t would ask for an enormous reservation.
  cubes_array.reserve(static_cast<size_t>(std::max(n, 0)));
  for (int i = 0; i < n; ++i) {
    tv::GameObject* c = decor::copyOf(engine(), orig_cube.get(), transform());
    const tv::Vec3 p = memoryLevel
                           ? rng.range(tv::Vec3(ownX - 400, -300.0f, -300.0f), tv::Vec3(1000.0f, -260.0f, 300.0f))
                           : rng.range(tv::Vec3(ownX - 100, -300.0f, -100.0f), tv::Vec3(2000.0f, -260.0f, 100.0f));
    c->transform().setPosition(p);
    c->transform().setLocalScale(rng.rangeXZ(1.0f, 10.0f, 500, 1.0f, 10.0f));
    c->isStatic = true;
    cubes_array.emplace_back(c);
    // The first pillar, at i = 0, also ends a frame; after it come full batches of 1000.
    if (i % kBatch == 0) co_await tv::wait::endOfFrame();
  }
  orig_cube->isStatic = true;
  co_await tv::wait::endOfFrame();
  done = true;
}
