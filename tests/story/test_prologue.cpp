// The prologue: the dots gather under a held pointer (or by themselves after a scaled second of
// idling), the camera and the avatar's copy rise, the grey ramp runs and the folder hands over to
// play; and the narration's six sentences.
#include <gtest/gtest.h>

#include "core/LocalizationManager.h"
#include "core/PrefKeys.h"
#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/platform/Preferences.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageEffects.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Graphic.h"
#include "story/First_level_tovika_text.h"
#include "story/MetatronParent.h"
#include "story/metatron.h"
#include "story/start_script.h"
#include "support/Clock.h"

namespace {

// Builds a small prologue scene in code and runs it frame by frame against scripted input.
// PrologueWorld nests the camera, the conductor with its five dots and the avatar's copy under one
// folder, which is switched on last. The tests press or release through hold(), advance with
// frames() and read the components' public fields to see how far the gathering and the rise have
// come. hold() only schedules an event, so nothing changes until the next frames() call. The
// narration test uses the same engine but switches the folder off and watches a text of its own.
struct PrologueWorld {
  tv::Engine engine{[] {
    tv::EngineOptions o;
    o.seed = 7;
    return o;
  }()};
  tv::Input* input = tv::Input::install(engine);
  tv::GameObject* folder = nullptr;
  tv::GameObject* playable = nullptr;
  tv::GameObject* cam = nullptr;
  tv::GameObject* clone = nullptr;
  MetatronParent* conductor = nullptr;
  std::vector<metatron*> dots;

  explicit PrologueWorld(float rise = 60) {
    tv::Application::install(engine);
    engine.scenes().createScene("CombineTest");
    playable = engine.createObject("Playable");
    playable->setActive(false);
    folder = engine.createObject("Prologue");
    // The folder stays inactive while it is filled, so that its scripts do not start with half of
    // their references unset. Anything added to it later in this constructor has to come before
    // setActive(true).
    folder->setActive(false);
    auto* start = folder->addComponent<start_script>();
    start->playableFolder = playable;
    cam = engine.createObject("StartCam", &folder->transform());
    auto* camera = cam->addComponent<tv::Camera>();
    cam->addComponent<tv::GrayscaleEffect>();
    start->startCam = cam;
    tv::GameObject* parent = engine.createObject("Metatron", &folder->transform());
    conductor = parent->addComponent<MetatronParent>();
    conductor->transitionMultiplier = rise;
    conductor->camera = cam;
    clone = engine.createObject("Copy", &folder->transform());
    // The copy begins 6 below the folder's origin. The rise test relies on this: the copy must
    // stay under -5.9 until moveClone is set.
    clone->transform().setLocalPosition(tv::Vec3(0, -6, 0));
    conductor->clone = clone;
    for (int k = 0; k < 5; ++k) {
      tv::GameObject* d = engine.createObject(k == 0 ? "dot_centre" : "dot" + std::to_string(k), &parent->transform());
      d->addComponent<tv::LineRenderer>();
      if (k == 0) engine.createObject("Pulse", &d->transform())->addComponent<tv::SpriteRenderer>();
      auto* m = d->addComponent<metatron>();
      m->cam = camera;
      // Dot 0 is the centre, at distance 0. The other four stand 100 out at 90, 180, 270 and 360
      // degrees, a quarter turn apart.
      m->distance = k == 0 ? 0 : 100;
      m->angle = 90.0f * static_cast<float>(k);
      dots.push_back(m);
    }
    folder->setActive(true);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.frame(tv::test::kDt);
  }
  // frameCount() + 1 is the frame that the next frames(1) runs. The button keeps its state until
  // the opposite call, so one hold(true) lasts for the rest of a test.
  void hold(bool down) { input->script().mouseButton(engine.time().frameCount() + 1, 0, down); }
};

}  // namespace

TEST(Prologue, HoldingGathersTheDotsInAnEighthOfAScaledSecond) {
  PrologueWorld w;
  w.frames(1);
  EXPECT_FLOAT_EQ(w.engine.time().timeScale(), 0.1f);
  w.hold(true);
  // 1/7.5 scaled s at time scale 0.1: 80 frames of 1/60 s.
  w.frames(79);
  // 79 frames give 79/600 = 0.132 scaled seconds, times 7.5 about 0.99, just short of 1. Two more
  // make 81/600, about 1.01.
  EXPECT_LT(w.conductor->dotPosLerpValue, 1);
  EXPECT_FALSE(w.conductor->moveCamera);
  w.frames(2);
  EXPECT_GE(w.conductor->dotPosLerpValue, 1);
  EXPECT_TRUE(w.conductor->moveCamera);
  // Only the first frame, still at full speed before the slow motion set in, counted as idle.
  EXPECT_NEAR(w.conductor->idleTimer, 1.0f / 60, 1e-4f) << "held time is not idle";
  const tv::Vec3 ring = w.dots[1]->transform()->position();
  EXPECT_LT(tv::math::distance(ring, w.dots[1]->endPos), 1e-3f);
  EXPECT_LT(tv::math::distance(w.dots[0]->transform()->position(), w.dots[0]->endPos), 1e-3f);
}

