// The start menu as loaded from its scene: first-run defaults, the campaign routes, the side
// panel, the camera stations, the loader, the level row and panel, the quit box and the demo reset.
#include <gtest/gtest.h>

#include "core/PrefKeys.h"
#include "core/StartMenu_Time.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/platform/FakeGameService.h"
#include "engine/platform/Settings.h"
#include "engine/render/ImageEffects.h"
#include "engine/render/RenderService.h"
#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiService.h"
#include "support/StartMenuWorld.h"
#include "ui/Controller_buttons_script.h"
#include "ui/DemoReset.h"
#include "ui/InfoStation_Canvas_script.h"
#include "ui/IntroScreen_bot.h"
#include "ui/LevelPanel_script.h"
#include "ui/LoaderControllerSupport.h"
#include "ui/MainSettingScript.h"
#include "ui/MenuLinkButton.h"
#include "ui/QuitScene.h"
#include "ui/SetNameCanvas_script.h"
#include "ui/StartMenu_Cam.h"
#include "ui/StartMenu_ExitScreen.h"
#include "ui/StartMenu_loader_script.h"
#include "ui/StoryLevelButtons.h"
#include "ui/Support_Button.h"
#include "ui/startMenu_script.h"

using menutest::StartMenu;

namespace {
// Paths run from a root object down through its children. Tests append "/Slider", "/Title" and the
// like to these, so a renamed object in the scene is followed up here once for the loader, the
// level panel and the first level button.
const char* kLoader = "LoaderCanvas/LoaderPage";
const char* kPanel = "StorySelectorCanvas/LevelPanelHolder/LevelPanel";
const char* kButton1 = "StorySelectorCanvas/LevelScroll/Viewport/Content/1";

// The helpers look their object up afresh on each call instead of keeping a pointer, so they still
// hold after loadMenu() has loaded the scene again. A failed lookup is not caught here;
// SceneLoadsWithEveryBindingResolved checks the menu and the camera for that.
startMenu_script* menu(StartMenu& m) { return m.get<startMenu_script>("Menu"); }
StartMenu_Cam* cam(StartMenu& m) { return m.get<StartMenu_Cam>("Main Camera"); }
tv::Vec3 camPos(StartMenu& m) { return m.find("Main Camera")->transform().position(); }
std::string text(StartMenu& m, const std::string& path) { return m.get<tv::Text>(path)->text; }
tv::Rect rectOf(StartMenu& m, const std::string& path) { return m.get<tv::RectTransform>(path)->screenRect(); }
// The comparisons are strict, so rectangles that merely share an edge do not overlap: spans 0 to
// 10 and 10 to 20 fail on 10 < 10. Buttons laid flush against a panel therefore pass.
bool overlap(const tv::Rect& a, const tv::Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}
// Both shapes are axis-aligned, so two opposite corners within b put the whole of a within it.
bool inside(const tv::Rect& a, const tv::Rect& b) { return b.contains(a.min()) && b.contains(a.max()); }
// Searches for a fragment, for messages whose full wording the test does not spell out.
bool loggedPart(StartMenu& m, const std::string& part) {
  for (const std::string& l : m.lines)
    if (l.find(part) != std::string::npos) return true;
  return false;
}
// As on a return from a level: no splash over the menu, so pointers reach it.
void splashSeen(tv::Engine& e) {
  tv::GameObject* seen = e.createObject("LoadedCheck");
  seen->tag = "LoadedCheck";
  // The marker is made before the menu scene loads and has to outlive that load, or the menu would
  // not find it.
  e.dontDestroyOnLoad(seen);
}
}  // namespace

TEST(StartMenu, SceneLoadsWithEveryBindingResolved) {
  StartMenu m;
  // front() on an empty list would be undefined, but gtest evaluates the streamed part only when
  // the expectation fails, and then there is a warning to show.
  EXPECT_TRUE(m.warnings.empty()) << m.warnings.front();
  EXPECT_EQ(m.active(), "startMenu");
  EXPECT_TRUE(menu(m) && cam(m));
  EXPECT_EQ(text(m, "MainCanvas/Page/Difficulty/Label"), "NORMAL");
  // Developer aids wait for the debug switch; the picture search shows no box before a picture.
  EXPECT_FALSE(m.find("ExtrasCanvas")->transform().find("Page/DebugPieces/BloomOpen")->gameObject()->activeSelf());
  EXPECT_FALSE(m.find("MoreInfoCanvas")
                   ->transform()
                   .find("Page/WebArt/Picture")
                   ->gameObject()
                   ->getComponent<tv::Image>()
                   ->enabled());
  // Locked until the game is completed.
  auto* levels = m.get<tv::Button>("MainCanvas/Page/Levels");
  EXPECT_FALSE(levels->interactable);
  // This text sits on the button object itself, unlike the Difficulty caption, which is on a Label
  // child.
  EXPECT_EQ(m.get<tv::Text>("MainCanvas/Page/Levels")->text, "- - - -");
}

TEST(StartMenu, FirstRunDefaultsAndTheMenuResolution) {
  struct Case {
    int w, h;
    const char* model;
    int outW, outH;
    float ortho;
  };
  // The width decides whether the size is halved: 1800 is kept although its height of 1200 exceeds
  // the 1001 of the case that is halved. Halving drops the remainder, so 1801 x 1001 becomes 900 x
  // 500. The iPad model gets the wider view of 12, the PC cases 8.
  for (Case c : {Case{2560, 1600, "PC", 1280, 800, 8}, Case{1800, 1200, "PC", 1800, 1200, 8},
                 Case{1801, 1001, "iPad8,1", 900, 500, 12}}) {
    // The callback runs before the menu's first start, so the faked screen and model are what the
    // first-run code sees.
    StartMenu m([&](tv::Engine& e) {
      tv::RenderService::of(e)->setScreenSize(c.w, c.h);
      tv::Application::install(e)->deviceModelOverride = c.model;
    });
    tv::Preferences& p = m.prefs();
    // The stored size is the native one even where the output is halved: 2560 is kept while the
    // screen runs at 1280.
    EXPECT_EQ(PrefKeys::deviceWidth.get(p), c.w);
    EXPECT_EQ(PrefKeys::deviceHeight.get(p), c.h);
    EXPECT_EQ(m.app().screenWidth(), c.outW) << c.w;
    EXPECT_EQ(m.app().screenHeight(), c.outH) << c.w;
    EXPECT_TRUE(m.app().fullScreen());
    EXPECT_FLOAT_EQ(PrefKeys::orthoSize.get(p), c.ortho);
    EXPECT_EQ(PrefKeys::language.get(p), "EN");
    EXPECT_EQ(PrefKeys::name.get(p), "UNKNOWN");
    EXPECT_EQ(PrefKeys::lowPowerMode.get(p), 1);
    // The next start halves the stored native size again, never the halved one; another device
    // model no longer changes the view size.
    m.app().deviceModelOverride = "PC";
    // Set to 0 first, so that the 1 expected below can only come from the new start.
    PrefKeys::lowPowerMode.set(p, 0);
    m.loadMenu();
    EXPECT_EQ(m.app().screenWidth(), c.outW) << c.w;
    EXPECT_FLOAT_EQ(PrefKeys::orthoSize.get(p), c.ortho);
    EXPECT_EQ(PrefKeys::lowPowerMode.get(p), 1);
  }
}

