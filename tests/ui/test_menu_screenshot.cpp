// What a player sees of the start menu: the title page, the campaign loader at the start station
// and the level panel, drawn offscreen and saved as PNG in the build folder's test-out.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "core/PrefKeys.h"
#include "engine/app/Launcher.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/render/RenderService.h"
#include "engine/render/Texture.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "support/ShotWorld.h"
#include "ui/StartMenu_Cam.h"
#include "ui/StartMenu_ExitScreen.h"
#include "ui/startMenu_script.h"

using Shot = tv::test::ShotWorld;

TEST(MenuScreenshot, TitleStartStationAndLevelPanel) {
  Shot s;
  if (!s.drawing()) GTEST_SKIP() << "no OpenGL 3.3 context here";
  ASSERT_TRUE(s.engine.scenes().loadBuildList());
  PrefKeys::Game_Completed.set(s.engine.prefs(), 1);
  // As on a return to the menu: the splash only fades out, in half a second.
  tv::GameObject* seen = s.engine.createObject("LoadedCheck");
  seen->tag = "LoadedCheck";
  s.engine.dontDestroyOnLoad(seen);
  s.engine.scenes().loadScene("startMenu");
  s.frames(2);
  tv::Texture shot;
  s.save("menu_splash", shot);
  s.frames(36);
  EXPECT_EQ(s.engine.find("SplashCanvas/Splash"), nullptr);
  s.save("menu_title", shot);
  // The campaign button: bright amber on the dark page.
  const tv::Color play = s.at(shot, "MainCanvas/Page/Campaign");
  EXPECT_GT(play.r + play.g + play.b, 0.2f);

  auto* menu = s.engine.find("Menu")->getComponent<startMenu_script>();
  menu->PressLoaderButton();
  s.frames(90);  // close enough to the station to read
  s.save("menu_start_station", shot);
  const tv::Color handle = s.at(shot, "LoaderCanvas/LoaderPage/Slider/Handle Slide Area/Handle");
  EXPECT_GT(handle.r, 0.6f);

  menu->BackToStart();
  menu->PressPlayButton();
  s.frames(2);
  s.engine.find("StorySelectorCanvas/LevelScroll/Viewport/Content/1")->getComponent<tv::Button>()->press();
  s.frames(24);
  s.save("menu_level_panel", shot);
  const tv::Color title = s.at(shot, "StorySelectorCanvas/LevelPanelHolder/LevelPanel/Play");
  EXPECT_GT(title.r, 0.5f);

  // The data-file overlay at the file station, then Escape's quit box over the title.
  s.engine.find("StorySelectorCanvas")->setActive(false);
  auto* cam = s.engine.find("Main Camera")->getComponent<StartMenu_Cam>();
  cam->MoveToFiles();
  s.frames(8);
  EXPECT_TRUE(s.engine.scenes().isLoaded("InfoTerminal"));
  s.save("menu_files", shot);
  cam->MoveToFiles();
  cam->MoveToStart(true);
  s.frames(60);
  s.engine.find("ExitCanvas")->getComponent<StartMenu_ExitScreen>()->ExitScreenToggle();
  s.frames(2);
  s.save("menu_quit_box", shot);
  const tv::Color yes = s.at(shot, "ExitCanvas/Box/Yes");
  EXPECT_GT(yes.r + yes.g + yes.b, 0.2f);
}

// The pages where a player met a dead end or an unreadable control: the tapes panel closed and
// open, the extras page after DRAW, both chapters of the controls, the settings under a game pad,
// and the title page in German and in Arabic.
TEST(MenuScreenshot, TapesExtrasControlsPadSettingsAndTwoLanguages) {
  Shot s;
  if (!s.drawing()) GTEST_SKIP() << "no OpenGL 3.3 context here";
  s.openMenuPastSplash();
  // Pages start hidden, out of the finders' reach: from their canvas down.
  auto page = [&](const std::string& path) {
    const size_t slash = path.find('/');
    tv::GameObject* root = s.engine.find(path.substr(0, slash));
    tv::Transform* t = root ? root->transform().find(path.substr(slash + 1)) : nullptr;
    EXPECT_TRUE(t) << path;
    return t ? t->gameObject() : root;
  };
  tv::Texture shot;
  s.save("menu_tapes_closed", shot);
  auto* menu = s.engine.find("Menu")->getComponent<startMenu_script>();
  menu->MoveMenuPanel();
  s.frames(30);
  s.save("menu_tapes_open", shot);
  // The tab stays on top of the shown panel: its face, not the panel's, under its centre.
  const tv::Color tab = s.at(shot, "MainCanvas/Page/PanelTab");
  EXPECT_GT(tab.r + tab.g + tab.b, 0.3f);

  // The loader at a checkpoint not reached yet: PLAY shows its lock plate.
  menu->PressLoaderButton();
  s.engine.find("Main Camera")->transform().setPosition(StartMenu_Cam::kStart);
  s.frames(2);
  page("LoaderCanvas/LoaderPage/Slider")->getComponent<tv::Slider>()->setValue(5);
  s.frames(2);
  s.save("menu_loader_locked", shot);
  menu->BackToStart();

  auto* cam = s.engine.find("Main Camera")->getComponent<StartMenu_Cam>();
  page("MainCanvas/Page")->setActive(false);
  cam->MoveToExtraMenus_NoTransition(true);
  page("ExtrasCanvas/Page")->setActive(true);
  page("ExtrasCanvas/Page/Drawing")->getComponent<tv::Button>()->press();
  cam->DrawingTestScene();
  s.frames(4);
  EXPECT_TRUE(s.engine.scenes().isLoaded("startMenu"));
  s.save("menu_extras_after_draw", shot);

  page("ExtrasCanvas/Page")->setActive(false);
  s.engine.find("Main Camera")->transform().setPosition(StartMenu_Cam::kTutorial);
  page("TutorialCanvas/Page")->setActive(true);
  s.frames(3);
  s.save("menu_controls_chapter1", shot);
  page("TutorialCanvas/Page/Backdrop/Ch1Next")->getComponent<tv::Button>()->press();
  s.frames(20);
  s.save("menu_controls_chapter2", shot);
  const tv::Color back = s.at(shot, "TutorialCanvas/Page/Backdrop/Ch2Prev");
  EXPECT_GT(back.r + back.g + back.b, 0.2f);

  page("TutorialCanvas/Page")->setActive(false);
  cam->MoveToExtraMenus_NoTransition(true);
  page("ExtrasCanvas/Page")->setActive(true);
  // A pad plugged in before the settings open: they are navigated with it.
  s.engine.service<tv::Input>()->script().padConnect(s.engine.time().frameCount() + 1, "Pad");
  s.frames(1);
  s.engine.scenes().loadScene("Settings", tv::LoadMode::Additive);
  s.frames(3);
  s.save("menu_settings_pad", shot);

  for (const char* lang : {"DE", "AR"}) {
    PrefKeys::language.set(s.engine.prefs(), lang);
    s.engine.scenes().loadScene("startMenu");
    s.frames(40);
    s.save(std::string("menu_title_") + lang, shot);
  }
}
