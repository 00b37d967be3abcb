// Section streaming around the saved checkpoint: the initial load, streaming runs (loads,
// unloads, settling, one re-collection by the newest run), missing sections, the boss cut.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/PrefKeys.h"
#include "core/SceneParent.h"
#include "support/AvatarWorld.h"
#include "support/FakeLevelScenes.h"

using tv::test::FakeLevelScenes;

namespace {

// Names come from SceneParent::SectionName, so they match what the loader asks for. As a set, the
// result compares with the loaded sections whatever order they arrived in.
std::set<std::string> splits(std::initializer_list<int> ns) {
  std::set<std::string> out;
  for (int n : ns) out.insert(SceneParent::SectionName(n));
  return out;
}

struct StreamWorld : tv::test::AvatarWorld {
  FakeLevelScenes* scenes = nullptr;
  SceneParent* parent = nullptr;

  // The fake scenes and the saved checkpoint go in before the SceneParent wakes, because its
  // initial load starts then and reads both. Sections given in alreadyLoaded count as present from
  // the start.
  explicit StreamWorld(int cp, std::initializer_list<int> alreadyLoaded = {}) : AvatarWorld("CombineTest") {
    scenes = &FakeLevelScenes::install(e());
    scenes->loaded = splits(alreadyLoaded);
    PrefKeys::combinedLoadPoint.set(e().prefs(), cp);
    build();
    tv::GameObject* go = make("SceneParent", "SceneParent");
    // Inactive until the hub and the avatar are assigned, since waking it starts the load.
    go->setActive(false);
    parent = go->addComponent<SceneParent>();
    parent->cam_input_script = hub;
    parent->playerScript = avatar;
    go->setActive(true);
  }
  // Counts log lines that are exactly this text. The log is never cleared here, so tests compare
  // with a count taken before the run.
  int recollections() const {
    const auto& l = engine->log().lines();
    return static_cast<int>(std::count(l.begin(), l.end(), "updating audiosources"));
  }
  // A checkpoint reached: the saved index changes and a run starts.
  void reach(int cp) {
    // The index is saved first because ActivateSceneObj takes no argument and works from the
    // stored value.
    PrefKeys::combinedLoadPoint.set(e().prefs(), cp);
    parent->ActivateSceneObj();
  }
};

}  // namespace

TEST(Streaming, TheInitialLoadBringsTheCheckpointsSectionAndItsNeighbours) {
  struct Case {
    int cp;
    std::set<std::string> want;
  };
  // Checkpoint 0 has no section below it, so it wants two sections instead of three. The checks
  // run without a frame, so the initial load must be done within construction.
  for (const Case& c : {Case{0, splits({0, 1})}, Case{10, splits({9, 10, 11})}, Case{28, splits({27, 28, 29})}}) {
    StreamWorld w(c.cp);
    EXPECT_EQ(w.scenes->loaded, c.want) << "cp " << c.cp;
    EXPECT_EQ(w.parent->checkpointNumber, c.cp);
    EXPECT_TRUE(w.e().log().contains("is current scene loaded? - True : ")) << "cp " << c.cp;
    EXPECT_FALSE(w.hub->audioSources_updated);
  }
}

TEST(Streaming, ARunLoadsNeighboursUnloadsTheRestAndSettlesOnce) {
  struct Case {
    const char* what;
    int cp;
    std::initializer_list<int> before;
    std::set<std::string> after;
  };
  for (const Case& c : {Case{"cp 0 after the intro", 0, {0, 1, 2, 3, 4, 5}, splits({0, 1})},
                        Case{"cp 28 keeps the dream", 28, {26, 27, 28, 29}, splits({27, 28, 29})},
                        Case{"cp 10 from afar", 10, {3, 4, 5}, splits({9, 10, 11})}}) {
    StreamWorld w(0);
    w.frames(1);
    // Replaces what the initial load brought, to give the run a starting point of the test's
    // choosing. For checkpoint 10 that means dropping 3, 4 and 5 and loading 9, 10 and 11.
    w.scenes->loaded = splits(c.before);
    const int before = w.recollections();
    w.reach(c.cp);
    w.frames(6);
    EXPECT_EQ(w.scenes->loaded, c.after) << c.what;
    EXPECT_EQ(w.recollections() - before, 1) << c.what;
    EXPECT_TRUE(w.hub->audioSources_updated) << c.what;
    EXPECT_FALSE(w.scenes->wasAsked("async unload split_29")) << c.what << ": the dream unloads itself";
    EXPECT_TRUE(w.e().log().contains("IS THIS RUNNING AT START UP?"));
  }
}

