// The menu's smaller pieces on their own: the splash, the title, the chapter slider, the loading
// scene, the level records and the button bindings a scene declares.
#include <gtest/gtest.h>

#include "core/Achievements.h"
#include "core/EndGoal.h"
#include "core/LevelEnd_continuous.h"
#include "core/LoadingScreen.h"
#include "core/PrefKeys.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "hacking/SecurityTerminal.h"
#include "support/StartMenuWorld.h"
#include "ui/ChapterSlider.h"
#include "ui/Orvandel_startmenu.h"
#include "ui/title_script.h"

using menutest::StartMenu;

// Checks each piece by stepping frames by hand and reading its public fields, texts and colours.
// The splash, loading and level tests run in the StartMenu world, where passing false leaves the
// test to load its own scene; the title, chapter, record and binding tests build just the objects
// they need in a bare engine. Selected levels, volumes and records reach the code through
// preferences, so they are set before the scene loads or the panel refreshes. Where a component
// reads its fields on waking, its object is kept inactive until they are filled.
TEST(MenuSplash, ShownOncePerRunAndFadedOnGameTime) {
  StartMenu m;
  auto* splash = m.get<Orvandel_startmenu>("SplashCanvas");
  // The pointer is taken while the overlay is active; once it is hidden, find() no longer reaches
  // it and the checks below still need it.
  tv::GameObject* overlay = m.find("SplashCanvas/Splash");
  auto* dot1 = m.get<tv::Image>("SplashCanvas/Splash/Dot1");
  // Stopping game time separates the two clocks: whatever still changes in the loop below must run
  // on real time.
  m.e.time().setTimeScale(0);
  const float angle = splash->angle;
  bool dotsMoved = false;
  const float dotAlpha = dot1->color.a;
  // The timer and the dots run on real time; the wheel and the fade on game time.
  for (int i = 0; i < 7 * 60 + 30; ++i) {
    m.frame();
    // Remembers any change along the way, since a pulsing dot may be back at its first alpha when
    // the loop ends.
    dotsMoved = dotsMoved || dot1->color.a != dotAlpha;
  }
  EXPECT_TRUE(dotsMoved);
  EXPECT_TRUE(m.logged("splash closed"));
  EXPECT_FLOAT_EQ(splash->angle, angle);
  // "splash closed" is logged when the timer runs out, but the overlay is still there: closing
  // only begins the fade, and that waits for game time.
  EXPECT_TRUE(overlay->activeSelf());
  EXPECT_FALSE(splash->splashIsClosed);
  m.e.time().setTimeScale(1);
  // Half way through the fade the name has faded with the background and the wheel.
  auto* name = m.get<tv::Text>("SplashCanvas/Splash/Name");
  const float nameAlpha = name->color.a;
  m.frames(15);
  // The wheel's alpha serves as the fade factor, and the name must be its own starting alpha times
  // that factor. Fading on its own curve, or from 1 instead of nameAlpha, would fail here.
  EXPECT_NEAR(name->color.a, nameAlpha * m.get<tv::Image>("SplashCanvas/Splash/Wheel")->color.a, 1e-4f);
  EXPECT_LT(name->color.a, nameAlpha * 0.6f);
  // Together with the 15 above this makes 32 frames, the same count that clears the short fade on
  // the second visit below.
  m.frames(17);
  EXPECT_TRUE(splash->splashIsClosed);
  EXPECT_FALSE(overlay->activeSelf());

  // Back to the menu in the same run: no splash, gone half a second later.
  m.loadMenu();
  EXPECT_TRUE(m.logged("game has been loaded already"));
  // Loading the menu again builds new objects, so the splash has to be fetched anew.
  splash = m.get<Orvandel_startmenu>("SplashCanvas");
  m.frames(32);
  EXPECT_TRUE(splash->splashIsClosed);
  // The marker outlives the scene, so a return to the menu must not add a second one.
  EXPECT_EQ(m.e.findAllWithTag("LoadedCheck").size(), 1u);
}

