// The level HUD as a player meets it: the canvas's layout in both level scenes, pausing over the
// records, the end panel's grade and records, and the "Menu" button.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/CubeMover.h"
#include "core/Input_script.h"
#include "core/PrefKeys.h"
#include "core/Times.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Format.h"
#include "engine/input/Input.h"
#include "engine/platform/Preferences.h"
#include "engine/render/ImageEffects.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "support/LevelWorld.h"
#include "ui/Debug_Setting_Buttons.h"
#include "ui/PausePanel_script.h"
#include "ui/UI_script.h"

namespace {

// Drives the level HUD through a whole opened level scene rather than a bare canvas. Level opens
// the scene, runs two frames and collects every log line above Info; the tests then act through
// the Escape key, UI_script's own methods or finish(), and read back the objects, the texts and
// the preferences. Preferences are both input and output: records are written before a pause or an
// end so that the panels have something to show, and are read again afterwards. Tests with a table
// of cases open a new Level for each case wherever the outcome depends on stored state.
struct Level : tv::test::LevelWorld {
  std::vector<std::string> warnings;
  explicit Level(const std::string& scene = "Level_1") {
    // The sink goes in before open(), so warnings raised while the scene loads are caught too. It
    // holds this, so a Level must stay at the address where it was built.
    engine.log().addSink([this](tv::Log::Level l, const std::string& line) {
      if (l != tv::Log::Level::Info) warnings.push_back(line);
    });
    PrefKeys::playStartIfZero.set(engine.prefs(), 1);  // the prologue seen: time runs whole
    // An EXPECT, because the ASSERT macros return from the function and cannot be used in a
    // constructor.
    EXPECT_TRUE(open(scene));
    frames(2);
  }
  tv::GameObject* hudObj() { return engine.findWithTag("UI"); }
  UI_script* hud() { return hudObj()->getComponent<UI_script>(); }
  tv::Preferences& prefs() { return engine.prefs(); }
  std::string textAt(const std::string& path) {
    tv::GameObject* go = engine.find(path);
    EXPECT_TRUE(go) << path;
    // A missing object is reported above and gives an empty text, so the test goes on instead of
    // crashing. An object that is found must carry a Text.
    return go ? go->getComponent<tv::Text>()->text : "";
  }
  void pressEscape() {
    auto& s = engine.service<tv::Input>()->script();
    // Scripted keys are bound to frame numbers: down in the next frame, up in the one after.
    // Running exactly these two frames leaves the key released, so a second call is a fresh press.
    const uint64_t f = engine.time().frameCount() + 1;
    s.key(f, "escape", true);
    s.key(f + 1, "escape", false);
    frames(2);
  }
  void finish(float seconds, int evasions) {
    CubeMover* avatar = findAvatar();
    // The avatar's timer and evasion count are what the end of the level reports, so both must be
    // set before EndLevel() runs.
    avatar->playerTimer = seconds;
    avatar->timesEvaded = evasions;
    hud()->EndLevel();
  }
};

}  // namespace

TEST(HudLayout, BothLevelsCarryTheWholeCanvas) {
  for (const char* scene : {"Level_1", "CombineTest"}) {
    Level l(scene);
    // The message after << is evaluated only when the expectation fails, so front() is not called
    // on an empty list.
    EXPECT_TRUE(l.warnings.empty()) << scene << ": " << l.warnings.front();
    tv::Transform& ui = l.hudObj()->transform();
    // Children are looked up by position below, up to index 21, so a canvas with fewer than 22
    // must stop the test here. Moving a child in the scene breaks these lookups as well.
    ASSERT_GE(ui.childCount(), 22) << scene;
    // The boss ending fades child 17 to white; the avatar's scrub speed reads child 21.
    tv::GameObject* white = ui.child(17)->gameObject();
    EXPECT_TRUE(white->getComponent<tv::Image>()) << scene;
    EXPECT_FALSE(white->activeSelf()) << scene;
    EXPECT_EQ(ui.child(21)->gameObject()->tag, "RecallSlider") << scene;
    EXPECT_TRUE(ui.child(21)->gameObject()->getComponent<tv::Slider>()) << scene;
    EXPECT_TRUE(l.engine.findWithTag("Times") && l.engine.findWithTag("Utility")) << scene;
    UI_script* hud = l.hud();
    // The level number is the build index less one: Level_1 has level 1, so its build index is 2.
    EXPECT_EQ(hud->level, l.engine.scenes().activeScene()->buildIndex - 1) << scene;
    EXPECT_EQ(hud->isNarrativeLevel, std::string(scene) == "CombineTest");
    EXPECT_FALSE(hud->endPanel->activeSelf());
    EXPECT_FALSE(hud->pausePanel->activeSelf());
    EXPECT_FALSE(hud->orthosizeSlider->activeSelf());
    EXPECT_TRUE(hud->cameraBlur && !hud->cameraBlur->enabled());
    // The entry cover fades away within its first second.
    EXPECT_TRUE(hud->startBlack->activeSelf());
    l.frames(70);
    EXPECT_FALSE(hud->startBlack->activeSelf()) << scene;
  }
}