TEST(StartMenu, EraseMemoryLocksTheTapesAndTheNextStartWritesTheDefaultsAgain) {
  StartMenu m([](tv::Engine& e) {
    // Tape 2 starts out unlocked, so the LOCKED label further down is the work of EraseMemory().
    PrefKeys::tape(2).set(e.prefs(), 1);
    PrefKeys::name.set(e.prefs(), "   ");
  });
  EXPECT_EQ(text(m, "MainCanvas/Page/SidePanel/Tape2/Label"), "#2");
  EXPECT_EQ(PrefKeys::name.get(m.prefs()), "   ");  // only an empty name is replaced
  // Label and button are checked with no frame in between: EraseMemory() refreshes the tapes
  // itself and does not leave it to a later update.
  menu(m)->EraseMemory();
  EXPECT_EQ(text(m, "MainCanvas/Page/SidePanel/Tape2/Label"), "LOCKED");
  EXPECT_FALSE(m.get<tv::Button>("MainCanvas/Page/SidePanel/Tape2")->interactable);
  // The key is gone, not zero. The start that follows writes it as 1 again together with the other
  // defaults.
  EXPECT_FALSE(PrefKeys::deviceResSet.exists(m.prefs()));
  m.loadMenu();
  tv::Preferences& p = m.prefs();
  EXPECT_EQ(PrefKeys::deviceResSet.get(p), 1);
  EXPECT_EQ(PrefKeys::joystick.get(p), 0);
  EXPECT_FLOAT_EQ(PrefKeys::BGM_volume.get(p), 0.3f);
  EXPECT_EQ(PrefKeys::AutoEnabled.get(p), 1);
  EXPECT_EQ(PrefKeys::language.get(p), "EN");
  EXPECT_EQ(PrefKeys::name.get(p), "UNKNOWN");
}

TEST(StartMenu, DifficultyLabelFollowsWithinAFrame) {
  StartMenu m;
  // The call changes the setting and the caption may catch up during the next frame, so each check
  // runs one frame first. Two calls lead back to the first setting.
  menu(m)->SwitchDifficulty();
  m.frame();
  EXPECT_EQ(text(m, "MainCanvas/Page/Difficulty/Label"), "HARD");
  menu(m)->SwitchDifficulty();
  m.frame();
  EXPECT_EQ(text(m, "MainCanvas/Page/Difficulty/Label"), "NORMAL");
}

TEST(StartMenu, CampaignRoutesPickTheScenePerCheckpoint) {
  struct Case {
    int checkpoint;
    int loaderPick, directPick;
  };
  // The two routes differ at checkpoint 29 alone among these cases: the loader picks 50, the
  // direct route 3. Checkpoint 0 gives 51 and checkpoint 7 gives 3 on both.
  for (Case c : {Case{0, 51, 51}, Case{29, 50, 3}, Case{7, 3, 3}}) {
    for (bool direct : {false, true}) {
      StartMenu m([&](tv::Engine& e) {
        PrefKeys::combinedLoadPoint.set(e.prefs(), c.checkpoint);
        // With 29 as the highest point reached, each case's checkpoint counts as reached and the
        // loader's play button stays enabled.
        PrefKeys::loadPoint_high.set(e.prefs(), 29);
      });
      if (direct) {
        cam(m)->Play_StraightToGame();
      } else {
        // The loader route goes through the real page: open it, let a frame pass so that it takes
        // up the saved checkpoint, then press its own button.
        menu(m)->PressLoaderButton();
        m.frame();
        m.get<tv::Button>(std::string(kLoader) + "/PlayButton")->press();
      }
      // The pick is stored during the press, before the scene changes; the loading screen becomes
      // active in the frame after.
      EXPECT_EQ(PrefKeys::SelectedLevel.get(m.prefs()), direct ? c.directPick : c.loaderPick) << c.checkpoint;
      // The direct route also leaves the hard mode flag at 1, while the loader route leaves it at
      // 0.
      EXPECT_EQ(PrefKeys::easyModeZero_hardModeOne.get(m.prefs()), direct ? 1 : 0);
      m.frame();
      EXPECT_EQ(m.active(), "loadingScreen");
    }
  }
}

TEST(StartMenu, SidePanelSlidesAndTurnsAroundMidway) {
  StartMenu m;
  auto* panel = m.get<tv::RectTransform>("MainCanvas/Page/SidePanel");
  EXPECT_FLOAT_EQ(panel->anchoredPosition().x, startMenu_script::kPanelHiddenX);
  menu(m)->MoveMenuPanel();
  // 25 frames are enough for the full slide in, so the panel has to stand at its end position here
  // and not just be on its way.
  m.frames(25);
  EXPECT_NEAR(panel->anchoredPosition().x, 0, 1e-3);
  EXPECT_FLOAT_EQ(panel->anchoredPosition().y, -250);
  m.frames(30);
  // Back out: pressed again halfway, the slide turns toward the end away from where it stands.
  menu(m)->MoveMenuPanel();
  // After 8 frames the panel is past the midpoint of 232.5 but not yet hidden. The second press
  // sends it back to 0, the farther end.
  m.frames(8);
  const float mid = panel->anchoredPosition().x;
  EXPECT_GT(mid, 232.5f);
  EXPECT_LT(mid, startMenu_script::kPanelHiddenX);
  menu(m)->MoveMenuPanel();
  m.frames(60);
  EXPECT_NEAR(panel->anchoredPosition().x, 0, 1e-3);
  menu(m)->MoveMenuPanel();
  // After 3 frames the panel is still short of the midpoint, so the farther end is the hidden one
  // and the same second press lets it go on outward. The direction comes from the position, not
  // from the way it was moving.
  m.frames(3);
  const float early = panel->anchoredPosition().x;
  EXPECT_LT(early, 232.5f);
  menu(m)->MoveMenuPanel();
  m.frames(60);
  EXPECT_NEAR(panel->anchoredPosition().x, startMenu_script::kPanelHiddenX, 1e-3);
}