TEST(Prologue, WithoutInputTheFigureGathersAfterTenRealSecondsAndReleasingDriftsItAgain) {
  PrologueWorld w;
  // The first frame runs before the slow motion: 1/60 + n/600 scaled seconds after n more frames.
  w.frames(588);
  EXPECT_FLOAT_EQ(w.conductor->dotPosLerpValue, 0);
  w.frames(4);
  EXPECT_GT(w.conductor->dotPosLerpValue, 0) << "idle past one scaled second gathers by itself";
  // Hold briefly, then let go: the gathering keeps what it reached and the dots drift again.
  w.hold(true);
  w.frames(10);
  w.hold(false);
  w.frames(1);
  const float reached = w.conductor->dotPosLerpValue;
  ASSERT_LT(reached, 1);
  // Sampled after the release frame, so a difference two frames later comes from the drift after
  // letting go. Dot 1 is used because dot 0 has distance 0.
  const tv::Vec3 before = w.dots[1]->startPos;
  w.frames(2);
  EXPECT_GE(w.conductor->dotPosLerpValue, reached);
  EXPECT_GT(tv::math::distance(before, w.dots[1]->startPos), 0) << "a released figure drifts";
}

TEST(Prologue, TheCameraThenTheCopyRiseAndTheGreyRampHandsOverToPlay) {
  PrologueWorld w;
  // Cleared first, so that the 1 read at the end must have been written during the run.
  PrefKeys::playStartIfZero.set(w.engine.prefs(), 0);
  w.hold(true);
  auto* grey = w.cam->getComponent<tv::GrayscaleEffect>();
  int frames = 0;
  // The folder switching itself off marks the hand-over. The cap of 20000 frames ends the loop if
  // that does not happen, and the ASSERT below then stops the test.
  while (w.folder->activeSelf() && frames < 20000) {
    w.frames(1);
    ++frames;
    if (!w.conductor->moveClone) {
      EXPECT_LT(w.clone->transform().localPosition().y, -5.9f);
    }
  }
  ASSERT_FALSE(w.folder->activeSelf());
  EXPECT_TRUE(w.playable->activeSelf());
  EXPECT_FLOAT_EQ(w.engine.time().timeScale(), 1);
  EXPECT_EQ(PrefKeys::playStartIfZero.get(w.engine.prefs()), 1);
  EXPECT_GE(w.cam->transform().localPosition().y, 7.81f);
  EXPECT_GT(w.clone->transform().localPosition().y, 24);
  EXPECT_TRUE(grey->enabled());
  EXPECT_GT(grey->rampOffset, 0);
}

TEST(Narration, SixSentencesTypedInTheSavedLanguageWithTheOwnFontOnlyForEnglish) {
  struct Case {
    const char* language;
    bool ownFont;
  };
  // The font depends on the exact saved string: "english" keeps the component's own font, "EN"
  // gets Arial.
  for (Case c : {Case{"english", true}, Case{"EN", false}}) {
    PrologueWorld w;
    w.folder->setActive(false);  // the narration alone, at full speed
    PrefKeys::language.set(w.engine.prefs(), c.language);
    tv::GameObject* g = w.engine.createObject("Words");
    g->setActive(false);
    auto* t = g->addComponent<tv::Text>();
    t->font = "Narration";
    t->text = "left in the scene";
    g->addComponent<First_level_tovika_text>();
    g->setActive(true);
    EXPECT_EQ(t->font, c.ownFont ? "Narration" : "Arial") << c.language;
    EXPECT_EQ(t->text, "") << "emptied at creation";
    std::vector<std::string> sentences;
    for (int f = 0; f < 60 * 40; ++f) {
      w.frames(1);
      if (t->text.empty()) continue;  // each sentence starts from nothing
      // Typing only appends, so a text that begins with the last recorded one is the same sentence
      // grown longer and replaces it. After "AB", "ABC" updates the entry, while "X" opens a new
      // one.
      if (sentences.empty() || t->text.rfind(sentences.back(), 0) != 0)
        sentences.push_back(t->text);
      else
        sentences.back() = t->text;
    }
    // sentences is not updated during these 20 s, so the comparison with its last entry shows that
    // the text was neither changed nor cleared.
    w.frames(60 * 20);
    ASSERT_EQ(sentences.size(), 6u) << c.language;
    EXPECT_EQ(t->text, sentences.back()) << "the last sentence stays";
    // Entries 53 to 58 of the localization table, in order and in capitals.
    for (size_t k = 0; k < 6; ++k)
      EXPECT_EQ(sentences[k], tv::format::toUpper(LocalizationManager::LocalizeWord_ByInt(c.language, 53 + k))) << k;
  }
}
