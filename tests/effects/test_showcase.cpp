// What a player sees of the procedural geometry: the showcase fixture (vines, a rising tube,
// trees, the treadmill, furniture, deformers, rooms with moved doors, an avatar walking past)
// drawn offscreen at a few moments, the frames saved as PNG beside the build.
#include <gtest/gtest.h>

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "effects/FixtureScene.h"
#include "effects/FloorVines.h"
#include "effects/Melt_script.h"
#include "effects/Mesh_Messup.h"
#include "effects/Proc_tube.h"
#include "effects/procedural_mesh_fun.h"
#include "engine/anim/AnimationService.h"
#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderService.h"
#include "engine/render/Texture.h"
#include "engine/render/TubeRenderer.h"
#include "engine/render/gl/GlBackend.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "support/Offscreen.h"

namespace {
struct Showcase : fxtest::FixtureScene {
  explicit Showcase(bool gl) : FixtureScene("ProcGeoShowcase", 21, gl, false) {}
  // The dream's part: start the floor vines, and the bound operations a scene's events would call.
  void startVines() {
    for (FloorVines* v : engine->findObjectsOfType<FloorVines>()) v->StartGrowing();
  }
};
}  // namespace

TEST(Showcase, EveryPieceLoadsAndGrowsWithoutNaN) {
  Showcase s(false);
  for (auto& line : s.engine->log().lines()) EXPECT_EQ(line.find("scene showcase"), std::string::npos) << line;
  s.frames(1);
  s.startVines();
  s.frames(600);
  for (auto& line : s.engine->log().lines()) {
    EXPECT_EQ(line.find("stays idle"), std::string::npos) << line;
    EXPECT_EQ(line.find("nothing"), std::string::npos) << line;
  }
  for (tv::TubeRenderer* tr : s.engine->findObjectsOfType<tv::TubeRenderer>())
    for (auto& v : tr->vertices)
      ASSERT_TRUE(std::isfinite(v.point.x + v.point.y + v.point.z + v.radius)) << tr->gameObject()->name;
  EXPECT_GT(s.engine->findObjectsOfType<Proc_tube>().size(), 1u) << "the tube forked";
  EXPECT_EQ(s.engine->findObjectsOfType<Mesh_Messup>().size(), 10u);
  EXPECT_EQ(s.engine->findAllWithTag("Wall").size(), 2u);
}

TEST(Showcase, Screenshots) {
  Showcase s(true);
  if (!s.render->drawing()) GTEST_SKIP() << "no OpenGL 3.3 context here";
  // Software drawing is slow: the camera draws only the frames that are saved.
  tv::Camera* camera = tv::Camera::main(*s.engine);
  ASSERT_TRUE(camera);
  auto shoot = [&](const std::string& name) {
    EXPECT_TRUE(tv::test::shootFrame(*s.engine, *s.render, *camera, std::string(TOVIKA_BIN_DIR) + "/" + name));
  };
  camera->setEnabled(false);
  s.frames(1);
  s.startVines();
  s.frames(88);
  shoot("showcase_1_5s.png");  // vines and trees starting, the furniture torn apart
  s.frames(390);
  s.find("HandleBox")->getComponent<procedural_mesh_fun>()->RandomizePos();
  auto* melt = s.find("MeltBlob")->getComponent<Melt_script>();
  for (int i = 0; i < 119; ++i) {
    melt->Melt();
    s.frames(1);
  }
  shoot("showcase_10s.png");  // the avatar past the table, trees branching, the blob sunk
  s.frames(299);
  shoot("showcase_15s.png");
  // The avatar stands where its walk has it, drawn over the floor.
  camera->setEnabled(true);
  s.frames(1);
  tv::Texture shot;
  ASSERT_TRUE(s.render->readPixels(shot));
  tv::Vec3 a = camera->worldToScreenPoint(s.find("Avatar")->transform().position());
  tv::Vec3 floor = camera->worldToScreenPoint(s.find("Avatar")->transform().position() + tv::Vec3(0, -1, -3));
  tv::Color c = shot.getPixel(static_cast<int>(a.x), static_cast<int>(a.y));
  tv::Color f = shot.getPixel(static_cast<int>(floor.x), static_cast<int>(floor.y));
  EXPECT_GT(std::abs(c.r - f.r) + std::abs(c.g - f.g) + std::abs(c.b - f.b), 0.2f);

  // Close to the long wall: both holes sit where their doors were moved, not where the model
  // has them (13 and -13 along the wall).
  camera->transform()->setPosition(tv::Vec3(-4, 9, 3));
  camera->transform()->setEulerAngles(tv::Vec3(28, 0, 0));
  shoot("showcase_walls.png");
  tv::Texture walls;
  camera->setEnabled(true);
  s.frames(1);
  ASSERT_TRUE(s.render->readPixels(walls));
  tv::GameObject* room = s.find("levelWall3 (moved doors)");
  auto seen = [&](tv::Vec3 local) {
    tv::Vec3 p = camera->worldToScreenPoint(room->transform().transformPoint(local));
    return walls.getPixel(static_cast<int>(p.x), static_cast<int>(p.y));
  };
  auto wallLike = [&](tv::Color c) { return std::abs(c.r - 0.6f) < 0.25f && c.r > c.b; };
  // Solid wall at the model's hole for door 1, an opening half a metre up in the moved one
  // (through it: the floor and the trees behind, or the door's leaf).
  EXPECT_TRUE(wallLike(seen(tv::Vec3(13, 1.2f, -0.3f))));
  tv::Color hole = seen(tv::Vec3(7.6f, 0.5f, -0.3f));
  EXPECT_FALSE(wallLike(hole) && std::abs(hole.r - seen(tv::Vec3(13, 0.5f, -0.3f)).r) < 0.02f);
}