TEST(StartMenu, GlideTurnsAroundAndTakesAboutFourSecondsWithTimeStopped) {
  StartMenu m;
  EXPECT_TRUE(tv::math::approxEqual(camPos(m), StartMenu_Cam::kTitle));
  cam(m)->MoveToTutorial();
  m.frames(30);
  // The x reached in mid-glide is the reference: one frame after the new target it must already be
  // larger. A glide that finished its old path first would still be going down.
  const float x = camPos(m).x;
  EXPECT_LT(x, -100);
  // Re-targeted from where it is: back toward the start station, never further out.
  cam(m)->MoveToStart(false);
  m.frame();
  EXPECT_GT(camPos(m).x, x);
  EXPECT_TRUE(m.logged("yo"));
  // 300 frames are five seconds at 60 a second, more than a full glide needs, so the exact station
  // can be compared.
  m.frames(300);
  EXPECT_TRUE(tv::math::approxEqual(camPos(m), StartMenu_Cam::kStart));
  // Arriving at the start station also leaves the camera's effects in a set state: bloom at 0.6
  // and the grey picture switched on.
  EXPECT_NEAR(m.get<tv::BloomEffect>("Main Camera")->intensity, 0.6f, 1e-4);
  EXPECT_TRUE(m.get<tv::GrayscaleEffect>("Main Camera")->enabled());

  // With a time scale of 0 the scaled frame time is zero, so a glide that used it would stand
  // still. The menu has to move while the game's time is stopped.
  m.e.time().setTimeScale(0);
  cam(m)->MoveToExtraMenus(true);
  int frames = 0;
  // The limit of 600 frames turns a glide that does not end into a failed expectation instead of
  // an endless loop.
  while (cam(m)->Gliding() && frames < 600) {
    m.frame();
    ++frames;
  }
  // At 60 frames a second the tolerance allows about 246 to 258 frames.
  EXPECT_NEAR(frames / 60.0f, 4.2f, 0.1f);
  EXPECT_TRUE(tv::math::approxEqual(camPos(m), StartMenu_Cam::kExtraMenus));
}

TEST(StartMenu, TabletTitleStationSitsHigherButTheTitleGlideGoesTo20) {
  StartMenu m([](tv::Engine& e) { tv::Application::install(e)->deviceModelOverride = "iPad13,4"; });
  EXPECT_TRUE(tv::math::approxEqual(camPos(m), StartMenu_Cam::kTitleTablet));
  // Passing true leads to the title station, where false in the test above led to the start
  // station. The tablet's own higher station is where the camera begins, not where this glide
  // ends.
  cam(m)->MoveToStart(true);
  m.frames(120);
  EXPECT_TRUE(tv::math::approxEqual(camPos(m), StartMenu_Cam::kTitle));
}

TEST(StartMenu, FilesButtonOpensTheOverlayThenClosesIt) {
  StartMenu m;
  menu(m)->PressLoaderButton();
  m.frame();
  // The page is looked up once and the pointer kept: the overlay is loaded on top of the menu, so
  // the page object lives on through all the steps below.
  tv::GameObject* page = m.find(kLoader);
  EXPECT_TRUE(page->activeSelf());
  cam(m)->MoveToFiles();
  // Two frames are far too few for a glide of some four seconds, so the move to the files station
  // has to be a jump.
  m.frames(2);
  EXPECT_TRUE(tv::math::approxEqual(camPos(m), StartMenu_Cam::kFiles));
  EXPECT_TRUE(m.e.scenes().isLoaded("InfoTerminal"));
  EXPECT_FALSE(page->activeSelf());
  // The same call closes the overlay when it is open. This way out leaves the loader page hidden,
  // unlike the exit by Escape below.
  cam(m)->MoveToFiles();
  m.frames(2);
  EXPECT_TRUE(tv::math::approxEqual(camPos(m), StartMenu_Cam::kStart));
  EXPECT_FALSE(m.e.scenes().isLoaded("InfoTerminal"));
  EXPECT_FALSE(page->activeSelf());
  // Escape in the overlay leaves through its exit, which brings the station's buttons back.
  cam(m)->MoveToFiles();
  m.frames(2);
  // Scripted input is tied to a frame number. The next frame is the earliest one that can still
  // see the key.
  m.input().script().key(m.e.time().frameCount() + 1, "escape", true);
  m.frames(3);
  EXPECT_FALSE(m.e.scenes().isLoaded("InfoTerminal"));
  EXPECT_TRUE(page->activeSelf());
  EXPECT_TRUE(tv::math::approxEqual(camPos(m), StartMenu_Cam::kStart));
}

TEST(StartMenu, LoaderPlaysOnlyReachedCheckpoints) {
  StartMenu m([](tv::Engine& e) {
    // The slider counts from 1 and the checkpoints from 0. With 4 as the highest reached,
    // positions 1 to 5 can be played and 6 is the first locked one.
    PrefKeys::loadPoint_high.set(e.prefs(), 4);
    PrefKeys::combinedLoadPoint.set(e.prefs(), 2);
  });
  menu(m)->PressLoaderButton();
  m.frame();
  const std::string L = kLoader;
  auto* slider = m.get<tv::Slider>(L + "/Slider");
  auto* play = m.get<tv::Button>(L + "/PlayButton");
  auto* shot = m.get<tv::Image>(L + "/Screenshot");
  auto* shots = m.get<StartMenu_loader_script>(L + "/Screenshot");
  // The saved checkpoint 2 stands at slider position 3, while the number beside it shows the
  // checkpoint itself.
  EXPECT_FLOAT_EQ(slider->value(), 3);  // the saved checkpoint
  EXPECT_EQ(text(m, L + "/CheckpointNum"), "2");
  for (int v = 1; v <= 5; ++v) {
    slider->setValue(static_cast<float>(v));
    EXPECT_TRUE(play->interactable) << v;
    // Moving the slider already saves the choice; Play need not be pressed for it.
    EXPECT_EQ(PrefKeys::combinedLoadPoint.get(m.prefs()), v - 1);
    EXPECT_EQ(shot->sprite, shots->levelScreenShots[v - 1]);
  }
  slider->setValue(6);
  EXPECT_FALSE(play->interactable);
  EXPECT_FALSE(m.find(L + "/PlayButton/Face")->activeSelf());
  EXPECT_EQ(shot->sprite, shots->locked_level_img);
  EXPECT_EQ(shot->color, tv::Color(0.5f, 0.5f, 0.5f, 1));
  // A locked position is shown but not saved: the number reads 5, yet the stored checkpoint stays
  // at 4, the last reachable one chosen.
  EXPECT_EQ(PrefKeys::combinedLoadPoint.get(m.prefs()), 4);
  EXPECT_EQ(text(m, L + "/CheckpointNum"), "5");
  // A reached checkpoint without its picture shows the lock, yet plays.
  // Locked, the face with its caption hides and the button shows its lock plate.
  EXPECT_FALSE(m.find(L + "/PlayButton/Face")->activeSelf());
  EXPECT_EQ(m.get<tv::Image>(L + "/PlayButton")->sprite, shots->locked_level_img);
  // Entry 1 is the picture for checkpoint 1, which is slider position 2.
  shots->levelScreenShots[1] = nullptr;
  slider->setValue(2);
  EXPECT_EQ(shot->sprite, shots->locked_level_img);
  EXPECT_TRUE(play->interactable);
}

