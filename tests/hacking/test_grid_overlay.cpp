// The overlay scene "InfoTerminal" around the board: how it closes (Escape, the avatar's death,
// the rewind button at an info station), that it closes once, and what it hands back.
#include <gtest/gtest.h>

#include "core/CubeMover.h"
#include "core/PlayerSkills.h"
#include "support/GridWorld.h"

using namespace tv::test;

namespace {

bool overlayLoaded(GridWorld& w) { return w.e().scenes().sceneByName("InfoTerminal") != nullptr; }

}  // namespace

TEST(GridOverlay, IsReadyAtOnceAndFindsItsBoard) {
  GridWorld w;
  Board* b = w.open();
  ASSERT_TRUE(b && b->initialized);
  InfoStation_Canvas_script* overlay = w.overlay();
  ASSERT_TRUE(overlay);
  EXPECT_TRUE(overlay->readyToPlay);
  EXPECT_EQ(b->parent_infostation_script.get(), overlay);
  EXPECT_FALSE(b->atStartMenu);
  EXPECT_EQ(w.e().scenes().sceneByName("InfoTerminal")->buildIndex, 10);
}

TEST(GridOverlay, ClosesByEscapeDeathOrRewindButtonAsTheHostAllows) {
  struct Case {
    const char* what;
    int doorTerminal;
    bool escape, avatarDies, fire3;
    bool closes;
  };
  const Case cases[] = {
      {"Escape in a terminal hack", 1, true, false, false, true},
      {"Escape at an info station", 0, true, false, false, true},
      {"the avatar dies during a hack", 1, false, true, false, true},
      {"the avatar dies at an info station", 0, false, true, false, false},
      {"the rewind button during a hack", 1, false, false, true, false},
      {"the rewind button at an info station", 0, false, false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GridWorld w;
    PrefKeys::DoorTerminal.set(w.prefs(), c.doorTerminal);
    w.level();
    tv::GameObject* player = w.e().createObject("Player");
    player->tag = "Player";
    player->addComponent<PlayerSkills>();
    CubeMover* avatar = player->addComponent<CubeMover>();
    tv::GameObject* cam = w.e().createObject("Main Camera");
    cam->tag = "MainCamera";
    Board* b = w.open();
    ASSERT_TRUE(b);
    w.e().time().setTimeScale(0);  // the terminal stops the level while the overlay is up
    w.frames(5);
    ASSERT_TRUE(overlayLoaded(w));

    const uint64_t f = w.nextFrame();
    if (c.escape) w.input->script().key(f, "escape", true);
    if (c.fire3) {
      w.input->script().key(f, "left shift", true);
      w.input->script().key(f + 1, "left shift", false);  // the rewind button counts when let go
    }
    if (c.avatarDies) avatar->alive = false;
    w.frames(90);  // the closing sequence
    EXPECT_EQ(!overlayLoaded(w), c.closes);
    // Over a level, closing gives the level its time back.
    EXPECT_FLOAT_EQ(w.e().time().timeScale(), c.closes ? 1.0f : 0.0f);
  }
}

TEST(GridOverlay, ExitActsOnceWhenEverythingAsksInTheSameFrame) {
  GridWorld w;
  w.level();
  tv::GameObject* cam = w.e().createObject("Main Camera");
  cam->tag = "MainCamera";
  Board* b = w.open();
  ASSERT_TRUE(b);
  InfoStation_Canvas_script* overlay = w.overlay();
  w.e().time().setTimeScale(0);

  // A lost hack calls Exit while Escape is pressed in the same frame.
  w.input->script().key(w.nextFrame(), "escape", true);
  overlay->Exit();
  EXPECT_TRUE(overlay->exiting);
  EXPECT_FLOAT_EQ(w.e().time().timeScale(), 1.0f);
  // Whatever stops time after the first close (a rewind starting) is not undone by a repeat.
  w.e().time().setTimeScale(0);
  overlay->Exit();
  EXPECT_FLOAT_EQ(w.e().time().timeScale(), 0.0f);
  w.frames(90);
  EXPECT_FALSE(overlayLoaded(w));
  EXPECT_FALSE(w.e().findObjectOfType<Board>(true));
  EXPECT_FLOAT_EQ(w.e().time().timeScale(), 0.0f);
  EXPECT_FALSE(w.e().log().contains("no \"InfoTerminal\" scene to unload"));
  EXPECT_FALSE(w.e().log().contains("nothing to unload"));
}

TEST(GridOverlay, OverTheStartMenuTimeIsLeftAlone) {
  GridWorld w;
  PrefKeys::DoorTerminal.set(w.prefs(), 0);
  w.level("startMenu");
  tv::GameObject* cam = w.e().createObject("Main Camera");
  cam->tag = "MainCamera";
  w.open(5);
  w.e().time().setTimeScale(0.5f);
  w.overlay()->Exit();
  w.frames(1);
  EXPECT_FALSE(overlayLoaded(w));
  EXPECT_FLOAT_EQ(w.e().time().timeScale(), 0.5f);
}
