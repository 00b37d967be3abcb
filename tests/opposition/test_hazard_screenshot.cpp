// What a player sees of the hazard sections: the campaign opened at checkpoint 3, the avatar
// carried by hand to each hazard, frames drawn offscreen and saved as PNG in the tests' output
// folder: the turrets' beams, a hack in progress, the wires in their surge beside the spinning
// centrifuge, the mirror beam before and after the puzzle is solved.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "core/CubeMover.h"
#include "core/Input_script.h"
#include "core/LevelEnd_continuous.h"
#include "core/PrefKeys.h"
#include "engine/core/Engine.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/RenderService.h"
#include "engine/render/Texture.h"
#include "engine/scene/SceneManager.h"
#include "opposition/Centrifuge_script.h"
#include "opposition/LaserOrig.h"
#include "opposition/Laser_out.h"
#include "opposition/Reflector.h"
#include "opposition/Reflector_Tripod.h"
#include "opposition/WIres_parent.h"
#include "opposition/turret_collision.h"
#include "support/LevelWorld.h"
#include "support/Paths.h"

namespace {

struct HazardLevel {
  tv::test::LevelWorld level;
  tv::RenderService* render = nullptr;
  tv::GameObject* player = nullptr;
  CubeMover* avatar = nullptr;
  tv::Camera* camera = nullptr;
  Input_script* hub = nullptr;

  static tv::EngineOptions drawing() {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    tv::EngineOptions eo;
    eo.headless = false;
    eo.seed = 11;
    return eo;
  }
  HazardLevel() : level(drawing()) {}

  tv::Engine& e() { return level.engine; }
  bool open(int checkpoint) {
    render = e().service<tv::RenderService>();
    if (!render || !render->drawing()) return false;
    if (!e().scenes().loadBuildList()) return false;
    PrefKeys::combinedLoadPoint.set(e().prefs(), checkpoint);
    PrefKeys::orthoSize.set(e().prefs(), 9);
    e().scenes().loadScene("CombineTest");
    frames(30);
    // The sections' scenes and templates load whole: every type, field, reference and override.
    for (const char* bad : {"unknown", "no template", "override names", "has no field", "wrong kind", "not valid JSON",
                            "no object at reference", "of the referenced type"})
      EXPECT_FALSE(e().log().contains(bad)) << bad;
    player = e().findWithTag("Player");
    avatar = player ? player->getComponent<CubeMover>() : nullptr;
    if (tv::GameObject* c = e().findWithTag("MainCamera")) {
      camera = c->getComponent<tv::Camera>();
      hub = c->getComponent<Input_script>();
    }
    drawn(false);
    return avatar && camera && hub;
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) e().frame(1.0f / 60.0f);
  }
  // Frames between the pictures are not drawn: llvmpipe would spend most of the test on them.
  void drawn(bool on) { camera->setEnabled(on); }
  // Puts the avatar down at a point and keeps it there.
  void place(tv::Vec3 p) {
    if (auto* a = player->getComponent<tv::NavMeshAgent>()) a->warp(p);
    player->transform().setPosition(p);
    hub->raycastPoint = p;
    // A body moved by hand must not keep the speed of the jump.
    if (auto* b = player->getComponent<tv::RigidBody>()) b->setVelocity(tv::Vec3(0));
  }
  void shot(const std::string& name) {
    drawn(true);
    frames(2);
    drawn(false);
    tv::Texture t;
    ASSERT_TRUE(render->readPixels(t));
    EXPECT_TRUE(t.savePng(tv::test::outPath(name)));
  }
  template <class T>
  T* find(const std::string& objectName) {
    for (T* c : e().findObjectsOfType<T>())
      if (c->gameObject()->name == objectName) return c;
    return nullptr;
  }
};

}  // namespace

TEST(HazardScreenshot, TurretsWiresAndCentrifuge) {
  HazardLevel w;
  if (!w.open(3)) GTEST_SKIP() << "no OpenGL 3.3 context or no level here";
  turret_collision* sweeping = w.find<turret_collision>("Turret");
  turret_collision* fixed = w.find<turret_collision>("Turret_static");
  ASSERT_TRUE(sweeping && fixed);
  EXPECT_TRUE(fixed->static_noRotation);
  // Beside the sweeping turret, out of its sweep and within hack range.
  w.place(tv::Vec3(86.8f, 0.3f, 8.0f));
  w.frames(90);
  EXPECT_TRUE(w.avatar->alive);
  EXPECT_GT(sweeping->hackPercentage, 30);
  w.shot("hazards_turret_hacking.png");
  w.frames(120);
  EXPECT_TRUE(sweeping->hacked);
  w.shot("hazards_turret_hacked.png");

  WIres_parent* wires = w.e().findObjectOfType<WIres_parent>();
  Centrifuge_script* spinner = w.e().findObjectOfType<Centrifuge_script>();
  ASSERT_TRUE(wires && spinner);
  // Standing in the first wire just before the surge.
  w.place(tv::Vec3(101.5f, 0.3f, 5.0f));
  wires->wireTime = 2.2f;
  for (int i = 0; i < 300 && wires->powerLevel <= WIres_parent::dangerousPowerLevel; ++i) w.frames(1);
  w.frames(40);
  EXPECT_TRUE(w.avatar->alive) << "a live wire holds, it does not kill";
  w.shot("hazards_wires_surge.png");
  EXPECT_GT(spinner->spinSpeed, 10) << "spun up with the power";
  EXPECT_GT(spinner->children[0]->transform().localEulerAngles().x, 1) << "arms lifted";

  // Beside the static turret's beam, then walking into it.
  w.place(tv::Vec3(95, 0.3f, 4));
  w.frames(30);
  w.hub->raycastPoint = tv::Vec3(91, 0, 4);
  for (int i = 0; i < 180 && w.avatar->alive; ++i) w.frames(1);
  EXPECT_FALSE(w.avatar->alive);
  EXPECT_TRUE(fixed->playerKiled);
  w.frames(20);
  w.shot("hazards_turret_kill.png");
  EXPECT_NEAR(w.player->transform().position().x, 93, 1.5f) << "it dies where the beam met it";
}

TEST(HazardScreenshot, MirrorPuzzle) {
  HazardLevel w;
  if (!w.open(4)) GTEST_SKIP() << "no OpenGL 3.3 context or no level here";
  LaserOrig* source = w.e().findObjectOfType<LaserOrig>();
  Laser_out* target = w.e().findObjectOfType<Laser_out>();
  Reflector_Tripod* a = w.find<Reflector_Tripod>("MirrorStandA");
  Reflector_Tripod* b = w.find<Reflector_Tripod>("MirrorStandB");
  ASSERT_TRUE(source && target && a && b);
  w.place(tv::Vec3(119, 0.3f, 4));
  w.frames(30);
  // The first mirror stands turned already: the beam fences the hall; the second one's turn
  // sends it on to the target.
  w.shot("hazards_mirrors_start.png");
  EXPECT_FALSE(target->laserReached);
  b->RotateChild();
  w.frames(100);
  w.shot("hazards_mirrors_turning.png");
  w.frames(290);
  EXPECT_TRUE(target->laserReached);
  ASSERT_TRUE(target->level_end);
  EXPECT_TRUE(target->level_end->unlocked);
  w.shot("hazards_mirrors_solved.png");
}