TEST(StartMenu, ZoneRecordOfTheChosenCheckpoint) {
  StartMenu m([](tv::Engine& e) {
    tv::Preferences& p = e.prefs();
    // Zones 3 and 4 both lie below the highest checkpoint, so the dashes for zone 4 come from its
    // missing time and not from a lock.
    PrefKeys::loadPoint_high.set(p, 10);
    PrefKeys::zoneTime(3).set(p, 75.5f);  // par 90: A+ unless undetected and perfectly hacked
    PrefKeys::zoneEscaped(3).set(p, 1);
    PrefKeys::zoneUndetected(3).set(p, 1);
  });
  menu(m)->PressLoaderButton();
  m.frame();
  const std::string L = kLoader;
  // Position 4 is checkpoint 3, whose keys were filled above.
  m.get<tv::Slider>(L + "/Slider")->setValue(4);
  // The time reads minutes, seconds and hundredths: 75.5 seconds are 1 minute, 15 seconds and 50
  // hundredths.
  EXPECT_EQ(text(m, L + "/ZoneTime"), "1:15:50 -  [A+] RANK");
  auto* record = m.get<StartMenu_Time>(L + "/ZoneTime");
  EXPECT_EQ(m.get<tv::Image>(L + "/EscapedCheck")->sprite, record->check_sprite);
  // No hacking record was stored for the zone, so this box stays unticked although the other two
  // conditions are met.
  EXPECT_EQ(m.get<tv::Image>(L + "/HackingCheck")->sprite, record->uncheck_sprite);
  m.get<tv::Slider>(L + "/Slider")->setValue(5);
  EXPECT_EQ(text(m, L + "/ZoneTime"), "--:--:--");
}

TEST(StartMenu, PadStepsOnceAtOnceThenEveryElevenFrames) {
  StartMenu m([](tv::Engine& e) {
    PrefKeys::loadPoint_high.set(e.prefs(), 29);
    PrefKeys::combinedLoadPoint.set(e.prefs(), 7);
    e.service<tv::Input>()->script().padConnect(1, "Pad");
  });
  // A frame runs before the loader opens, so that the pad is already known when the page sets up
  // its slider.
  m.frame();
  menu(m)->PressLoaderButton();
  m.frame();
  auto* slider = m.get<tv::Slider>(std::string(kLoader) + "/Slider");
  // Connecting a pad keeps the saved checkpoint.
  EXPECT_FLOAT_EQ(slider->value(), 8);
  EXPECT_EQ(PrefKeys::combinedLoadPoint.get(m.prefs()), 7);
  auto& script = m.input().script();
  // The axis value is set from the next frame on and stays at 1 until it is scripted anew, which
  // makes index 0 of the loop the first frame with the stick held.
  uint64_t f = m.e.time().frameCount() + 1;
  script.axis(f, "Horizontal", 1);
  std::vector<int> stepsAt;
  float last = slider->value();
  for (int i = 0; i < 30; ++i) {
    m.frame();
    if (slider->value() != last) stepsAt.push_back(i);
    last = slider->value();
  }
  // Steps fall 11 frames apart; the fourth would come at index 33, after the loop has ended.
  EXPECT_EQ(stepsAt, (std::vector<int>{0, 11, 22}));
  f = m.e.time().frameCount() + 1;
  // One frame at rest, then a push the other way. The last step was at index 22 and this push
  // comes at index 31, before the next repeat at 33, so the step shows that letting go ended the
  // wait.
  script.axis(f, "Horizontal", 0);
  script.axis(f + 1, "Horizontal", -1);
  m.frames(2);
  EXPECT_FLOAT_EQ(slider->value(), last - 1);
}

TEST(StartMenu, LevelRowButtonsAndTheirPlace) {
  // With 20 scenes the buttons stand 200 apart: from button 1 at -1620 to button 18 at 1780 is
  // 3400 over 17 gaps.
  EXPECT_FLOAT_EQ(StoryLevelButtons::RowX(1, 20), -1620);
  EXPECT_FLOAT_EQ(StoryLevelButtons::RowX(18, 20), 1780);
  StartMenu m;
  menu(m)->PressPlayButton();
  m.frame();
  auto* b = m.get<StoryLevelButtons>(kButton1);
  ASSERT_TRUE(b && b->named);
  const int c = m.e.scenes().sceneCountInBuildSettings();
  // The place depends on the number of scenes in the build list, so adding a scene shifts the
  // whole row. The test reads the count instead of fixing it.
  EXPECT_FLOAT_EQ(b->xPos, StoryLevelButtons::RowX(1, c));
  EXPECT_TRUE(m.logged("scenecount: " + std::to_string(c)));
  EXPECT_EQ(m.get<tv::Text>(std::string(kButton1) + "/Label")->fontSize, 39);
  // A button named otherwise logs and stays inert.
  tv::GameObject* odd = m.e.createObject("Odd", &m.find(kButton1)->transform().parent()->gameObject()->transform());
  odd->addComponent<tv::RectTransform>();
  auto* inert = odd->addComponent<StoryLevelButtons>();
  // The panel reference is filled in, so the name is the one thing that can keep this button from
  // opening the panel.
  inert->levelPanel = tv::Ref<tv::GameObject>(m.find(kPanel));
  inert->SendButtonEvent();
  EXPECT_FALSE(m.find(kPanel)->activeSelf());
  EXPECT_FALSE(m.warnings.empty());
}

TEST(StartMenu, ShortDragOpensThePanelLongDragScrolls) {
  // 49 and 50 sit on either side of the limit: a move of 50 already counts as scrolling.
  for (float d : {49.0f, 50.0f}) {
    StartMenu m;
    menu(m)->PressPlayButton();
    m.frame();
    auto* b = m.get<StoryLevelButtons>(kButton1);
    auto* content = m.get<tv::RectTransform>("StorySelectorCanvas/LevelScroll/Viewport/Content");
    tv::UiService* ui = tv::UiService::of(m.e);
    tv::PointerEvent ev;
    b->onBeginDrag(ev);
    // The same blank pointer event is passed at both ends of the drag, so the distance has to come
    // from how far the content moved, not from the pointer.
    content->setAnchoredPosition(content->anchoredPosition() + tv::Vec2(d, 0));
    ui->layout();
    b->onEndDrag(ev);
    EXPECT_EQ(m.find(kPanel)->activeSelf(), d < 50) << d;
  }
  // A real drag across the row scrolls it and opens nothing (past the splash, as on a return).
  StartMenu m([](tv::Engine& e) {
    tv::GameObject* seen = e.createObject("LoadedCheck");
    seen->tag = "LoadedCheck";
    e.dontDestroyOnLoad(seen);
  });
  m.frames(35);
  menu(m)->PressPlayButton();
  m.frame();
  auto* content = m.get<tv::RectTransform>("StorySelectorCanvas/LevelScroll/Viewport/Content");
  // The check compares against the starting place and asks for 200 of the 300 dragged, leaving
  // room for how the scroll view follows the pointer.
  const float x0 = content->anchoredPosition().x;
  const tv::Vec2 at = m.get<tv::RectTransform>(kButton1)->screenRect().center();
  tv::UiService::of(m.e)->drag(at, at + tv::Vec2(-300, 0), 6);
  m.frame();
  EXPECT_LT(content->anchoredPosition().x, x0 - 200);
  EXPECT_FALSE(m.find(kPanel)->activeSelf());
  // A short one still opens the panel.
  const tv::Vec2 now = m.get<tv::RectTransform>(kButton1)->screenRect().center();
  tv::UiService::of(m.e)->drag(now, now + tv::Vec2(30, 0), 3);
  m.frame();
  EXPECT_TRUE(m.find(kPanel)->activeSelf());
}