TEST(Streaming, ALoadedDreamHoldsARunAtTenButNotAtTwentyEight) {
  StreamWorld w(0);
  w.frames(1);
  // Sections 9 to 11 are already in, so split_29 is the one thing that can hold the run. The run
  // waits for it to go but does not unload it.
  w.scenes->loaded = splits({9, 10, 11, 29});
  const int before = w.recollections();
  w.reach(10);
  w.frames(30);
  EXPECT_EQ(w.recollections(), before) << "split_29 is far from 10 and still loaded";
  EXPECT_FALSE(w.hub->audioSources_updated);
  w.scenes->loaded.erase("split_29");  // the dream ends and unloads itself
  w.frames(3);
  EXPECT_EQ(w.recollections(), before + 1);
  EXPECT_TRUE(w.hub->audioSources_updated);
}

TEST(Streaming, AHeldLoadHoldsTheRunUntilItLands) {
  StreamWorld w(0);
  w.frames(1);
  // Sections 0 and 1 are in from the start, so at checkpoint 1 the held split_2 is the single load
  // left to wait for.
  w.scenes->held.insert("split_2");
  const int before = w.recollections();
  w.reach(1);
  w.frames(20);
  EXPECT_TRUE(w.scenes->wasAsked("async split_2"));
  EXPECT_EQ(w.recollections(), before) << "split_2 is still loading";
  w.scenes->release("split_2");
  w.frames(4);
  EXPECT_EQ(w.scenes->loaded, splits({0, 1, 2}));
  EXPECT_EQ(w.recollections(), before + 1);
}

TEST(Streaming, OnlyTheNewestOfOverlappingRunsCollectsAgain) {
  StreamWorld w(0);
  w.frames(1);
  w.scenes->held.insert("split_2");
  const int before = w.recollections();
  w.reach(1);
  w.frames(3);
  // Both runs need split_2, so its release could let each of them settle. Counting one
  // re-collection shows that the older run gave up.
  w.reach(2);  // the player ran on before split_2 came in
  w.frames(3);
  w.scenes->release("split_2");
  w.frames(10);
  EXPECT_EQ(w.scenes->loaded, splits({1, 2, 3}));
  EXPECT_EQ(w.parent->checkpointNumber, 2);
  EXPECT_EQ(w.recollections(), before + 1) << "the run at 1 ended when the run at 2 began";
  // Extra frames give a leftover run time to show itself as a second re-collection.
  w.frames(30);
  EXPECT_EQ(w.recollections(), before + 1);
}

TEST(Streaming, ASectionMissingFromTheBuildIsReportedOnceAndNotWaitedFor) {
  StreamWorld w(0);
  w.frames(1);
  // Checkpoint 5 wants 4, 5 and 6. Both runs must settle with 4 and 5, giving two re-collections
  // but a single report.
  w.scenes->build.erase("split_6");
  const int before = w.recollections();
  w.reach(5);
  w.frames(5);
  w.reach(5);
  w.frames(5);
  EXPECT_EQ(w.scenes->loaded, splits({4, 5}));
  EXPECT_EQ(w.recollections(), before + 2);
  const auto& l = w.e().log().lines();
  EXPECT_EQ(
      std::count_if(l.begin(), l.end(),
                    [](const std::string& s) { return s.find("split_6 is not in the build") != std::string::npos; }),
      1);
}

TEST(Streaming, TheBossCutDropsTheDreamAndTheNeighbours) {
  StreamWorld w(27, {26, 27, 28, 29});
  w.frames(1);
  const int before = w.recollections();
  // The three unloads are asked for within the call itself, while the re-collection waits for
  // later frames; audioSources_updated stays false in between.
  w.parent->StartDeactivateBeforeBoss();
  EXPECT_TRUE(w.scenes->wasAsked("unload split_26"));
  EXPECT_TRUE(w.scenes->wasAsked("unload split_27"));
  EXPECT_TRUE(w.scenes->wasAsked("unload split_29"));
  EXPECT_FALSE(w.hub->audioSources_updated);
  w.frames(4);
  EXPECT_EQ(w.scenes->loaded, splits({28}));
  EXPECT_EQ(w.recollections(), before + 1);
  EXPECT_TRUE(w.hub->audioSources_updated);
  EXPECT_TRUE(w.e().log().contains("unloading for BOSS"));
}