TEST(HudLayout, DeveloperButtonsWaitForTheDebugSwitchAndTheHintClearsThePausePanel) {
  for (const char* scene : {"Level_1", "CombineTest", "memory_chase"}) {
    Level l(scene);
    auto* debug = l.hudObj()->getComponent<Debug_Setting_Buttons>();
    ASSERT_TRUE(debug) << scene;
    for (const char* b : {"HUD/DebugToggle", "HUD/CleanScreen"}) {
      // The first four characters, "HUD/", are cut off and the rest is looked up from the canvas's
      // transform, because the engine's find() does not reach inactive objects and these buttons
      // start hidden.
      tv::Transform* t = l.hudObj()->transform().find(std::string(b).substr(4));
      tv::GameObject* go = t ? t->gameObject() : nullptr;
      ASSERT_TRUE(go) << scene << " " << b;
      EXPECT_FALSE(go->activeSelf()) << scene << " " << b;
      // Compares object identity, so the list must hold this very button and not another of the
      // same name.
      EXPECT_TRUE(std::any_of(debug->debugButtons.begin(), debug->debugButtons.end(),
                              [go](const tv::Ref<tv::GameObject>& d) { return d.get() == go; }))
          << scene << " " << b;
    }
    // Pausing first makes the panel active; find() would not reach its backdrop otherwise.
    l.pressEscape();
    const tv::Rect panel = l.engine.find("HUD/PausePanel/Backdrop")->getComponent<tv::RectTransform>()->screenRect();
    const tv::Rect hint = l.engine.find("HUD/SeenHint")->getComponent<tv::RectTransform>()->screenRect();
    // The two must not overlap vertically; touching edges are accepted. With a panel from 100 to
    // 400, the hint has to start at 400 or more, or end at 100 or less. Testing both sides makes
    // the check independent of which way y grows.
    EXPECT_TRUE(hint.y >= panel.y + panel.height || hint.y + hint.height <= panel.y) << scene;
  }
}

TEST(HudPause, FreezesTheLevelOverItsRecordsAndResumes) {
  Level l;
  UI_script* hud = l.hud();
  // The records below are written under level 1, so the test means nothing if the HUD takes itself
  // for another level.
  ASSERT_EQ(hud->level, 1);
  // Written after the scene has opened, so the panel has to read the records when the pause comes
  // and not only at load.
  PrefKeys::personalRecord(1).set(l.prefs(), 42.5f);
  PrefKeys::escapedLevel(1).set(l.prefs(), 1);
  l.pressEscape();
  EXPECT_TRUE(hud->paused);
  EXPECT_EQ(l.engine.time().timeScale(), 0);
  EXPECT_TRUE(hud->pausePanel->activeSelf());
  EXPECT_TRUE(hud->cameraBlur->enabled());
  EXPECT_TRUE(hud->orthosizeSlider->activeSelf());
  EXPECT_FALSE(hud->recallSlider->gameObject()->activeSelf());
  EXPECT_EQ(l.textAt("HUD/PausePanel/Title"), "LEVEL 1");
  EXPECT_EQ(l.textAt("HUD/PausePanel/Record"), "42.50");
  // The expected text is built from the par table, so changing the par does not break this test.
  EXPECT_EQ(l.textAt("HUD/PausePanel/Par"), "UNDER " + tv::format::number(Times::parOf(1), 2));
  const float stood = l.findAvatar()->playerTimer;
  l.frames(30);
  EXPECT_FLOAT_EQ(l.findAvatar()->playerTimer, stood);

  // Time scale is 0 here, so this also shows that the key is still handled while game time stands
  // still.
  l.pressEscape();
  EXPECT_FALSE(hud->paused);
  EXPECT_EQ(l.engine.time().timeScale(), 1);
  EXPECT_FALSE(hud->pausePanel->activeSelf());
  EXPECT_FALSE(hud->cameraBlur->enabled());
  EXPECT_FALSE(hud->orthosizeSlider->activeSelf());
}

