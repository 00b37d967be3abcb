// What a player sees of the story scenes: the robot dance (puffed-in robots, lit drones, the text
// art), the prologue's gathered dots, the ending's sign and monitors, its white and credits
// picture, as PNGs.
#include <gtest/gtest.h>

#include "core/Input_script.h"
#include "core/PrefKeys.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/render/ImageEffects.h"
#include "engine/scene/SceneManager.h"
#include "story/Ending_Fade.h"
#include "story/MetatronParent.h"
#include "story/RobotDance_parent_script.h"
#include "support/ShotWorld.h"

namespace {

struct Shot : tv::test::ShotWorld {
  Shot() : ShotWorld(640, 360) {}
  tv::Texture shot;
  tv::Color save(const std::string& name) { return ShotWorld::save(name, shot); }
  // Runs `seconds` of game time at `scale` times speed (the input hub, which eases the time scale
  // back to normal, is off meanwhile).
  void ahead(float seconds, float scale) {
    auto* hub = engine.findWithTag("MainCamera")->getComponent<Input_script>();
    hub->setEnabled(false);
    engine.time().setTimeScale(scale);
    frames(static_cast<int>(seconds * 60 / scale));
    engine.time().setTimeScale(1);
    hub->setEnabled(true);
  }
  float spread() {  // how much the picture varies: 0 for a flat colour
    float lo = 3, hi = 0;
    for (int y = 0; y < shot.height(); y += 16)
      for (int x = 0; x < shot.width(); x += 16) {
        const tv::Color c = shot.getPixel(x, y);
        lo = std::min(lo, c.r + c.g + c.b);
        hi = std::max(hi, c.r + c.g + c.b);
      }
    return hi - lo;
  }
};

}  // namespace

TEST(StoryScreenshot, TheRobotDance) {
  Shot s;
  if (!s.drawing()) GTEST_SKIP() << "no OpenGL 3.3 context here";
  ASSERT_TRUE(s.engine.scenes().loadBuildList());
  PrefKeys::combinedLoadPoint.set(s.engine.prefs(), 14);
  s.engine.scenes().loadScene("Ending");
  s.frames(5);
  s.engine.scenes().loadScene("split_29", tv::LoadMode::Additive);
  s.frames(30);
  auto* show = s.engine.findObjectOfType<RobotDance_parent_script>();
  ASSERT_TRUE(show);
  show->onTriggerEnter(*s.engine.findWithTag("Player")->getComponent<tv::Collider>());
  s.ahead(14, 8);
  s.save("story_dance_robots");
  EXPECT_GT(s.spread(), 0.3f);
  s.ahead(10, 8);
  s.save("story_dance_drones");
  s.ahead(41, 8);
  s.frames(30);
  s.save("story_dance_text_art");
  EXPECT_TRUE(s.engine.findWithTag("MainCamera")->getComponent<tv::AsciiEffect>()->enabled());
}

TEST(StoryScreenshot, TheProloguesDotsAndTheEndingsWhite) {
  Shot s;
  if (!s.drawing()) GTEST_SKIP() << "no OpenGL 3.3 context here";
  ASSERT_TRUE(s.engine.scenes().loadBuildList());
  PrefKeys::playStartIfZero.set(s.engine.prefs(), 0);
  s.engine.scenes().loadScene("Ending");
  s.frames(5);
  s.engine.scenes().loadScene("split_0", tv::LoadMode::Additive);
  s.frames(20);
  s.save("story_prologue_drift");
  auto* input = s.engine.service<tv::Input>();
  input->script().mouseButton(s.engine.time().frameCount() + 1, 0, true);
  s.frames(100);
  s.save("story_prologue_gathered");
  auto* conductor = s.engine.findObjectOfType<MetatronParent>();
  ASSERT_TRUE(conductor);
  EXPECT_GE(conductor->dotPosLerpValue, 1);
  input->script().mouseButton(s.engine.time().frameCount() + 1, 0, false);
  s.frames(1);
  s.engine.time().setTimeScale(1);

  // The ending: walking into the area turns the screen white, then shows the credits picture.
  auto* area = s.engine.findObjectOfType<Ending_Fade>();
  ASSERT_TRUE(area);
  area->startRoutine(area->FadeToWhite());
  s.frames(52);
  const tv::Color white = s.save("story_ending_white");
  EXPECT_GT(white.r + white.g + white.b, 2.7f);
  s.frames(60 * 3);
  s.save("story_ending_credits");
}

// Under the sign: "FREEDOM" (or a line of its text) reads left to right, the monitors stand lit in
// flat bands along the walls.
TEST(StoryScreenshot, TheEndingsSignAndMonitors) {
  Shot s;
  if (!s.drawing()) GTEST_SKIP() << "no OpenGL 3.3 context here";
  ASSERT_TRUE(s.engine.scenes().loadBuildList());
  s.engine.scenes().loadScene("Ending");
  s.frames(5);
  s.engine.findWithTag("Player")->transform().setPosition({0, 0.3f, 9});
  s.engine.findWithTag("MainCamera")->getComponent<Input_script>()->raycastPoint = {0, 0.3f, 9};
  s.frames(60);
  s.save("story_ending_sign");
  EXPECT_FALSE(s.engine.log().contains("Toon/Basic")) << "the monitors' shader builds";
}

TEST(StoryScreenshot, TheCrashBarAndTheWordsForm) {
  Shot s;
  if (!s.drawing()) GTEST_SKIP() << "no OpenGL 3.3 context here";
  ASSERT_TRUE(s.engine.scenes().loadBuildList());
  s.engine.scenes().loadScene("ErrorScreen");
  s.frames(130);
  auto* input = s.engine.service<tv::Input>();
  input->script().mouseButton(s.engine.time().frameCount() + 1, 0, true);
  s.frames(80);
  s.save("story_crash_bar");
  s.frames(40);
  s.save("story_crash_override");
  input->script().mouseButton(s.engine.time().frameCount() + 1, 0, false);

  s.engine.scenes().loadScene("Credits");
  s.frames(60 * 5);
  for (int k = 0; k < 2; ++k) {
    input->script().mouseButton(s.engine.time().frameCount() + 1, 0, true);
    s.frames(1);
    input->script().mouseButton(s.engine.time().frameCount() + 1, 0, false);
    s.frames(2);
  }
  s.frames(5);
  s.save("story_credits_form");
  EXPECT_TRUE(s.engine.find("Credits/Field")->activeSelf());
}