TEST(MenuTitle, FlashesItsLinesEveryFourthStep) {
  tv::EngineOptions o;
  o.assetDir = TOVIKA_FIXTURE_DIR "/ui";
  tv::Engine e(o);
  tv::GameObject* go = e.createObject("Title");
  go->setActive(false);  // as a scene builds it: fields set before it wakes
  go->addComponent<tv::RectTransform>();
  auto* t = go->addComponent<tv::Text>();
  go->addComponent<title_script>()->titleString = "title_one_line";
  go->setActive(true);
  std::vector<std::string> shown;
  for (int i = 0; i < 8; ++i) {
    e.frame(1.0f / 60.0f);
    shown.push_back(t->text);
    EXPECT_LE(t->color.a, 0.7f);
  }
  // The line shows from the fourth physics step on.
  EXPECT_EQ(shown[2], title_script::kTitle);
  EXPECT_EQ(shown[3], "ONLY LINE");
  EXPECT_EQ(shown[7], "ONLY LINE");
}

TEST(MenuTitle, MissingLinesLeaveTheTitle) {
  tv::EngineOptions o;
  o.assetDir = TOVIKA_FIXTURE_DIR "/ui";
  tv::Engine e(o);
  tv::GameObject* go = e.createObject("Title");
  go->addComponent<tv::RectTransform>();
  auto* t = go->addComponent<tv::Text>();
  // Inactive while the script is added, so it does not wake before titleString is set.
  go->setActive(false);
  go->addComponent<title_script>()->titleString = "no_such_lines";
  go->setActive(true);
  // Thirty frames pass a fourth step seven times, so a flash with no line to show would have been
  // seen.
  for (int i = 0; i < 30; ++i) e.frame(1.0f / 60.0f);
  EXPECT_EQ(t->text, title_script::kTitle);
}

TEST(MenuChapters, SlidesToTheChosenPageAndIgnoresOthers) {
  tv::Engine e;
  tv::GameObject* go = e.createObject("Chapters");
  auto* s = go->addComponent<ChapterSlider>();
  s->SkipToChapter(3);
  // There is no page 3, so the target stays at the origin.
  EXPECT_TRUE(tv::math::approxEqual(s->destPos, tv::Vec3(0)));
  s->SkipToChapter(2);
  e.frame(1.0f / 60.0f);
  e.frame(1.0f / 60.0f);
  const float x = go->transform().localPosition().x;
  EXPECT_LT(x, 0);
  // Called in mid-slide: the next frame must already move back to the right, from the current
  // position and without finishing the slide to page 2.
  s->SkipToChapter(1);  // turns around from where it stands
  e.frame(1.0f / 60.0f);
  EXPECT_GT(go->transform().localPosition().x, x);
  for (int i = 0; i < 20; ++i) e.frame(1.0f / 60.0f);
  EXPECT_TRUE(tv::math::approxEqual(go->transform().localPosition(), tv::Vec3(0)));
}