TEST(HudPause, ResumingDuringARewindKeepsTimeStoppedAndTheSlidersUp) {
  Level l;
  UI_script* hud = l.hud();
  hud->PressPause();
  // Set between the two presses: the first one pauses, the second one resumes and finds the rewind
  // running.
  l.findHub()->recalling = true;  // the pause came in the middle of a rewind
  hud->PressPause();
  EXPECT_EQ(l.engine.time().timeScale(), 0);
  EXPECT_TRUE(hud->recallSlider->gameObject()->activeSelf());
  EXPECT_TRUE(hud->recallSlider2->gameObject()->activeSelf());
}

TEST(HudPause, MenuIsIgnoredWhileTheTerminalOverlayIsLoaded) {
  Level l;
  // Loaded additively, so the level and its HUD stay in place under the overlay.
  l.engine.scenes().loadScene("InfoTerminal", tv::LoadMode::Additive);
  l.frames(1);
  l.pressEscape();
  EXPECT_FALSE(l.hud()->paused);
  EXPECT_FALSE(l.hud()->pausePanel->activeSelf());
}

TEST(HudPause, PowersFollowUndetectedAndUnderPar) {
  // Slow motion is open in every case. Either condition alone opens the decoy, and both together
  // open the rewind as well. A record of 0 stands for no record, so it does not count as under
  // par.
  struct Case {
    bool undetected;
    float record;
    bool decoy, rewind;
  } cases[] = {
      {false, 0, false, false},
      {true, 0, true, false},
      {false, 1, true, false},  // one second is under any par
      {true, 1, true, true},
  };
  for (const Case& c : cases) {
    Level l;
    PrefKeys::undetectedLevel(1).set(l.prefs(), c.undetected ? 1 : 0);
    PrefKeys::personalRecord(1).set(l.prefs(), c.record);
    // No frame runs between this call and the checks, so the powers must have their colours by the
    // time PressPause() returns.
    l.hud()->PressPause();
    auto* panel = l.hud()->pausePanel->getComponent<PausePanel_script>();
    EXPECT_EQ(panel->slowmoPower->color, panel->unlockedColor);
    EXPECT_EQ(panel->decoyPower->color == panel->unlockedColor, c.decoy) << c.undetected << " " << c.record;
    EXPECT_EQ(panel->rewindPower->color == panel->unlockedColor, c.rewind) << c.undetected << " " << c.record;
  }
}

TEST(HudEndPanel, GradesByTimeAndEvasions) {
  // With a par of 90 the cases sit on the edges of the bands. Under par gives S without evasions
  // and A with one; 90 is already B, and each further ten seconds costs a grade: 99.99 is B, 100
  // is C, 110 is D and 120 is E. From par on evasions no longer matter: 99.99 with three is still
  // B.
  struct Case {
    float t;
    int e;
    const char* grade;
  } cases[] = {{89.99f, 0, "S"}, {89.99f, 1, "A"}, {90.0f, 0, "B"},   {99.99f, 3, "B"},
               {100, 0, "C"},    {110, 0, "D"},    {119.99f, 0, "D"}, {120.0f, 0, "E"}};
  for (const Case& c : cases) EXPECT_EQ(UI_script::Grade(c.t, c.e, 90), c.grade) << c.t << " " << c.e;
}

TEST(HudEndPanel, FinishingShowsTheRunAndWritesTheRecords) {
  Level l;
  // Set before the run ends. The hard mode record is expected to be 1 below, while the next test
  // leaves this key alone and expects 0.
  PrefKeys::slowmo.set(l.prefs(), 1);
  l.finish(89.99f, 0);
  UI_script* hud = l.hud();
  EXPECT_TRUE(hud->endPanel->activeSelf());
  EXPECT_EQ(l.textAt("HUD/EndPanel/Level"), "LEVEL 1");
  EXPECT_EQ(l.textAt("HUD/EndPanel/Grade"), "S");
  EXPECT_EQ(l.textAt("HUD/EndPanel/Time"), "89.99 sec");
  EXPECT_EQ(l.textAt("HUD/EndPanel/Evasions"), "UNDETECTED");
  EXPECT_EQ(l.textAt("HUD/EndPanel/PersonalBest"), "89.99");
  EXPECT_FLOAT_EQ(PrefKeys::personalRecord(1).get(l.prefs()), 89.99f);
  EXPECT_EQ(PrefKeys::escapedLevel(1).get(l.prefs()), 1);
  EXPECT_EQ(PrefKeys::undetectedLevel(1).get(l.prefs()), 1);
  EXPECT_EQ(PrefKeys::escapedLevelHardmode(1).get(l.prefs()), 1);
  // Once the end panel is up, the run can no longer be paused or rewound from the HUD.
  EXPECT_FALSE(hud->PauseButton->activeSelf());
  EXPECT_FALSE(hud->RewindButon->getComponent<tv::Button>()->interactable);
  // Offline (no score server set): the post shows the offline look once its request fails.
  EXPECT_TRUE(hud->scoresPosted);
  l.frames(1);
  EXPECT_EQ(hud->WifiButtonImg->sprite, hud->wifiOffSprite);

  // A second end while the panel is up changes nothing.
  l.finish(10, 4);
  // Ten seconds would beat the stored 89.99 and four evasions would turn the S into an A, so
  // unchanged values show that the second call reached neither the panel nor the record.
  EXPECT_EQ(l.textAt("HUD/EndPanel/Grade"), "S");
  EXPECT_FLOAT_EQ(PrefKeys::personalRecord(1).get(l.prefs()), 89.99f);
}

