// Info-terminal stations: which number opens what, the busy entry, the floor ring and the spin.
#include <gtest/gtest.h>

#include "core/GlitchEffect.h"
#include "core/PrefKeys.h"
#include "engine/physics/Collider.h"
#include "engine/render/LineRenderer.h"
#include "story/InfoTerminal_script.h"
#include "support/AvatarWorld.h"
#include "support/FakeLevelScenes.h"

namespace {
using tv::test::AvatarWorld;
using tv::test::FakeLevelScenes;

// Lines up numbered stations ten units apart and enters them by calling their trigger handler
// directly, so the avatar never has to walk there. What an entry did is then read back from the
// scenes asked for, the preferences, the glitch effect and the station's own fields. The scene
// list and the checkpoint are set before the first station is created, and one frame runs at the
// end of the constructor, so a test starts with stations that have already had a frame. Time is
// counted in frames, 60 to the second.
struct StationWorld : AvatarWorld {
  FakeLevelScenes* scenes = nullptr;
  GlitchEffect* glitch = nullptr;
  tv::GameObject* parent = nullptr;
  std::vector<InfoTerminal_script*> stations;

  explicit StationWorld(int count = 31, int checkpoint = 3) {
    scenes = &FakeLevelScenes::install(*engine);
    for (const char* n : {"InfoTerminal", "Dream_Trainyard", "Rubik_Dream", "Dream_Graveyard", "Playground_Dream"})
      scenes->build.insert(n);
    PrefKeys::combinedLoadPoint.set(engine->prefs(), checkpoint);
    walkableFloor(tv::Vec3(0, 0, -20), 8);  // the avatar's body comes with a floor to stand on
    parent = make("Stations", "Untagged");
    for (int i = 0; i < count; ++i) {
      tv::GameObject* s = engine->createObject("InfoTerminal (" + std::to_string(i) + ")", &parent->transform());
      s->transform().setPosition(tv::Vec3(static_cast<float>(i) * 10, 0, 0));
      // Top and DottedArea become children 0 and 1, in that order; the tests rely on it when they
      // look for what a dream station adds as children 2 and 3.
      engine->createObject("Top", &s->transform());
      engine->createObject("DottedArea", &s->transform());
      auto* box = s->addComponent<tv::BoxCollider>();
      box->setIsTrigger(true);
      s->addComponent<tv::LineRenderer>();
      stations.push_back(s->addComponent<InfoTerminal_script>());
    }
    build(tv::Vec3(0, 0, -20));
    // Starts switched off, so finding it enabled later shows that the entry turned it on.
    glitch = cam->addComponent<GlitchEffect>();
    glitch->setEnabled(false);
    frames(1);
  }
  void enter(int n) { stations[n]->onTriggerEnter(*player->getComponent<tv::CapsuleCollider>()); }
  // Adding 0.5 rounds to the nearest frame: 0.25 s gives 15 frames, 3.9 s gives 234.
  void seconds(float s) { frames(static_cast<int>(s * 60.0f + 0.5f)); }
};

}  // namespace

TEST(InfoStations, TheStationNumberIsItsPlaceAndPicksItsDream) {
  struct Case {
    int number;
    int checkpoint;
    const char* opens;
  };
  // Of the numbers tried, 5, 10, 15, 20 and 25 open something of their own, while 0 and 30 do not
  // although they are multiples of five too. Station 15 also depends on the checkpoint: split_29
  // at 3, the ordinary terminal at 25.
  const Case cases[] = {{0, 3, "InfoTerminal"},   {4, 3, "InfoTerminal"},     {5, 3, "Dream_Trainyard"},
                        {6, 3, "InfoTerminal"},   {10, 3, "Rubik_Dream"},     {15, 3, "split_29"},
                        {15, 25, "InfoTerminal"}, {20, 3, "Dream_Graveyard"}, {25, 3, "Playground_Dream"},
                        {30, 3, "InfoTerminal"}};
  for (const Case& c : cases) {
    // A new world for each case keeps the list of asked scenes empty at the start, so a size of 1
    // means this entry asked exactly once.
    StationWorld w(31, c.checkpoint);
    EXPECT_EQ(w.stations[c.number]->stationNumer, c.number);
    w.enter(c.number);
    w.seconds(0.25f);
    EXPECT_TRUE(w.scenes->wasAsked(std::string("async ") + c.opens)) << "station " << c.number;
    EXPECT_EQ(w.scenes->asked.size(), 1u) << "station " << c.number;
    EXPECT_EQ(PrefKeys::surveyStationNum.get(w.e().prefs()), c.number);
    const bool dream = std::string(c.opens) != "InfoTerminal";
    EXPECT_EQ(w.glitch->enabled(), dream) << "station " << c.number;
    auto* box = w.stations[c.number]->getComponent<tv::BoxCollider>();
    EXPECT_EQ(box->size(), tv::Vec3(1, 1, 1)) << "the trigger shrinks at the first entry";
    // A dream station has two children beyond the two built above; an ordinary one has none.
    EXPECT_EQ(w.stations[c.number]->transform()->childCount(), dream ? 4 : 2) << "station " << c.number;
  }
}