TEST(MenuLoading, HandsOverTheSelectedSceneAndTheMusic) {
  struct Case {
    int selected;
    const char* loads;
    float volumeAfter;  // -1: the music is gone
  };
  // Level 3 fades the music towards the stored 0.3, 51 towards silence, and 50 removes it. 500
  // lies past the build list, so the menu is loaded instead and the music keeps its 0.8.
  for (Case c :
       {Case{3, "CombineTest", 0.3f}, Case{51, "Intro", 0}, Case{50, "Ending", -1}, Case{500, "startMenu", 0.8f}}) {
    StartMenu m({}, false);
    PrefKeys::SelectedLevel.set(m.prefs(), c.selected);
    PrefKeys::BGM_volume.set(m.prefs(), 0.3f);
    tv::GameObject* music = m.e.createObject("Music");
    music->tag = "BGM";
    auto* src = music->addComponent<tv::AudioSource>();
    src->volume = 0.8f;
    // Without this the music would go away with its scene, and the loading scene would have
    // nothing to hand over.
    m.e.dontDestroyOnLoad(music);
    m.e.scenes().loadScene("loadingScreen");
    bool loaded = false;
    for (int i = 0; i < 200; ++i) {
      m.frame();
      // Checked after every frame and remembered, so it counts even if the scene is replaced again
      // before the loop ends.
      loaded = loaded || m.e.scenes().isLoaded(c.loads);
    }
    EXPECT_TRUE(loaded) << c.selected;
    if (c.selected == 500) {
      EXPECT_TRUE(m.logged("too high"));
    }
    tv::GameObject* still = m.e.findWithTag("BGM");
    // When the music is gone, src points to a destroyed component, so it is read only in the other
    // branch.
    if (c.volumeAfter < 0) {
      EXPECT_EQ(still, nullptr);
    } else {
      ASSERT_TRUE(still) << c.selected;
      // The fade may be cut short by the load; it only ever moves toward its target.
      if (c.selected == 3) {
        EXPECT_LE(src->volume, 0.3f + 1e-4f);
      }
      if (c.selected == 51) {
        EXPECT_LT(src->volume, 0.8f);
      }
      if (c.selected == 500) {
        EXPECT_FLOAT_EQ(src->volume, 0.8f);
      }
    }
  }
}

TEST(MenuRecords, AchievementsAndPowersOfALevel) {
  // One power is always lit, and being undetected and being under par add one each. For level 3,
  // 60.5 is under par and 67.34 is not. A record of 0 means none, so an undetected run without a
  // time lights two. Level 41 gets no credit for its time, even at 5 seconds.
  struct Case {
    int level;
    float record;
    bool undetected;
    bool underPar;
    int lit;  // powers lit
  };
  for (Case c : {Case{3, 60.5f, true, true, 3}, Case{3, 70, false, false, 1}, Case{3, 67.34f, false, false, 1},
                 Case{3, 0, true, false, 2}, Case{41, 5, false, false, 1}}) {
    tv::Engine e;
    tv::GameObject* go = e.createObject("Panel");
    auto* a = go->addComponent<Achievements>();
    // Pointers to the panel's fields let one loop give each of the seven its own image.
    for (auto* img : {&a->escape_check, &a->undetected_check, &a->less_than_check, &a->hardMode_check, &a->slowmo,
                      &a->decoy, &a->rewind}) {
      tv::GameObject* o = e.createObject("img", &go->transform());
      o->addComponent<tv::RectTransform>();
      *img = tv::Ref<tv::Image>(o->addComponent<tv::Image>());
    }
    // The sprites are empty, but they are two separate objects, and the checks below compare
    // pointers.
    a->achieved_sprite = std::make_shared<tv::Sprite>();
    a->notAchieved_sprite = std::make_shared<tv::Sprite>();
    a->level = c.level;
    PrefKeys::personalRecord(c.level).set(e.prefs(), c.record);
    PrefKeys::undetectedLevel(c.level).set(e.prefs(), c.undetected ? 1 : 0);
    PrefKeys::escapedLevel(c.level).set(e.prefs(), 1);
    a->Refresh();
    EXPECT_EQ(a->less_than_check->sprite, c.underPar ? a->achieved_sprite : a->notAchieved_sprite) << c.record;
    EXPECT_EQ(a->escape_check->sprite, a->achieved_sprite);
    // Each comparison counts as 0 or 1, so the sum is the number of lit powers.
    const int lit = (a->slowmo->color == a->unlockedPower_color) + (a->decoy->color == a->unlockedPower_color) +
                    (a->rewind->color == a->unlockedPower_color);
    EXPECT_EQ(lit, c.lit) << c.record;
  }
}