TEST(StartMenu, LevelPanelShowsRecordsOfflineAndClampsItsLevel) {
  StartMenu m([](tv::Engine& e) {
    PrefKeys::Game_Completed.set(e.prefs(), 1);
    PrefKeys::personalRecord(1).set(e.prefs(), 1234.567f);
    // Each entry is score, tilde, name and four tildes. This string holds two entries, so rows 0
    // and 1 are filled and row 2 shows dashes.
    PrefKeys::top5(1).set(e.prefs(), "95.4~BOB~~~~1234.5~EVE~~~~");
    // Level 3 gets a different name in its cached list, so that a late answer for it would be
    // noticed when the panel has gone back to level 1.
    PrefKeys::top5(3).set(e.prefs(), "10~OLD~~~~");
  });
  menu(m)->PressPlayButton();
  m.frame();
  m.get<tv::Button>(kButton1)->press();
  const std::string P = kPanel;
  auto* panel = m.get<LevelPanel_script>(P);
  ASSERT_TRUE(m.find(P)->activeSelf());
  EXPECT_EQ(text(m, P + "/Title"), "LEVEL 1");
  // Records get a thousands comma and are rounded to two decimals: 1234.567 becomes 1,234.57.
  EXPECT_EQ(text(m, P + "/Record"), "1,234.57");
  // The board is reset during the press, before any frame has run; the cached names take a moment
  // longer.
  EXPECT_EQ(text(m, P + "/Name0"), "LOADING");
  m.frames(2);
  // Offline: the sign is off, the cached list overwrites "NO" "SIGNAL", the rank stays.
  EXPECT_EQ(m.get<tv::Image>(P + "/Wifi")->sprite, panel->wifiOffSprite);
  EXPECT_EQ(text(m, P + "/Name0"), "BOB");
  EXPECT_EQ(text(m, P + "/Score0"), "95.40");
  EXPECT_EQ(text(m, P + "/Score1"), "1,234.50");
  EXPECT_EQ(text(m, P + "/Name2"), "----------");
  EXPECT_EQ(text(m, P + "/Rank"), "---");
  EXPECT_EQ(text(m, P + "/Par"), "UNDER 100.00");
  // The level buttons move down while the panel is open.
  m.frames(60);
  EXPECT_NEAR(m.get<tv::RectTransform>(kButton1)->anchoredPosition().y, -330, 1);

  // One level with a button: previous and next both stay on it, and refresh.
  for (const char* cmd : {"prev", "next"}) {
    // LOADING appears again at once, which shows that the panel asks anew even when the level
    // stays at 1.
    panel->ChangeLevel(cmd);
    EXPECT_EQ(panel->level, 1) << cmd;
    EXPECT_EQ(text(m, P + "/Name0"), "LOADING") << cmd;
    m.frames(2);
  }
  // A request still running for another level is dropped when the panel switches.
  panel->level = 3;
  panel->UpdateToNewLevel();
  // No frame passes between the two switches, so the request for level 3 is still open when level
  // 1 is asked for. BOB, not OLD, has to be on the board afterwards.
  panel->level = 1;
  panel->UpdateToNewLevel();
  m.frames(2);
  EXPECT_EQ(text(m, P + "/Name0"), "BOB");
  // A level without a par shows none.
  panel->level = 41;
  panel->UpdateToNewLevel();
  m.frame();
  EXPECT_EQ(text(m, P + "/Par"), "---");
  EXPECT_EQ(text(m, P + "/Record"), "---");

  panel->level = 1;
  panel->PlayLevel();
  // The stored number is one higher than the level shown: level 1 is saved as 2.
  EXPECT_EQ(PrefKeys::SelectedLevel.get(m.prefs()), 2);
  m.frame();
  EXPECT_EQ(m.active(), "loadingScreen");
}

TEST(StartMenu, TopFiveReplies) {
  StartMenu m;
  menu(m)->PressPlayButton();
  m.frame();
  auto* panel = m.get<LevelPanel_script>(kPanel);
  const std::string P = kPanel;
  panel->ResetScoreboard();
  // An empty reply is a valid case: the rows get dashes at reduced opacity instead of keeping the
  // loading text.
  panel->ParseTopFive("");
  EXPECT_EQ(text(m, P + "/Score0"), "----------");
  EXPECT_EQ(text(m, P + "/Name0"), "----------");
  EXPECT_EQ(m.get<tv::Text>(P + "/Name1")->color, tv::Color(1, 1, 1, 0.66f));
  // Two entries fill rows 0 and 1 and bring back full opacity there. Row 2 got nothing and keeps
  // its dashes.
  panel->ParseTopFive("12~A~~~~13~B~~~~");
  EXPECT_EQ(text(m, P + "/Name1"), "B");
  EXPECT_EQ(m.get<tv::Text>(P + "/Score1")->color, tv::Color(1, 1, 1, 1));
  EXPECT_EQ(text(m, P + "/Score2"), "----------");
}

TEST(StartMenu, EscapeOpensTheQuitBoxOnlyWhenNoMenuSceneHasTheKey) {
  StartMenu m;
  auto* exit = m.get<StartMenu_ExitScreen>("ExitCanvas");
  auto escape = [&] {
    // The key goes down in the next frame and up in the one after, and both frames are run.
    // Without the release a later call would find the key still held and there would be no new
    // press.
    m.input().script().key(m.e.time().frameCount() + 1, "escape", true);
    m.input().script().key(m.e.time().frameCount() + 2, "escape", false);
    m.frames(2);
  };
  m.e.scenes().loadScene("Settings", tv::LoadMode::Additive);
  m.frame();
  escape();
  EXPECT_FALSE(exit->ExitScreenOn);
  m.e.scenes().unloadSceneAsync("Settings");
  // Unloading is asynchronous; a frame has to pass before the Settings scene is gone and gives up
  // the key.
  m.frame();
  escape();
  EXPECT_TRUE(exit->ExitScreenOn);
  EXPECT_TRUE(m.find("ExitCanvas/Box")->activeSelf());
  EXPECT_TRUE(m.get<tv::Image>("ExitCanvas/Backdrop")->enabled());
  // The same key closes the box again, which also leaves it closed for the last check.
  escape();
  EXPECT_FALSE(exit->ExitScreenOn);
  EXPECT_FALSE(m.find("ExitCanvas/Box")->activeSelf());
  // The extra menus keep the key while their quit button shows.
  m.find("ExtrasCanvas/Page")->setActive(true);
  escape();
  EXPECT_FALSE(exit->ExitScreenOn);
}

