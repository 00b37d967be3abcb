// The intro: the camera's states in physics steps, the breach text's typed counts, and the
// hand-over to the first level (skip on a desktop only, and only once).
#include <gtest/gtest.h>

#include <map>

#include "core/PrefKeys.h"
#include "core/TypedText.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/platform/Preferences.h"
#include "engine/render/Light.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Graphic.h"
#include "story/Conveyor_Light.h"
#include "story/Conveyor_hack_button.h"
#include "story/Intro_Cam.h"
#include "story/Intro_text.h"
#include "support/Clock.h"

namespace {

struct IntroWorld {
  tv::Engine engine{[] {
    tv::EngineOptions o;
    o.headless = true;
    o.seed = 5;
    return o;
  }()};
  tv::Input* input = tv::Input::install(engine);
  int loads = 0;

  IntroWorld() {
    engine.scenes().createScene("Intro");
    // No build list here: each load the intro asks for shows up as one refused load in the log.
    engine.log().addSink([this](tv::Log::Level, const std::string& line) {
      if (line.find("build index 1") != std::string::npos) ++loads;
    });
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.frame(tv::test::kDt);
  }
};

}  // namespace

TEST(Intro, TheCameraMovesAndHoldsForTheStatedNumbersOfPhysicsSteps) {
  IntroWorld w;
  tv::GameObject* lamp = w.engine.createObject("BeltLight");
  lamp->addComponent<tv::Light>();
  auto* light = lamp->addComponent<Conveyor_Light>();
  tv::GameObject* canvas = w.engine.createObject("ErrorCanvas");
  canvas->setActive(false);
  tv::GameObject* camObj = w.engine.createObject("Main Camera");
  camObj->setActive(false);
  auto* cam = camObj->addComponent<Intro_Cam>();
  cam->conveyor_light_script = light;
  cam->errorMsgCanvas = canvas;
  camObj->setActive(true);
  std::map<int, int> moved, steps;
  int frame = 0;
  while (cam->state() != 7 && frame < 4000) {
    const tv::Vec3 before = camObj->transform().position();
    w.frames(1);
    ++frame;
    // One physics step a frame: what moved in it belongs to the state the step ended in.
    const int s = cam->state();
    ++steps[s];
    if (tv::math::distance(before, camObj->transform().position()) > 1e-6f) ++moved[s];
  }
  EXPECT_EQ(moved[1], 383);
  EXPECT_EQ(moved[2], 594);
  EXPECT_EQ(steps[3], 150) << "the last brake step barely moves";
  EXPECT_EQ(steps[4], 182);
  EXPECT_EQ(moved[4], 0);
  EXPECT_EQ(moved[5], 243);
  EXPECT_EQ(moved[6], 190);
  EXPECT_TRUE(canvas->activeSelf());
  EXPECT_FLOAT_EQ(light->speed, 5000) << "the hold ends with the belt light racing red";
  EXPECT_EQ(w.loads, 0);
}

TEST(Intro, TheBreachTextShowsEveryFifthCountThenTheWordWallAndHandsOverOnce) {
  IntroWorld w;
  PrefKeys::language.set(w.engine.prefs(), "en");
  PrefKeys::easyModeZero_hardModeOne.set(w.engine.prefs(), 0);
  PrefKeys::combinedLoadPoint.set(w.engine.prefs(), 12);
  tv::GameObject* canvas = w.engine.createObject("ErrorCanvas");
  canvas->setActive(false);
  auto* text = canvas->addComponent<tv::Text>();
  auto* bg = w.engine.createObject("Bg", &canvas->transform())->addComponent<tv::Image>();
  auto* intro = canvas->addComponent<Intro_text>();
  intro->text = text;
  intro->bg_img = bg;
  canvas->setActive(true);
  w.frames(1);
  const std::string msg = intro->text_string;
  EXPECT_EQ(msg.rfind("SECURITY BREACH\n", 0), 0u) << msg.substr(0, 40);
  EXPECT_NE(msg.find("UNIT 28: SEARCHING \n"), std::string::npos) << "two entries to a line, 28 in all";
  // Phase one: counts 0, 5, 10, ... below the length; the last characters never show.
  std::vector<size_t> shown;
  for (int guard = 0; guard < 2000; ++guard) {
    const size_t n = typed::CharCount(text->text);
    if (!shown.empty() && n < shown.back()) break;  // the word wall starts over from nothing
    if (shown.empty() || shown.back() != n) shown.push_back(n);
    w.frames(1);
  }
  const size_t len = typed::CharCount(msg);
  ASSERT_GE(shown.size(), 2u);
  for (size_t i = 0; i < shown.size() && i * 5 < len; ++i) EXPECT_EQ(shown[i], i * 5);
  EXPECT_EQ(shown.back(), (len - 1) / 5 * 5);
  // Phase two ends in the hand-over: red to black, the three keys, one load.
  w.frames(60 * 30);
  EXPECT_EQ(w.loads, 1);
  EXPECT_EQ(PrefKeys::easyModeZero_hardModeOne.get(w.engine.prefs()), 1);
  EXPECT_EQ(PrefKeys::SelectedLevel.get(w.engine.prefs()), 3);
  EXPECT_EQ(PrefKeys::combinedLoadPoint.get(w.engine.prefs()), 0);
  const std::string wall = intro->BuildWordWall();
  EXPECT_EQ(typed::CharCount(text->text), (typed::CharCount(wall) - 1) / 10 * 10);
  EXPECT_LT(bg->color.r, 0.1f);
  intro->LoadFirstLevel();  // a late skip loads nothing more
  EXPECT_EQ(w.loads, 1);
}

TEST(Intro, Fire3SkipsOnADesktopOnly) {
  for (bool mobile : {false, true}) {
    IntroWorld w;
    tv::Application::install(w.engine)->mobileOverride = mobile;
    tv::GameObject* canvas = w.engine.createObject("ErrorCanvas");
    canvas->setActive(false);
    auto* intro = canvas->addComponent<Intro_text>();
    tv::GameObject* skip = w.engine.createObject("Skip");
    auto* button = skip->addComponent<Conveyor_hack_button>();
    button->intro_text_script = intro;
    w.frames(2);
    w.input->script().key(w.engine.time().frameCount() + 1, "left shift", true);
    w.frames(2);
    EXPECT_TRUE(button->pressed) << "a held key counts as pressed";
    EXPECT_EQ(w.loads, mobile ? 0 : 1) << (mobile ? "phone" : "desktop");
    EXPECT_EQ(PrefKeys::SelectedLevel.get(w.engine.prefs()), mobile ? 0 : 3);
  }
}
