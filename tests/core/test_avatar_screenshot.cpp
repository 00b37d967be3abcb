// What a player sees of the avatar: the first level drawn offscreen with the camera close on
// the avatar while it walks (swinging limbs, prints, the torch), at a death with the hand
// gripping and the body melting, and with the rewind tutorial's canvas zoomed in over the
// blurred, stopped level. The robots are switched off so nothing catches the avatar.
#include <gtest/gtest.h>

#include <cstdlib>

#include "core/CameraControl.h"
#include "core/Footstep_Script.h"
#include "core/Giant_Hand_Death.h"
#include "core/PrefKeys.h"
#include "core/Rewind_GlitchTutorial.h"
#include "core/Scene_activateObj.h"
#include "core/baby_tovika_animation.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageEffects.h"
#include "engine/render/RenderService.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/SceneManager.h"
#include "support/LevelWorld.h"
#include "support/Paths.h"

TEST(AvatarScreenshot, WalkDeathGripAndTutorialCanvas) {
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  tv::EngineOptions eo;
  eo.headless = false;
  eo.seed = 7;
  tv::test::LevelWorld level(eo);
  tv::Engine& engine = level.engine;
  tv::RenderService* render = engine.service<tv::RenderService>();
  if (!render || !render->drawing()) GTEST_SKIP() << "no OpenGL 3.3 context here";
  PrefKeys::language.set(engine.prefs(), "en");
  ASSERT_TRUE(engine.scenes().loadBuildList());
  engine.scenes().loadScene("CombineTest");
  level.frames(2);
  if (tv::GameObject* robot = engine.findWithTag("Enemy")) {
    tv::Transform* group = robot->transform().parent()->parent();
    group->gameObject()->setActive(false);
    if (auto* section = group->parent()->gameObject()->getComponent<Scene_activateObj>()) section->setEnabled(false);
  }
  CubeMover* avatar = level.findAvatar();
  Input_script* hub = level.findHub();
  ASSERT_TRUE(avatar && hub);
  tv::GameObject* camObj = engine.findWithTag("MainCamera");
  tv::Camera* cam = camObj->getComponent<tv::Camera>();
  camObj->getComponent<CameraControl>()->setEnabled(false);
  auto frames = [&](int n) {
    for (int i = 0; i < n; ++i) {
      engine.frame(tv::test::kDt);
      camObj->transform().setPosition(avatar->transform()->position() + tv::Vec3(-6, 6.6f, -6));
      cam->orthographicSize = 1.7f;
    }
  };
  auto shoot = [&](const char* name) {
    tv::Texture shot;
    ASSERT_TRUE(render->readPixels(shot));
    EXPECT_TRUE(shot.savePng(tv::test::outPath(name)));
  };

  // A walk across the room leaves prints behind.
  const tv::Vec3 from = avatar->transform()->position();
  hub->raycastPoint = from + tv::Vec3(-2.5f, 0, -3.5f);
  frames(45);
  EXPECT_GT(tv::math::distance(avatar->transform()->position(), from), 1.5f);
  int shown = 0;
  for (tv::SpriteRenderer* s :
       engine.findObjectOfType<Footstep_Script>()->gameObject()->getComponentsInChildren<tv::SpriteRenderer>())
    shown += s->color.a > 0.01f;
  EXPECT_GE(shown, 2) << "prints of both feet lie behind the avatar";
  auto* model = avatar->gameObject()->getComponentInChildren<baby_tovika_animation>();
  ASSERT_TRUE(model);
  EXPECT_EQ(model->Return_Animator()->getInt("walk"), 1);
  shoot("avatar_walk.png");

  // A death: the hand rises and closes while the body melts.
  avatar->KiledByTurret();
  frames(48);
  auto* hand = engine.findObjectOfType<Giant_Hand_Death_Parent>();
  ASSERT_TRUE(hand);
  EXPECT_GE(hand->positionLerp, 1) << "risen all the way";
  EXPECT_GT(hand->parent_lerpVal, 0.1f);
  EXPECT_LT(hand->parent_lerpVal, 0.9f);
  shoot("avatar_death_grip.png");

  // After the restart, into the tutorial object.
  frames(200);
  ASSERT_TRUE(avatar->alive);
  auto* tutorial = engine.findObjectOfType<Rewind_GlitchTutorial>();
  ASSERT_TRUE(tutorial);
  hub->raycastPoint = tutorial->transform()->position();
  int n = 0;
  for (; n < 600 && engine.time().timeScale() > 0; ++n) frames(1);
  ASSERT_EQ(engine.time().timeScale(), 0) << "touching the glitch object stops time";
  frames(30);
  EXPECT_TRUE(camObj->getComponent<tv::BlurEffect>()->enabled());
  EXPECT_TRUE(tutorial->rewindTutoCanvas->activeSelf());
  shoot("rewind_tutorial_canvas.png");
}