TEST(HudEndPanel, ARecordOnlyWhenFasterAndEscapesAlways) {
  // A stored 50 survives a run of 60 and gives way to one of 40. A stored 0 means no record yet,
  // so 95.4 is kept although it is the larger number.
  struct Case {
    float stored, run, kept;
    int evasions;
    const char* evasionText;
  } cases[] = {{50, 60, 50, 2, "2 EVASIONS"}, {50, 40, 40, 1, "1 EVASION"}, {0, 95.4f, 95.4f, 1, "1 EVASION"}};
  for (const Case& c : cases) {
    Level l;
    PrefKeys::personalRecord(1).set(l.prefs(), c.stored);
    l.finish(c.run, c.evasions);
    EXPECT_FLOAT_EQ(PrefKeys::personalRecord(1).get(l.prefs()), c.kept) << c.run;
    EXPECT_EQ(PrefKeys::escapedLevel(1).get(l.prefs()), 1) << c.run;
    EXPECT_EQ(PrefKeys::undetectedLevel(1).get(l.prefs()), 0) << c.run;
    EXPECT_EQ(PrefKeys::escapedLevelHardmode(1).get(l.prefs()), 0) << c.run;
    EXPECT_EQ(l.textAt("HUD/EndPanel/Evasions"), c.evasionText);
    // The panel shows the best time and not the run's: a run of 60 against a stored 50 shows
    // "50.00".
    EXPECT_EQ(l.textAt("HUD/EndPanel/PersonalBest"), tv::format::number(c.kept, 2));
  }
}

TEST(HudEndPanel, UndetectedIsWrittenBeforeTheOnceOnlyGuard) {
  Level l;
  l.hud()->scoresPosted = true;  // a post already went out in this scene
  l.finish(30, 0);
  EXPECT_EQ(PrefKeys::undetectedLevel(1).get(l.prefs()), 1);
  // exists() tells a key that was never written from one that holds 0, which comparing the value
  // would not.
  EXPECT_FALSE(PrefKeys::personalRecord(1).exists(l.prefs()));
  EXPECT_FALSE(PrefKeys::escapedLevel(1).exists(l.prefs()));
}

TEST(HudEndPanel, ANarrativeLevelGoesOnWithoutThePanel) {
  Level l("CombineTest");
  // A narrative level moves the load point on by one when it ends, here from 3 to 4, instead of
  // writing a record.
  PrefKeys::combinedLoadPoint.set(l.prefs(), 3);
  ASSERT_TRUE(l.hud()->isNarrativeLevel);
  l.finish(20, 0);
  EXPECT_FALSE(l.hud()->endPanel->activeSelf());
  EXPECT_FALSE(PrefKeys::personalRecord(l.hud()->level).exists(l.prefs()));
  EXPECT_EQ(PrefKeys::combinedLoadPoint.get(l.prefs()), 4);
}

TEST(HudSound, TheButtonMutesAndRestoresTheListener) {
  Level l;
  // The stored value is reversed: 0 stands for full volume and 1 for mute.
  PrefKeys::VolumeReverse.set(l.prefs(), 0);
  UI_script* hud = l.hud();
  hud->listener->volume = 1;
  hud->PressSoundButton();
  EXPECT_EQ(hud->listener->volume, 0);
  EXPECT_FLOAT_EQ(PrefKeys::VolumeReverse.get(l.prefs()), 1);
  EXPECT_EQ(hud->soundButtonImg->sprite, hud->audioMuteSprite);
  hud->listener->volume = 0.5f;  // anything but exactly 1 comes back on
  hud->PressSoundButton();
  // The volume goes back to full, not to the 0.5 it had before the press.
  EXPECT_EQ(hud->listener->volume, 1);
  EXPECT_FLOAT_EQ(PrefKeys::VolumeReverse.get(l.prefs()), 0);
}
