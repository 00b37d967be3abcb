#pragma once
// A small world for rendering tests: an engine on the render fixtures, with the render service
// and, when asked, a hidden GL window drawing into it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/anim/AnimationService.h"
#include "engine/core/Engine.h"
#include "engine/render/RenderService.h"
#include "engine/render/Texture.h"
#include "engine/scene/SceneManager.h"
#include "support/Offscreen.h"
#include "support/Paths.h"

namespace rendertest {

struct World {
  std::unique_ptr<tv::Engine> engine;
  tv::RenderService* render = nullptr;
  bool drawing() const { return render && render->drawing(); }
  void frames(int n, float dt = 1.0f / 60.0f) {
    for (int i = 0; i < n; ++i) engine->frame(dt);
  }
  bool load(const std::string& scene) {
    if (!engine->scenes().loadBuildList()) return false;
    engine->scenes().loadScene(scene);
    return engine->scenes().activeScene() && engine->scenes().activeScene()->name == scene;
  }
};

inline World makeWorld(bool gl, int w = 320, int h = 240) {
  World world;
  tv::EngineOptions o;
  o.assetDir = TOVIKA_FIXTURE_DIR "/render";
  o.headless = !gl;
  world.engine = std::make_unique<tv::Engine>(o);
  world.engine->addService(std::make_unique<tv::AnimationService>());
  world.render = tv::test::addRenderService(*world.engine, w, h, gl);
  // These worlds check what each feature draws, pixel by pixel: at the full quality, whatever
  // the device would pick (test_render_quality compares the cheap one).
  if (world.render) world.render->quality = tv::RenderQuality::Full;
  return world;
}

#define REQUIRE_GL(world) \
  if (!(world).drawing()) GTEST_SKIP() << "no OpenGL 3.3 context here"

// Colour of the saved frame at a screen point (pixels from the bottom-left).
inline tv::Color at(const tv::Texture& shot, float x, float y) {
  return shot.getPixel(static_cast<int>(x), static_cast<int>(y));
}

// Pixels whose colour differs between two pictures of the same size.
inline int differingPixels(const tv::Texture& a, const tv::Texture& b) {
  int n = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (!(a.getPixel(x, y) == b.getPixel(x, y))) ++n;
  return n;
}

}  // namespace rendertest
