// What a player sees: a fixture scene drawn offscreen, saved as PNG, checked where each thing
// must appear.
#include <sched.h>

#include "RenderFixture.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/gl/GlBackend.h"

using rendertest::at;

namespace {

tv::Vec3 screenOf(tv::Engine& e, const char* name, tv::Vec3 offset = tv::Vec3(0)) {
  tv::Camera* cam = tv::Camera::main(e);
  return cam->worldToScreenPoint(e.find(name)->transform().position() + offset);
}

TEST(RenderOffscreen, LitCubeLineAndSpriteAppearWhereTheyStand) {
  auto w = rendertest::makeWorld(true, 320, 240);
  REQUIRE_GL(w);
  ASSERT_TRUE(w.load("lit_frame"));
  w.frames(3);
  tv::Texture shot;
  ASSERT_TRUE(w.render->readPixels(shot));
  ASSERT_EQ(shot.width(), 320);
  ASSERT_EQ(shot.height(), 240);
  EXPECT_TRUE(shot.savePng(tv::test::outPath("render_lit_frame.png")));

  tv::Vec3 cube = screenOf(*w.engine, "Cube");
  tv::Vec3 line = screenOf(*w.engine, "Line", tv::Vec3(1, 0, 0));
  tv::Vec3 badge = screenOf(*w.engine, "Badge");
  tv::Color c = at(shot, cube.x, cube.y), l = at(shot, line.x, line.y), b = at(shot, badge.x, badge.y);
  // The cube: red and lit well above its ambient share.
  EXPECT_GT(c.r, 0.45f);
  EXPECT_GT(c.r, 3 * c.g);
  // The line: its green, full strength across its width.
  EXPECT_GT(l.g, 0.8f);
  EXPECT_LT(l.r, 0.3f);
  // The sprite: its blue middle; its white rim a little off the centre.
  EXPECT_GT(b.b, 0.9f);
  EXPECT_LT(b.r, 0.3f);
  // The background elsewhere: the camera's solid colour.
  tv::Color bg = at(shot, 160, 228);
  EXPECT_NEAR(bg.r, 0.08f, 0.02f);
  EXPECT_NEAR(bg.b, 0.12f, 0.02f);

  // Switching the light off leaves the cube to the ambient alone: much darker.
  w.engine->find("Sun")->getComponent<tv::Light>()->setEnabled(false);
  w.frames(1);
  tv::Texture dark;
  ASSERT_TRUE(w.render->readPixels(dark));
  EXPECT_LT(at(dark, cube.x, cube.y).r, c.r * 0.6f);
  EXPECT_GT(w.render->stats().drawCalls, 0);

  // A lit material with a texture draws it (one without is drawn by a variant that reads none).
  w.engine->find("Sun")->getComponent<tv::Light>()->setEnabled(true);
  auto green = std::make_shared<tv::Texture>(2, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x) green->setPixel(x, y, tv::Color(0, 1, 0, 1));
  green->apply();
  auto textured = std::make_shared<tv::Material>("Standard");
  textured->mainTexture = green;
  w.engine->find("Cube")->getComponent<tv::MeshRenderer>()->setSharedMaterial(textured);
  w.frames(1);
  tv::Texture lit;
  ASSERT_TRUE(w.render->readPixels(lit));
  const tv::Color g = at(lit, cube.x, cube.y);
  EXPECT_GT(g.g, 0.45f);
  EXPECT_GT(g.g, 3 * g.r);
}

TEST(RenderOffscreen, TheChamberLoadsCleanAndDraws) {
  auto w = rendertest::makeWorld(true, 640, 360);
  REQUIRE_GL(w);
  ASSERT_TRUE(w.load("chamber"));
  w.frames(30);
  // Every component and field of the scene was understood.
  for (auto& line : w.engine->log().lines()) EXPECT_EQ(line.find("scene chamber"), std::string::npos) << line;
  tv::Texture shot;
  ASSERT_TRUE(w.render->readPixels(shot));
  shot.savePng(tv::test::outPath("render_chamber.png"));
  // The avatar stands lit and orange; its shadow falls to the left of it, on the floor.
  tv::Vec3 a = screenOf(*w.engine, "Avatar");
  tv::Color body = tv::Color::black();
  for (int dy = -3; dy <= 3; ++dy)
    for (int dx = -3; dx <= 3; ++dx)
      if (tv::Color c = at(shot, a.x + dx, a.y + dy); c.r > body.r) body = c;
  EXPECT_GT(body.r, 0.6f);
  EXPECT_GT(body.r, 2 * body.b);
  tv::Vec3 lit = tv::Camera::main(*w.engine)->worldToScreenPoint({1.5f, 0, -1.5f});
  tv::Vec3 shade = screenOf(*w.engine, "Pillar", tv::Vec3(-1.0f, -1, 0.9f));
  EXPECT_LT(at(shot, shade.x, shade.y).r, at(shot, lit.x, lit.y).r * 0.8f);
  // A wire-frame camera draws the edges only: the floor's middle shows the background.
  tv::Camera::main(*w.engine)->wireframe = true;
  w.frames(1);
  tv::Texture wire;
  ASSERT_TRUE(w.render->readPixels(wire));
  EXPECT_LT(at(wire, lit.x, lit.y).r, 0.3f);
}

TEST(RenderOffscreen, BrokenAssetsLogAndTheFrameStillDraws) {
  auto w = rendertest::makeWorld(true, 160, 120);
  REQUIRE_GL(w);
  ASSERT_TRUE(w.load("broken_assets"));
  w.frames(2);
  tv::Log& log = w.engine->log();
  EXPECT_TRUE(log.contains("materials/nowhere"));
  EXPECT_TRUE(log.contains("Custom/DoesNotExist"));
  EXPECT_TRUE(log.contains("textures/broken"));
  EXPECT_TRUE(log.contains("meshes/missing"));
  tv::Texture shot;
  ASSERT_TRUE(w.render->readPixels(shot));
  // The cube with a missing material draws in the default grey; the sphere with a missing
  // shader in the error colour.
  tv::Vec3 grey = screenOf(*w.engine, "NoMaterial"), pink = screenOf(*w.engine, "NoShader");
  tv::Color g = at(shot, grey.x, grey.y), p = at(shot, pink.x, pink.y);
  EXPECT_GT(g.r, 0.2f);
  EXPECT_NEAR(g.r, g.g, 0.08f);
  EXPECT_GT(p.r, 0.9f);
  EXPECT_GT(p.b, 0.9f);
  EXPECT_LT(p.g, 0.1f);
}

// The software rasterizer's threads follow the cores this process may run on (taskset, a
// container's limit), not every core of the machine.
TEST(RenderOffscreen, RasterizerThreadsAreTheCoresThisProcessMayUse) {
  cpu_set_t saved;
  CPU_ZERO(&saved);
  ASSERT_EQ(sched_getaffinity(0, sizeof(saved), &saved), 0);
  std::vector<int> cpus;
  for (int c = 0; c < CPU_SETSIZE && cpus.size() < 2; ++c)
    if (CPU_ISSET(c, &saved)) cpus.push_back(c);
  for (size_t n = 1; n <= cpus.size(); ++n) {
    cpu_set_t some;
    CPU_ZERO(&some);
    for (size_t i = 0; i < n; ++i) CPU_SET(cpus[i], &some);
    ASSERT_EQ(sched_setaffinity(0, sizeof(some), &some), 0);
    EXPECT_EQ(tv::gl::rasterizerThreads(), n);
  }
  ASSERT_EQ(sched_setaffinity(0, sizeof(saved), &saved), 0);
  EXPECT_EQ(tv::gl::rasterizerThreads(), std::min<unsigned>(CPU_COUNT(&saved), 32));
}

}  // namespace
