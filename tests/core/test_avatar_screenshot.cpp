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
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderService.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/SceneManager.h"
#include "support/LevelWorld.h"
#include "support/Paths.h"

namespace {
// The first level drawn offscreen, its robots off, the camera held close over the avatar.
struct CloseLevel {
  tv::test::LevelWorld level;
  tv::Engine& engine;
  tv::RenderService* render = nullptr;
  CubeMover* avatar = nullptr;
  Input_script* hub = nullptr;
  tv::GameObject* camObj = nullptr;
  tv::Camera* cam = nullptr;

  static tv::EngineOptions options() {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    tv::EngineOptions eo;
    eo.headless = false;
    eo.seed = 7;
    return eo;
  }
  CloseLevel() : level(options()), engine(level.engine) { render = engine.service<tv::RenderService>(); }
  bool drawing() const { return render && render->drawing(); }
  void open() {
    PrefKeys::language.set(engine.prefs(), "en");
    PrefKeys::playStartIfZero.set(engine.prefs(), 1);  // the prologue seen: time runs whole
    ASSERT_TRUE(engine.scenes().loadBuildList());
    engine.scenes().loadScene("CombineTest");
    level.frames(2);
    if (tv::GameObject* robot = engine.findWithTag("Enemy")) {
      tv::Transform* group = robot->transform().parent()->parent();
      group->gameObject()->setActive(false);
      if (auto* section = group->parent()->gameObject()->getComponent<Scene_activateObj>()) section->setEnabled(false);
    }
    avatar = level.findAvatar();
    hub = level.findHub();
    ASSERT_TRUE(avatar && hub);
    camObj = engine.findWithTag("MainCamera");
    cam = camObj->getComponent<tv::Camera>();
    camObj->getComponent<CameraControl>()->setEnabled(false);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      engine.frame(tv::test::kDt);
      camObj->transform().setPosition(avatar->transform()->position() + tv::Vec3(-6, 6.6f, -6));
      cam->orthographicSize = 1.7f;
    }
  }
  void shoot(const char* name) {
    tv::Texture shot;
    ASSERT_TRUE(render->readPixels(shot));
    EXPECT_TRUE(shot.savePng(tv::test::outPath(name)));
  }
};
}  // namespace

TEST(AvatarScreenshot, WalkThenDeathMidGrip) {
  CloseLevel c;
  if (!c.drawing()) GTEST_SKIP() << "no OpenGL 3.3 context here";
  c.open();
  tv::Engine& engine = c.engine;
  CubeMover* avatar = c.avatar;
  Input_script* hub = c.hub;
  auto frames = [&](int n) { c.frames(n); };
  auto shoot = [&](const char* name) { c.shoot(name); };
  EXPECT_EQ(avatar->smr.get(),
            static_cast<tv::Renderer*>(engine.findObjectOfType<Giant_Hand_Death_Parent>()->smr.get()))
      << "the avatar's materials and the melt work on the one body renderer";
  for (const char* bad : {"has no field", "unknown component", "no parameter", "not found", "no usable clip"})
    EXPECT_EQ(engine.log().count(bad), 0) << bad;

  // A walk across the room leaves prints behind.
  const tv::Vec3 from = avatar->transform()->position();
  hub->raycastPoint = from + tv::Vec3(3.2f, 0, -3.2f);  // across the view
  frames(36);
  EXPECT_GT(tv::math::distance(avatar->transform()->position(), from), 1.0f);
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
}

TEST(AvatarScreenshot, TutorialObjectAndCanvas) {
  CloseLevel c;
  if (!c.drawing()) GTEST_SKIP() << "no OpenGL 3.3 context here";
  c.open();
  tv::Engine& engine = c.engine;
  CubeMover* avatar = c.avatar;
  Input_script* hub = c.hub;
  tv::GameObject* camObj = c.camObj;
  auto frames = [&](int n) { c.frames(n); };
  auto shoot = [&](const char* name) { c.shoot(name); };
  auto& level = c.level;
  auto* tutorial = engine.findObjectOfType<Rewind_GlitchTutorial>();
  ASSERT_TRUE(tutorial);
  // Close by while it wakes (a touch before it is ready would be lost), then into it.
  const tv::Vec3 at = tutorial->transform()->position();
  hub->raycastPoint = at + tv::math::normalizeSafe(avatar->transform()->position() - at) * 2.2f;
  for (int i = 0; i < 240 && !tutorial->ready; ++i) frames(1);
  ASSERT_TRUE(tutorial->ready);
  hub->raycastPoint = tutorial->transform()->position();
  for (int i = 0;
       i < 300 && tv::math::distance(avatar->transform()->position(), tutorial->transform()->position()) > 1.6f; ++i)
    frames(1);
  shoot("rewind_tutorial_object.png");
  int n = 0;
  for (; n < 600 && engine.time().timeScale() > 0; ++n) frames(1);
  ASSERT_EQ(engine.time().timeScale(), 0) << "touching the glitch object stops time";
  frames(30);
  EXPECT_TRUE(camObj->getComponent<tv::BlurEffect>()->enabled());
  EXPECT_TRUE(tutorial->rewindTutoCanvas->activeSelf());
  shoot("rewind_tutorial_canvas.png");

  // The close button lets time run again and dims the object.
  level.click("RewindTutoCanvas/Panel/CloseButton");
  EXPECT_FLOAT_EQ(engine.time().timeScale(), 1);
  EXPECT_TRUE(tutorial->tutorialGraphicWatched);
  EXPECT_FALSE(tutorial->ready);
}