TEST(StartMenu, DemoResetTouchesOnlyItsKeys) {
  StartMenu m([](tv::Engine& e) {
    tv::Preferences& p = e.prefs();
    // Every key the reset clears, and those it must leave alone, start with a value other than the
    // default, so a change to either group shows.
    for (int f = 1; f <= 20; ++f) PrefKeys::fileFolder(f).set(p, 1);
    PrefKeys::combinedLoadPoint.set(p, 7);
    PrefKeys::loadPoint_high.set(p, 9);
    PrefKeys::personalRecord(1).set(p, 50);
    PrefKeys::tape(1).set(p, 1);
    PrefKeys::hackLevel.set(p, 4);
  });
  m.find("ExtrasCanvas/Page")->setActive(true);
  m.frame();
  m.get<tv::Button>("ExtrasCanvas/Page/Demo")->press();
  tv::Preferences& p = m.prefs();
  for (int f = 1; f <= 20; ++f) EXPECT_EQ(PrefKeys::fileFolder(f).get(p), 0) << f;
  EXPECT_EQ(PrefKeys::combinedLoadPoint.get(p), 0);
  // The reset picks level 3 itself, although checkpoint 0 on the campaign routes picks 51.
  EXPECT_EQ(PrefKeys::SelectedLevel.get(p), 3);
  EXPECT_EQ(PrefKeys::loadPoint_high.get(p), 9);
  EXPECT_FLOAT_EQ(PrefKeys::personalRecord(1).get(p), 50);
  EXPECT_EQ(PrefKeys::tape(1).get(p), 1);
  EXPECT_FLOAT_EQ(PrefKeys::hackLevel.get(p), 4);
  // Pressed outside a frame, the load happens at once.
  EXPECT_EQ(m.active(), "loadingScreen");
}

TEST(StartMenu, ClosingTheSkillScreenReturnsToTheExtraMenus) {
  StartMenu m;
  cam(m)->MoveToExtraMenus(true);
  m.e.scenes().loadScene("skillManager", tv::LoadMode::Additive);
  m.frame();
  // A second scene lies on top as well: closing the skill screen has to take Settings with it.
  m.e.scenes().loadScene("Settings", tv::LoadMode::Additive);
  m.frames(2);
  m.get<QuitScene>("skillManager")->SceneUnload();
  m.frames(2);
  // Some five frames have run since the camera was sent off, far fewer than a glide of about four
  // seconds takes, so closing the screen has to leave the camera at the station at once.
  EXPECT_TRUE(tv::math::approxEqual(camPos(m), StartMenu_Cam::kExtraMenus));
  EXPECT_FALSE(m.e.scenes().isLoaded("skillManager"));
  EXPECT_FALSE(m.e.scenes().isLoaded("Settings"));
}

TEST(StartMenu, SkillScreenOverALevelHidesTheHudUntilClosed) {
  StartMenu m({}, false);
  m.e.scenes().loadScene("Level_1");
  m.frame();
  m.e.scenes().loadScene("skillManager", tv::LoadMode::Additive);
  m.frames(2);
  // The object is found although it is hidden. The pointer is kept, so that the later check is on
  // the same object after the skill screen has gone.
  tv::GameObject* hud = m.find("HUD");
  EXPECT_FALSE(hud->activeSelf());
  m.get<QuitScene>("skillManager")->SceneUnload();
  m.frames(2);
  EXPECT_TRUE(hud->activeSelf());
  EXPECT_FALSE(m.e.scenes().isLoaded("skillManager"));
}

TEST(StartMenu, NameEntryStoresUpperCaseAndMovesOn) {
  StartMenu m;
  m.find("SetNameCanvas")->setActive(true);
  m.frame();
  auto* entry = m.get<SetNameCanvas_script>("SetNameCanvas");
  tv::GameObject* next = m.find("SetNameCanvas/Next");
  EXPECT_FALSE(next->activeSelf());
  // Before a name is typed the box still closes, by its X.
  m.get<tv::Button>("SetNameCanvas/Close")->press();
  EXPECT_FALSE(m.find("SetNameCanvas")->activeSelf());
  m.find("SetNameCanvas")->setActive(true);
  m.frame();
  // One letter is enough to show the Next button, and it appears within the call, without a frame.
  entry->inputfield->setText("a");
  EXPECT_TRUE(next->activeSelf());
  entry->inputfield->setText("ada");
  // The field's text alone does not stand for a finished entry here: the call hands the name over,
  // and it is stored in capitals.
  entry->SetNewName("ada");
  EXPECT_EQ(PrefKeys::name.get(m.prefs()), "ADA");
  // Next hides the box and empties the field. Emptying it changes the text too, so the stored name
  // is checked again to see that it was not overwritten with nothing.
  next->getComponent<tv::Button>()->press();
  m.frame();
  EXPECT_FALSE(m.find("SetNameCanvas")->activeSelf());
  EXPECT_EQ(entry->inputfield->text(), "");
  EXPECT_EQ(PrefKeys::name.get(m.prefs()), "ADA");  // emptying the field is no new name
}

TEST(StartMenu, RobotLeavesToTheRightWhenTheMainPageHides) {
  StartMenu m;
  tv::GameObject* bot = m.find("TitleBot");
  auto* script = bot->getComponent<IntroScreen_bot>();
  // 600 frames are ten seconds, ample for the robot to come to rest. The distance is compared with
  // a tolerance, not for an exact hit.
  m.frames(600);
  EXPECT_LT(tv::math::distance(bot->transform().position(), script->startScreenPosition), 0.05f);
  // Guards the meaning of the test: unless the hidden place has the larger x, reaching it would
  // not be leaving to the right.
  EXPECT_GT(script->offScreenPosition.x, script->startScreenPosition.x);
  // Opening the loader page hides the main page, and that is what sends the robot off.
  menu(m)->PressLoaderButton();
  m.frames(600);
  EXPECT_LT(tv::math::distance(bot->transform().position(), script->offScreenPosition), 0.05f);
  EXPECT_NEAR(bot->transform().eulerAngles().y, 90, 0.5f);
}

TEST(StartMenu, LinksOpenOnlyWhenTheirAddressIsSetAndLookUnavailableWithout) {
  StartMenu m;
  m.find("MoreInfoCanvas/Page")->setActive(true);
  m.find("ExtrasCanvas/Page")->setActive(true);
  m.frame();
  const char* links[] = {"MoreInfoCanvas/Page/Homepage", "MoreInfoCanvas/Page/Photos", "MoreInfoCanvas/Page/Support",
                         "ExtrasCanvas/Page/Tutorial"};
  for (const char* b : links) {
    EXPECT_FALSE(m.get<tv::Button>(b)->interactable) << b;
    EXPECT_LT(m.get<tv::Text>(std::string(b) + "/Label")->color.a, 0.5f) << b;
  }
  // Unavailable, a press does nothing; asked directly, the link only says it has no address.
  m.get<tv::Button>("MoreInfoCanvas/Page/Support")->press();
  // The press is stopped at the disabled button, so not even the message is written. The direct
  // call below gets past the button and does log it.
  EXPECT_FALSE(m.logged("no address set for link \"supportMail\""));
  m.get<Support_Button>("MoreInfoCanvas/Page/Support")->Send_MailTo();
  menu(m)->OpenTutorialVideo();
  EXPECT_TRUE(m.app().openedUrls().empty());
  EXPECT_TRUE(m.logged("no address set for link \"supportMail\""));
  // Just one of the links gets an address, so the others must still be unavailable after they are
  // refreshed too.
  tv::Settings::install(m.e)->loadText(R"({"links": {"supportMail": "mailto:help@example.org"}})", "", m.e.log());
  for (const char* b : links) {
    auto* link = m.get<MenuLinkButton>(b);
    ASSERT_TRUE(link) << b;
    // The links were set up before the addresses arrived, so each one is told to look again.
    link->Refresh();
  }
  EXPECT_TRUE(m.get<tv::Button>("MoreInfoCanvas/Page/Support")->interactable);
  EXPECT_FLOAT_EQ(m.get<tv::Text>("MoreInfoCanvas/Page/Support/Label")->color.a, 1);
  EXPECT_FALSE(m.get<tv::Button>("MoreInfoCanvas/Page/Homepage")->interactable);
  m.get<tv::Button>("MoreInfoCanvas/Page/Support")->press();
  ASSERT_EQ(m.app().openedUrls().size(), 1u);
  // The link adds the subject to the address from the settings, so the setting should hold the
  // bare mailto address.
  EXPECT_EQ(m.app().openedUrls()[0], "mailto:help@example.org?Subject=[Tovika_Support]");
}

