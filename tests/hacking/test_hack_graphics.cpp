// The hack graphics: the web between the level's hackables and the ring at the hack button.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/RectTransform.h"
#include "hacking/HackButton_Lines.h"
#include "hacking/HackLines.h"
#include "hacking/SecurityTerminal.h"
#include "support/LevelWorld.h"
#include "support/TerminalWorld.h"

using namespace tv::test;

// The three kinds of object stand on one line, tape at 3, robot at 6 and terminal at 0, so each
// avatar position below has a clear neighbour. The tape carries the tag "Collectible" but no
// SecurityTerminal component, which is why it lands in allEnemies and not in terminals.
TEST(HackWeb, ATapeIsACornerOfTheWebButNeverCountsAsAHack) {
  TerminalWorld w;
  SecurityTerminal* t = w.terminal(tv::Vec3(0));
  tv::GameObject* tape = w.e().createObject("Tape", &w.section->transform());
  tape->tag = "Collectible";
  tape->transform().setPosition(tv::Vec3(3, 0, 0));
  w.robot(tv::Vec3(6, 0, 0), "Robot");
  tv::GameObject* cam = w.e().findWithTag("MainCamera");
  HackLines* web = w.e().createObject("HackLines", &cam->transform())->addComponent<HackLines>();
  w.begin();
  w.frames(1);
  EXPECT_EQ(web->allEnemies.size(), 12u) << "robot, terminal and tape, four times over";
  ASSERT_EQ(web->terminals.size(), 1u);
  EXPECT_EQ(web->terminals[0].get(), t);
  EXPECT_TRUE(w.e().log().contains("concat?: 12"));

  // Beside the tape only: nothing is being hacked, so no web.
  w.hold(true);
  // At x = 3.5 the avatar is 0.5 from the tape, 2.5 from the robot and 3.5 from the terminal. The
  // hack input is held, so a web showing here would mean the tape had been taken for a hack.
  w.standAt(tv::Vec3(3.5f, 0, 0));
  w.frames(3);
  EXPECT_FALSE(web->lr->enabled());

  // At the terminal: the web shows and runs through the tape too.
  w.standAt(tv::Vec3(1, 0, 0));
  w.frames(3);
  ASSERT_TRUE(t->unlocking);
  ASSERT_TRUE(web->lr->enabled());
  ASSERT_EQ(web->lr->positionCount(), 12);
  int atTape = 0;
  // The comparison yields 0 or 1, so the sum counts the corners lying on the tape. Twelve corners
  // shared by three objects give it four.
  for (int k = 0; k < 12; ++k) atTape += tv::math::distance(web->lr->getPosition(k), tv::Vec3(3, 0, 0)) < 1e-4f;
  EXPECT_EQ(atTape, 4);
}

TEST(HackRing, SitsAtTheHackButtonInFrontOfTheNearClipWhileTheFirstLevelsTerminalIsHacked) {
  LevelWorld w;
  ASSERT_TRUE(w.open("Level_1"));
  w.frames(1);
  HackButton_Lines* ring = w.e().findObjectOfType<HackButton_Lines>();
  SecurityTerminal* t = w.e().findObjectOfType<SecurityTerminal>();
  ASSERT_TRUE(ring && t && ring->cam);
  EXPECT_EQ(ring->terminals.size(), 1u);
  // The avatar starts within the terminal's reach.
  for (int i = 0; i < 60 && !t->unlocking; ++i) w.frames(1);
  ASSERT_TRUE(t->unlocking);
  // The loop stops as soon as the terminal reports a hack. One more frame lets the ring react,
  // whichever of the two updates first.
  w.frames(1);
  ASSERT_TRUE(ring->lr->enabled());
  const tv::Camera& cam = *ring->cam;
  const tv::Vec3 s = cam.worldToScreenPoint(ring->transform()->position());
  const tv::Vec2 button = ring->hackButton_rect->screenRect().center();
  EXPECT_NEAR(s.x, button.x, 2) << "on the button, right edge included";
  EXPECT_NEAR(s.y, button.y, 2);
  // The z of a screen point is its depth in front of the camera. A ring placed at the button's x
  // and y but nearer than nearClip would pass the two checks above and still be cut away.
  EXPECT_GT(s.z, cam.nearClip) << "beyond the near clip, so it is drawn";
}

TEST(HackRing, TheStreamedCampaignsTerminalsJoinAsTheirSectionsComeAndGo) {
  LevelWorld w;
  ASSERT_TRUE(w.open("CombineTest"));
  w.frames(5);
  HackButton_Lines* ring = w.e().findObjectOfType<HackButton_Lines>();
  ASSERT_TRUE(ring);
  // Asks the engine afresh on each call, since unloading a section destroys terminals and pointers
  // kept from before would dangle.
  auto loaded = [&] { return w.e().componentsWithTag<SecurityTerminal>("Collectible"); };
  ASSERT_FALSE(loaded().empty());
  EXPECT_EQ(ring->terminals.size(), loaded().size());
  // The section of the avatar's terminals goes and comes back, as streaming does around a checkpoint.
  tv::Scene* section = loaded().front()->gameObject()->scene();
  // rfind with position 0 can match only at the very start, so this is a prefix test.
  ASSERT_TRUE(section && section->name.rfind("split_", 0) == 0) << "a streamed section";
  // The name is copied because the Scene itself is not to be used once it has been unloaded.
  const std::string name = section->name;
  w.e().scenes().unloadSceneAsync(section);
  w.frames(3);
  ASSERT_FALSE(w.e().scenes().isLoaded(name));
  // The ring may still hold references to destroyed terminals, so only the live ones are counted.
  EXPECT_EQ(tv::alive(ring->terminals).size(), loaded().size());
  w.e().scenes().loadScene(name, tv::LoadMode::Additive);
  w.frames(5);
  ASSERT_TRUE(w.e().scenes().isLoaded(name));
  const std::vector<SecurityTerminal*> now = loaded();
  EXPECT_EQ(tv::alive(ring->terminals).size(), now.size());
  // Equal counts could hide a duplicate beside a missing terminal, so each one is also looked up
  // by pointer.
  for (SecurityTerminal* t : now)
    EXPECT_NE(std::find_if(ring->terminals.begin(), ring->terminals.end(), [t](auto& r) { return r.get() == t; }),
              ring->terminals.end())
        << t->gameObject()->name << " of the returned section";
}
