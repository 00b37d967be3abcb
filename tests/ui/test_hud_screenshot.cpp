// What a player sees of the HUD: level 1 paused over its records, its end panel, the settings
// scene over the level and the quick settings at the menu's extras, saved as PNG in test-out.
#include <gtest/gtest.h>

#include "core/CubeMover.h"
#include "core/PrefKeys.h"
#include "engine/physics/Collider.h"
#include "engine/scene/SceneManager.h"
#include "support/ShotWorld.h"
#include "ui/TutorialAbility.h"
#include "ui/UI_script.h"
#include "ui/tuto_3d_item.h"
#include "ui/tutorial_image_script.h"

namespace {

// Plays short scenes with the real HUD and menu, saves a picture at each stop and checks that a
// control is bright enough at its centre to be seen. The shot member holds the last saved picture
// and light() reads from it, so a save has to come before each check. The tests skip themselves
// where no drawing context can be made. The thresholds are low: they catch a missing or covered
// control, not a change of its look.
struct Shot : tv::test::ShotWorld {
  tv::Texture shot;
  // This overload hides the base class's save, so the call has to name ShotWorld to reach the one
  // that takes a texture.
  void save(const std::string& name) { ShotWorld::save(name, shot); }
  // Brightness at the centre of a UI object, 0..3.
  float light(const std::string& path) {
    const tv::Color p = at(shot, path);
    return p.r + p.g + p.b;
  }
};

}  // namespace

TEST(HudScreenshot, PauseEndPanelAndSettings) {
  Shot s;
  if (!s.drawing()) GTEST_SKIP() << "no OpenGL 3.3 context here";
  ASSERT_TRUE(s.engine.scenes().loadBuildList());
  tv::Preferences& p = s.engine.prefs();
  // Written before the level loads, so the panels have records to show: 48.25 seconds, escaped and
  // undetected.
  PrefKeys::personalRecord(1).set(p, 48.25f);
  PrefKeys::escapedLevel(1).set(p, 1);
  PrefKeys::undetectedLevel(1).set(p, 1);
  PrefKeys::name.set(p, "ADA");
  PrefKeys::language.set(p, "EN");
  s.engine.scenes().loadScene("Level_1");
  s.frames(80);
  auto* hud = s.engine.findWithTag("UI")->getComponent<UI_script>();
  hud->PressPause();
  s.frames(2);
  s.save("hud_pause");
  EXPECT_GT(s.light("HUD/PausePanel/Resume"), 0.3f);
  // The second press resumes the level, so the end panel is not drawn over a paused one.
  hud->PressPause();

  auto* avatar = s.engine.findWithTag("Player")->getComponent<CubeMover>();
  // Faster than the stored 48.25, so the end panel shows a new best time.
  avatar->playerTimer = 44.37f;
  avatar->timesEvaded = 1;
  hud->EndLevel();
  s.frames(2);
  s.save("hud_end_panel");
  EXPECT_GT(s.light("HUD/EndPanel/Next"), 0.2f);

  s.engine.scenes().loadScene("Settings", tv::LoadMode::Additive);
  s.frames(20);
  s.save("hud_settings_over_level");
  EXPECT_GT(s.light("SettingsCanvas/Panel/Close"), 0.2f);

  s.engine.scenes().loadScene("startMenu");
  s.frames(2);
  // The splash and the title page are switched off so that they cannot cover the extras page in
  // the picture.
  s.engine.find("SplashCanvas")->setActive(false);
  s.engine.find("MainCanvas")->setActive(false);
  // The page starts hidden, where find() does not reach, so it is looked up from its canvas.
  s.engine.find("ExtrasCanvas")->transform().find("Page")->gameObject()->setActive(true);
  s.frames(10);
  s.save("menu_extras_settings");
  EXPECT_GT(s.light("ExtrasCanvas/Page/SettingsPanel/Sound"), 0.2f);
}

TEST(HudScreenshot, TheTutorialCornerOfLevelOne) {
  Shot s;
  if (!s.drawing()) GTEST_SKIP() << "no OpenGL 3.3 context here";
  ASSERT_TRUE(s.engine.scenes().loadBuildList());
  s.engine.scenes().loadScene("Level_1");
  s.frames(70);
  tv::GameObject* player = s.engine.findWithTag("Player");
  auto& body = *player->getComponent<tv::CapsuleCollider>();
  // The handlers are called directly with the avatar's collider, which spares the test from
  // walking the avatar to each object.
  s.engine.find("TutorialCorner/Marker")->getComponent<tuto_3d_item>()->onTriggerEnter(body);
  s.frames(30);
  s.save("hud_tutorial_marker");
  EXPECT_GT(s.light("HUD/MarkerPanel/Words"), 0.0f);
  tv::Collision touch;
  touch.gameObject = player;
  s.engine.find("TutorialCorner/Pickup_Rewind")->getComponent<TutorialAbility>()->onCollisionEnter(touch);
  s.engine.find("TutorialCorner/TutorialTrigger")->getComponent<tutorial_image_script>()->onTriggerEnter(body);
  s.frames(100);
  s.save("hud_tutorial_picture");
  EXPECT_GT(s.light("HUD/TutorialCanvas/Close"), 0.2f);
}