TEST(StartMenu, LeaderboardIsReachableOnlyWhereThePlatformHasALeaderboardScreen) {
  for (bool platformScreen : {false, true}) {
    // Declared inside the loop, so it starts as null each time and cannot point at the service of
    // an engine that is already gone. It is filled during setup and used in the true case alone.
    tv::FakeGameService* fake = nullptr;
    StartMenu m([&](tv::Engine& e) {
      // The desktop's own service has no such screen; the fake says it has.
      if (platformScreen)
        fake = static_cast<tv::FakeGameService*>(tv::installGameService(e, std::make_unique<tv::FakeGameService>()));
    });
    auto* button = m.get<tv::Button>("MainCanvas/Page/Leaderboard");
    ASSERT_TRUE(button);
    EXPECT_EQ(button->interactable, platformScreen);
    const float alpha = m.get<tv::Text>("MainCanvas/Page/Leaderboard/Label")->color.a;
    if (platformScreen) {
      EXPECT_FLOAT_EQ(alpha, 1);
      button->press();
      EXPECT_EQ(fake->leaderboardShown, 1);
    } else {
      EXPECT_LT(alpha, 0.5f);
    }
  }
}

TEST(StartMenu, QuickSettingsSoundAndMusicButtonsShowWhatTheySwitch) {
  StartMenu m;
  m.find("ExtrasCanvas/Page")->setActive(true);
  m.frame();
  const std::string sp = "ExtrasCanvas/Page/SettingsPanel/";
  // The prefix ends in a slash for joining child names; cutting the last character gives the path
  // of the panel itself.
  auto* panel = m.get<MainSettingScript>(sp.substr(0, sp.size() - 1));
  ASSERT_TRUE(panel && panel->BGM_Source);
  struct Case {
    const char* button;
    std::shared_ptr<tv::Sprite> on, off;
    // A function, not a number: the volume has to be read after each press, while the case is
    // built once before the loop.
    std::function<float()> level;
  };
  auto* ears = m.e.findObjectOfType<tv::AudioListener>();
  ASSERT_TRUE(ears);
  for (const Case& c :
       {Case{"Sound", panel->audioSprite, panel->audioMuteSprite, [&] { return ears->volume; }},
        Case{"Music", panel->BGM_Sprite, panel->BGM_Mute_Sprite, [&] { return panel->BGM_Source->volume; }}}) {
    auto* icon = m.get<tv::Image>(sp + c.button + "/Icon");
    // The two pictures must differ, or the checks on the icon would pass without any switch
    // happening.
    ASSERT_TRUE(icon && c.on && c.off && c.on != c.off) << c.button;
    EXPECT_EQ(icon->sprite, c.on) << c.button;
    m.get<tv::Button>(sp + c.button)->press();
    m.frame();
    EXPECT_FLOAT_EQ(c.level(), 0) << c.button;
    EXPECT_EQ(icon->sprite, c.off) << c.button;
    m.get<tv::Button>(sp + c.button)->press();
    m.frame();
    EXPECT_GT(c.level(), 0) << c.button;
    EXPECT_EQ(icon->sprite, c.on) << c.button;
  }
  // The sound button is also dimmed while the sound is off.
  m.get<tv::Button>(sp + "Sound")->press();
  EXPECT_FLOAT_EQ(m.get<tv::Image>(sp + "Sound/Icon")->color.a, panel->soundOff.a);
}

TEST(StartMenu, DrawLooksUnavailableAndTheDrawingSceneIsRefusedWhereverItIsAskedFor) {
  StartMenu m;
  m.find("ExtrasCanvas/Page")->setActive(true);
  m.frame();
  EXPECT_FALSE(m.get<tv::Button>("ExtrasCanvas/Page/Drawing")->interactable);
  EXPECT_LT(m.get<tv::Text>("ExtrasCanvas/Page/Drawing/Label")->color.a, 0.5f);
  // Asking the camera directly gets past the disabled button, so the refusal has to come from the
  // scene load itself, with the menu still active afterwards.
  cam(m)->DrawingTestScene();
  m.frame();
  EXPECT_EQ(m.active(), "startMenu");
  EXPECT_TRUE(loggedPart(m, "couldn't be loaded: the build list gives it no scene file"));
  // The overlay's doodle section: the same button, the same refusal; the overlay stays.
  cam(m)->MoveToFiles();
  m.frames(3);
  ASSERT_TRUE(m.e.scenes().isLoaded("InfoTerminal"));
  const std::string draw = "InfoTerminal/Window/MovingPart/DoodleSection/Draw";
  EXPECT_FALSE(m.get<tv::Button>(draw)->interactable);
  EXPECT_LT(m.get<tv::Text>(draw + "/Text")->color.a, 0.5f);
  // The same detour as above: the call is made without the disabled button, and the overlay must
  // not close for a scene that does not come.
  m.get<InfoStation_Canvas_script>("InfoTerminal")->LoadDoodle();
  m.frames(3);
  EXPECT_TRUE(m.e.scenes().isLoaded("InfoTerminal"));
  EXPECT_EQ(m.e.scenes().sceneByBuildIndex(46), nullptr);
  EXPECT_EQ(m.active(), "startMenu");
}

TEST(StartMenu, TapesTabOpensAndClosesThePanelFromOnePlaceAndTheShownPanelCoversNoButton) {
  StartMenu m(splashSeen);
  m.frames(35);
  tv::UiService* ui = tv::UiService::of(m.e);
  auto* panel = m.get<tv::RectTransform>("MainCanvas/Page/SidePanel");
  const std::string tab = "MainCanvas/Page/PanelTab";
  // The tab's centre is taken once and used for both taps; the check after each slide confirms
  // that the tab has not moved along with the panel.
  const tv::Vec2 at = rectOf(m, tab).center();
  // The first tap brings the panel in to 0, the second sends it out again, so the order of the two
  // targets matters.
  for (float dest : {0.0f, startMenu_script::kPanelHiddenX}) {
    // Asks what lies on top at that point. With the panel open, this shows that the tab is not
    // buried under it.
    EXPECT_EQ(ui->raycastTop(at).gameObject, m.find(tab)) << dest;
    ui->tap(at);
    m.frames(30);
    EXPECT_NEAR(panel->anchoredPosition().x, dest, 1e-3) << dest;
    EXPECT_EQ(rectOf(m, tab).center(), at);
  }
  menu(m)->MoveMenuPanel();
  m.frames(30);
  // Measured after the slide has ended; during it the rectangle would be of a panel only partly in
  // view.
  const tv::Rect shown = panel->screenRect();
  for (const char* b :
       {"PanelTab", "Info", "Leaderboard", "Editor", "Difficulty", "Campaign", "Continue", "Levels", "Endless"})
    EXPECT_FALSE(overlap(shown, rectOf(m, std::string("MainCanvas/Page/") + b))) << b;
  // The tapes themselves stay inside the shown panel.
  for (int t = 1; t <= 3; ++t)
    EXPECT_TRUE(inside(rectOf(m, "MainCanvas/Page/SidePanel/Tape" + std::to_string(t)), shown)) << t;
}