TEST(MenuRecords, LevelExitOpensOnceItsTerminalsAreUnlocked) {
  StartMenu m({}, false);
  m.e.scenes().loadScene("Level_1");
  m.frame();
  tv::GameObject* exitObj = m.e.createObject("Exit");
  auto* exit = exitObj->addComponent<LevelEnd_continuous>();
  m.frames(2);
  // An empty list must not pass for "all terminals unlocked", or the exit would open before it has
  // collected any.
  EXPECT_FALSE(exit->unlocked);  // nothing collected yet
  // Collects the level's terminal, moves the exit to its locked layer and finds the player.
  exit->FetchTerminals();
  EXPECT_EQ(exit->terminals.size(), 1u);
  EXPECT_EQ(exitObj->layer, LevelEnd_continuous::kLockedLayer);
  EXPECT_TRUE(exit->player);
  m.frame();
  EXPECT_FALSE(exit->unlocked);
  // The exit notices the change by itself in the next frame; nothing calls it.
  exit->terminals_scripts[0]->unlocked = true;
  m.frame();
  EXPECT_TRUE(exit->unlocked);
}

TEST(MenuBindings, SceneButtonsCallTheirHandlersWithTheirArgument) {
  tv::Engine e;
  tv::Scene* s = e.scenes().createScene("bindings");
  // The first two bindings are valid and pass a number and a bool. The third names a method that
  // ChapterSlider does not have.
  const auto desc = nlohmann::json::parse(R"({"children": [
    {"name": "Target", "components": [{"type": "ChapterSlider"}]},
    {"name": "Hidden"},
    {"name": "B", "components": [{"type": "RectTransform"}, {"type": "Button", "fields": {"onClick": [
      {"target": {"ref": "Target"}, "component": "ChapterSlider", "method": "SkipToChapter", "arg": 2},
      {"target": {"ref": "Hidden"}, "component": "GameObject", "method": "SetActive", "arg": false},
      {"target": {"ref": "Target"}, "component": "ChapterSlider", "method": "NoSuchHandler"}]}}]}]})");
  std::vector<std::string> warnings;
  e.log().addSink([&](tv::Log::Level l, const std::string& line) {
    if (l != tv::Log::Level::Info) warnings.push_back(line);
  });
  ASSERT_TRUE(e.scenes().instantiateDescription(desc, s, nullptr, "bindings"));
  // The bad binding is reported while the scene is built, before any press, and it does not stop
  // the other two from working.
  EXPECT_EQ(warnings.size(), 1u);
  e.find("B")->getComponent<tv::Button>()->press();
  EXPECT_FLOAT_EQ(e.find("Target")->getComponent<ChapterSlider>()->destPos.x, ChapterSlider::kPage2X);
  // The object still exists, but SetActive(false) has put it out of reach of find().
  EXPECT_EQ(e.find("Hidden"), nullptr);
}

TEST(MenuLevels, LevelOneIsAChamberWithARobotATerminalAndAnExit) {
  StartMenu m({}, false);
  PrefKeys::SelectedLevel.set(m.prefs(), 2);
  m.e.scenes().loadScene("loadingScreen");
  // Stops as soon as the level is active, with ten frames as the limit, so a hand-over that never
  // comes fails at the ASSERT below instead of hanging.
  for (int i = 0; i < 10 && m.active() != "Level_1"; ++i) m.frame();
  ASSERT_EQ(m.active(), "Level_1");
  m.frames(2);
  EXPECT_TRUE(m.warnings.empty()) << m.warnings.front();
  EXPECT_EQ(m.e.findAllWithTag("Enemy").size(), 1u);
  EXPECT_EQ(m.e.findObjectsOfType<SecurityTerminal>().size(), 1u);
  tv::GameObject* end = m.e.findWithTag("End");
  ASSERT_TRUE(end && end->getComponent<EndGoal>());
  // The level has to start with its exit locked, as its one terminal has not been hacked yet.
  EXPECT_FALSE(end->getComponent<EndGoal>()->unlocked);
  EXPECT_TRUE(m.e.findWithTag("UI") && m.e.findWithTag("Player"));
}