TEST(InfoStations, ADreamStationLoadsItsDreamOnceAndHoldsItsBusyState) {
  StationWorld w(26);
  InfoTerminal_script* s = w.stations[5];
  // Before the first entry a dream station's trigger is 7 wide in x; the entry cuts it to 1.
  EXPECT_EQ(s->getComponent<tv::BoxCollider>()->size(), tv::Vec3(7, 1, 1));
  EXPECT_EQ(s->transform()->child(2)->localPosition(), tv::Vec3(-1.6f, 0.1f, -1.09f));
  w.enter(5);
  w.seconds(0.25f);
  ASSERT_TRUE(w.scenes->wasAsked("async Dream_Trainyard"));
  EXPECT_TRUE(s->isGlitch);
  // While busy, an entry only says where the overlay would come from.
  PrefKeys::DoorTerminal.set(w.e().prefs(), 1);
  // No station here has number 99, so it would be overwritten if the busy entry stored its own
  // number. DoorTerminal starts at 1 for the same reason: reading 0 proves a write.
  PrefKeys::surveyStationNum.set(w.e().prefs(), 99);
  w.enter(5);
  w.seconds(1);
  EXPECT_EQ(PrefKeys::DoorTerminal.get(w.e().prefs()), 0);
  EXPECT_EQ(PrefKeys::surveyStationNum.get(w.e().prefs()), 99);
  EXPECT_EQ(w.scenes->asked.size(), 1u);
  w.seconds(3.9f);  // 5.15 s since the entry
  EXPECT_TRUE(s->getting_into_terminal);
  EXPECT_TRUE(s->transform()->child(2)->gameObject()->activeSelf());
  // Now 5.25 s since the entry, so the two checks enclose the 5.2 s hold from both sides. The
  // refused entry in between did not restart it.
  w.seconds(0.1f);
  EXPECT_FALSE(s->getting_into_terminal);
  EXPECT_FALSE(s->transform()->child(2)->gameObject()->activeSelf());
  EXPECT_FALSE(s->transform()->child(3)->gameObject()->activeSelf());

  // The second time it is an ordinary station that still holds 5.2 s, and loads no second
  // overlay while one is up.
  w.enter(5);
  w.seconds(0.25f);
  EXPECT_TRUE(w.scenes->wasAsked("async InfoTerminal"));
  EXPECT_EQ(w.scenes->asked.size(), 2u);
  w.scenes->loaded.insert("InfoTerminal");
  // 0.25 + 4.8 is 5.05 s, still inside the hold; the next 0.2 s brings it to 5.25 s, past the end.
  w.seconds(4.8f);
  EXPECT_TRUE(s->getting_into_terminal);
  w.seconds(0.2f);
  EXPECT_FALSE(s->getting_into_terminal);
  w.enter(5);
  w.seconds(0.25f);
  EXPECT_EQ(w.scenes->asked.size(), 2u);
}

TEST(InfoStations, TheRingClosesOnItselfAndTheTopSpinsOnlyNearTheAvatar) {
  StationWorld w(3);
  tv::LineRenderer* ring = w.stations[1]->lr.get();
  ASSERT_TRUE(ring);
  ASSERT_EQ(ring->positionCount(), 30);
  EXPECT_LT(tv::math::distance(ring->getPosition(29), ring->getPosition(0)), 1e-5f);
  // Measured from the origin although station 1 stands at x 10, so the ring's points are relative
  // to the station.
  EXPECT_NEAR(tv::math::distance(ring->getPosition(7), tv::Vec3(0, 0.05f, 0)), 2.5f, 1e-4f);
  EXPECT_FLOAT_EQ(ring->startWidth, 0.05f);
  // The avatar stands at x 0: station 1 at x 10 spins, 60 away it holds still.
  float prev = 0;
  bool wrapped = false;
  for (int i = 0; i < 60 * 12; ++i) {
    w.frames(1);
    const float a = w.stations[1]->spinningPart_angle;
    EXPECT_LE(a, 360.0f);
    // An angle smaller than the last one means it started over after a full turn; without a wrap
    // the limit of 360 would prove little.
    wrapped = wrapped || a < prev;
    prev = a;
  }
  EXPECT_TRUE(wrapped);
  w.stations[1]->transform()->setPosition(tv::Vec3(60, 0, 0));
  w.frames(1);
  // Read one frame after the move, so any turn made in that frame is already included.
  const float held = w.stations[1]->spinningPart_angle;
  w.frames(10);
  EXPECT_FLOAT_EQ(w.stations[1]->spinningPart_angle, held);
}