TEST(StartMenu, EachControlsChapterHasItsWayToTheOtherAndShowsOnlyItsOwnWords) {
  StartMenu m(splashSeen);
  m.frames(35);
  m.find("TutorialCanvas/Page")->setActive(true);
  m.frame();
  tv::UiService* ui = tv::UiService::of(m.e);
  const std::string B = "TutorialCanvas/Page/Backdrop/";
  struct Chapter {
    const char* nav;
    tv::Vec2 navAt;
    const char *own, *ownBody, *other, *otherBody;
  };
  // The order is part of the test: the tap at the end of the first round brings up chapter 2,
  // which the second round then expects to find.
  for (const Chapter& c : {Chapter{"Ch1Next", {310, 0}, "Ch1Title", "Ch1Body", "Ch2Title", "Ch2Body"},
                           Chapter{"Ch2Prev", {-310, 0}, "Ch2Title", "Ch2Body", "Ch1Title", "Ch1Body"}}) {
    tv::GameObject* nav = m.find(B + c.nav);
    ASSERT_TRUE(nav && nav->activeInHierarchy()) << c.nav;
    // The button's place is the same fixed offset whichever chapter shows, one to the right and
    // one to the left of the window's middle.
    EXPECT_EQ(m.get<tv::RectTransform>(B + c.nav)->anchoredPosition(), c.navAt);
    const tv::Rect window = rectOf(m, "TutorialCanvas/Page/Backdrop"), button = rectOf(m, B + c.nav);
    EXPECT_TRUE(inside(button, window)) << c.nav;
    for (const char* t : {c.own, c.ownBody}) EXPECT_FALSE(overlap(button, rectOf(m, B + "Chapters/" + t))) << t;
    // Both chapters exist all the time and the holder slides; the other chapter's words have to
    // lie wholly outside the window.
    for (const char* t : {c.other, c.otherBody}) EXPECT_FALSE(overlap(window, rectOf(m, B + "Chapters/" + t))) << t;
    ui->tap(button.center());
    m.frames(20);
  }
  // Two taps, there and back, have to bring the holder to where it began, with no offset left
  // over.
  EXPECT_NEAR(m.find(B + "Chapters")->transform().localPosition().x, 0, 1e-3) << "back on chapter 1";
}

TEST(StartMenu, AStoredLanguageTheTablesDoNotKnowShowsEnglishAndNoErrorLabel) {
  StartMenu m([](tv::Engine& e) { PrefKeys::language.set(e.prefs(), "XX"); });
  for (const char* page : {"LoaderCanvas/LoaderPage", "TutorialCanvas/Page", "MoreInfoCanvas/Page", "ExtrasCanvas/Page",
                           "StorySelectorCanvas", "SetNameCanvas"})
    m.find(page)->setActive(true);
  m.e.scenes().loadScene("Settings", tv::LoadMode::Additive);
  m.frames(3);
  int texts = 0;
  // Passing true includes texts on inactive objects, so captions that are still hidden are checked
  // too.
  for (tv::Text* t : m.e.findObjectsOfType<tv::Text>(true)) {
    ++texts;
    EXPECT_EQ(t->text.find("ERROR"), std::string::npos) << t->gameObject()->name;
  }
  // Makes sure the loop had something to check; with no texts found it would pass without testing
  // anything.
  EXPECT_GT(texts, 50);
  EXPECT_EQ(text(m, "MainCanvas/Page/Campaign/Label"), "PLAY");  // its row in English
  // English is a fallback for display. The stored choice is left as it was and not rewritten to
  // EN.
  EXPECT_EQ(PrefKeys::language.get(m.prefs()), "XX");
}

TEST(StartMenu, PadNavigationInTheSettingsFramesTheSelectedControlAndLeavesFacesAndCaptions) {
  StartMenu m([](tv::Engine& e) { e.service<tv::Input>()->script().padConnect(1, "Pad"); });
  m.frame();
  m.e.scenes().loadScene("Settings", tv::LoadMode::Additive);
  const std::string S = "SettingsCanvas/Panel/";
  const char* controls[] = {"SoundSwitch",    "MusicSwitch",   "GraphicsSwitch", "AutoSwitch",
                            "GraphicsButton", "ControlButton", "Close"};
  std::vector<tv::Color> faces;
  // The colours are noted before a frame has run with the scene loaded, so they are the untouched
  // ones that no selection has altered.
  for (const char* c : controls) faces.push_back(m.get<tv::Image>(S + c)->color);
  std::vector<tv::Text*> captions;
  for (tv::Text* t : m.find("SettingsCanvas/Panel")->getComponentsInChildren<tv::Text>(true)) captions.push_back(t);
  std::vector<tv::Color> captionColors;
  for (tv::Text* t : captions) captionColors.push_back(t->color);
  auto* nav = m.get<Controller_buttons_script>("SettingsCanvas");
  // The first round sees control 0 selected. The stick push scripted at its end takes effect in
  // the two frames that open the second round, which then expects control 1.
  for (int selected : {0, 1}) {
    m.frames(2);
    ASSERT_TRUE(nav->joystickConnected);
    ASSERT_EQ(nav->buttonNum, selected);
    for (size_t i = 0; i < std::size(controls); ++i) {
      const std::string c = controls[i];
      EXPECT_EQ(m.get<tv::Image>(S + c)->color, faces[i]) << c;
      // Each control has a sibling image named after it with Frame added, and the selection is
      // shown there: full opacity for the selected one, 0.3 for the rest.
      auto* frame = m.get<tv::Image>(S + c + "Frame");
      ASSERT_TRUE(frame) << c;
      EXPECT_EQ(frame->color.a, static_cast<int>(i) == selected ? 1.0f : 0.3f) << c;
      // The frame has to enclose its control, so that it is visible around the face.
      EXPECT_TRUE(inside(rectOf(m, S + c), rectOf(m, S + c + "Frame"))) << c;
    }
    for (size_t i = 0; i < captions.size(); ++i)
      EXPECT_EQ(captions[i]->color, captionColors[i]) << captions[i]->gameObject()->name;
    // One step to the right.
    const uint64_t f = m.e.time().frameCount() + 1;
    // Pushed for one frame and then centred, so that the selection moves by a single step.
    m.input().script().axis(f, "Horizontal", 1);
    m.input().script().axis(f + 1, "Horizontal", 0);
  }
}
