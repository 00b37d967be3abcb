// What a player sees of the HUD: level 1 paused over its records, its end panel, the settings
// scene over the level and the quick settings at the menu's extras, saved as PNG in test-out.
#include <gtest/gtest.h>

#include <cstdlib>

#include "core/CubeMover.h"
#include "core/PrefKeys.h"
#include "engine/app/Launcher.h"
#include "engine/core/Engine.h"
#include "engine/render/RenderService.h"
#include "engine/render/Texture.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/RectTransform.h"
#include "support/Paths.h"
#include "ui/UI_script.h"

namespace {

struct Shot {
  tv::Engine engine{[] {
    tv::EngineOptions eo;
    eo.headless = false;
    eo.seed = 3;
    return eo;
  }()};
  tv::RenderService* render = nullptr;
  tv::Texture shot;

  Shot() {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    tv::app::LaunchOptions o;
    tv::app::installServices(engine, o);
    render = engine.service<tv::RenderService>();
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.frame(1.0f / 60.0f);
  }
  void save(const std::string& name) {
    EXPECT_TRUE(render->readPixels(shot));
    EXPECT_TRUE(shot.savePng(tv::test::outPath(name + ".png")));
  }
  // Brightness at the centre of a UI object, 0..3.
  float light(const std::string& path) {
    tv::GameObject* go = engine.find(path);
    EXPECT_TRUE(go) << path;
    if (!go) return 0;
    const tv::Vec2 c = go->getComponent<tv::RectTransform>()->screenRect().center();
    const tv::Color p = shot.getPixel(static_cast<int>(c.x), static_cast<int>(c.y));
    return p.r + p.g + p.b;
  }
};

}  // namespace

TEST(HudScreenshot, PauseEndPanelAndSettings) {
  Shot s;
  if (!s.render || !s.render->drawing()) GTEST_SKIP() << "no OpenGL 3.3 context here";
  ASSERT_TRUE(s.engine.scenes().loadBuildList());
  tv::Preferences& p = s.engine.prefs();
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
  hud->PressPause();

  auto* avatar = s.engine.findWithTag("Player")->getComponent<CubeMover>();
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
  s.engine.find("SplashCanvas")->setActive(false);
  s.engine.find("MainCanvas")->setActive(false);
  s.engine.find("ExtrasCanvas")->transform().find("Page")->gameObject()->setActive(true);
  s.frames(10);
  s.save("menu_extras_settings");
  EXPECT_GT(s.light("ExtrasCanvas/Page/SettingsPanel/Sound"), 0.2f);
}
