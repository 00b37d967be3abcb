// Checkpoints: indices, the saved and highest checkpoint, streaming once after the spawn frames,
// tutorial and slow-motion amounts, boss framing on leaving, the music fade, and the spawn.
#include <gtest/gtest.h>

#include "core/Checkpoint_Loader_system.h"
#include "core/Checkpoint_script.h"
#include "core/PlayerLoader_script.h"
#include "core/PrefKeys.h"
#include "core/SceneParent.h"
#include "engine/audio/AudioSource.h"
#include "support/AvatarWorld.h"
#include "support/FakeLevelScenes.h"

namespace {

// Eight checkpoints stand 10 units apart along x under one loader, beside a tutorial sign, a music
// source and a robot body, with fake level scenes in place of real ones. The tests call the
// trigger methods directly with playerCol or robotCol instead of walking anyone in, then read the
// result from the preferences, the log and the objects.
struct CheckpointWorld : tv::test::AvatarWorld {
  static constexpr int kCount = 8;
  tv::test::FakeLevelScenes* scenes = nullptr;
  Checkpoint_Loader_system* loader = nullptr;
  std::vector<Checkpoint_script*> cps;
  tv::GameObject* tutorial = nullptr;
  tv::Collider* playerCol = nullptr;
  tv::Collider* robotCol = nullptr;
  tv::AudioSource* music = nullptr;

  explicit CheckpointWorld(int saved = 0) : AvatarWorld("CombineTest") {
    scenes = &tv::test::FakeLevelScenes::install(e());
    // The saved checkpoint has to be in the preferences before the avatar and the loader are
    // built, because the spawn is chosen from it.
    PrefKeys::combinedLoadPoint.set(e().prefs(), saved);
    build();
    // The objects wake together at endAwakeBatch, so the loader finds its checkpoints, sign and
    // music whatever the order in which they are made here.
    engine->beginAwakeBatch();
    tv::GameObject* sys = make("CheckpointSys", "CheckpointSys");
    for (int i = 0; i < kCount; ++i) {
      tv::GameObject* c = engine->createObject("Checkpoint_" + std::to_string(i), &sys->transform());
      c->transform().setPosition(tv::Vec3(10.0f * i, 0.3f, 0));
      c->addComponent<tv::BoxCollider>()->setIsTrigger(true);
      cps.push_back(c->addComponent<Checkpoint_script>());
    }
    loader = sys->addComponent<Checkpoint_Loader_system>();
    tutorial = make("TutorialSign");
    loader->tutorialObj.emplace_back(tutorial);
    tv::GameObject* bgm = make("BGM", "BGM");
    music = bgm->addComponent<tv::AudioSource>();
    music->volume = 0.3f;
    make("SceneParent", "SceneParent")->addComponent<SceneParent>();
    engine->endAwakeBatch();
    // This is the same component that reflex() reads, so the amount a checkpoint sets through the
    // loader shows up there.
    loader->player_skills_script = player->getComponent<PlayerSkills>();
    playerCol = player->getComponent<tv::Collider>();
    if (!playerCol) playerCol = player->addComponent<tv::CapsuleCollider>();
    robotCol = make("Robot", "Enemy")->addComponent<tv::BoxCollider>();
  }
  // Streaming is observed through the log: the whole line must equal this text, so a change of its
  // wording or a prefix would make the count zero.
  int streams() const {
    const auto& l = engine->log().lines();
    return static_cast<int>(std::count(l.begin(), l.end(), "IS THIS RUNNING AT START UP?"));
  }
  int saved() { return PrefKeys::combinedLoadPoint.get(e().prefs()); }
  int high() { return PrefKeys::loadPoint_high.get(e().prefs()); }
  float reflex() { return player->getComponent<PlayerSkills>()->reflexVal; }
};

}  // namespace

TEST(Checkpoints, TheLoaderNumbersItsChildrenAndClampsTheSpawn) {
  CheckpointWorld w;
  for (int i = 0; i < CheckpointWorld::kCount; ++i) EXPECT_EQ(w.cps[i]->loadNumber, i);
  struct Case {
    int saved;
    float x;
  };
  // Checkpoint i stands at x = 10 * i, so 5 gives 50. Of eight checkpoints the last is 7, so 40
  // clamps to x = 70, and -3 clamps to the first at 0. The preference changes between calls on one
  // world, so the loader must read it at each call.
  for (const Case& c : {Case{0, 0}, Case{5, 50}, Case{40, 70}, Case{-3, 0}}) {
    PrefKeys::combinedLoadPoint.set(w.e().prefs(), c.saved);
    EXPECT_FLOAT_EQ(w.loader->GetChosenLoadPoint().x, c.x) << "saved " << c.saved;
  }
}

TEST(Checkpoints, WithoutCheckpointsTheAvatarStaysWhereItIs) {
  tv::test::AvatarWorld w;
  w.make("CheckpointSys", "CheckpointSys")->addComponent<Checkpoint_Loader_system>();
  w.build(tv::Vec3(3, 0.3f, 4));
  w.frames(2);
  // Reset asks the loader for a spawn; with no children to choose from, the avatar must keep its
  // place and the log must say why.
  w.avatar->Reset();
  EXPECT_LT(tv::math::distance(w.player->transform().position(), tv::Vec3(3, 0.3f, 4)), 1e-4f);
  EXPECT_TRUE(w.e().log().contains("checkpoint loader has no checkpoints"));
}

TEST(Checkpoints, SlowMotionAmountByCheckpoint) {
  struct Case {
    int cp;
    float amount;
  };
  // The first two share 0.1, then each checkpoint adds 0.05 up to 0.3 at 5. Numbers outside that
  // table, here 6, 28 and -1, fall back to 0.25.
  for (const Case& c : {Case{0, 0.1f}, Case{1, 0.1f}, Case{2, 0.15f}, Case{3, 0.2f}, Case{4, 0.25f}, Case{5, 0.3f},
                        Case{6, 0.25f}, Case{28, 0.25f}, Case{-1, 0.25f}})
    EXPECT_FLOAT_EQ(Checkpoint_Loader_system::ReflexValForCheckpoint(c.cp), c.amount) << c.cp;
}

TEST(Checkpoints, SpawningOnFourSavesItButStreamsOnlyWhenWalkedIntoLater) {
  CheckpointWorld w(4);
  // Two frames keep the next entry inside the spawn frames, where a checkpoint saves and sets the
  // skills but does not stream.
  w.frames(2);
  w.cps[4]->onTriggerEnter(*w.playerCol);  // the avatar appears inside it
  EXPECT_EQ(w.saved(), 4);
  EXPECT_EQ(w.high(), 4);
  EXPECT_FLOAT_EQ(w.reflex(), 0.25f);
  EXPECT_FALSE(w.tutorial->activeSelf());
  EXPECT_EQ(w.streams(), 0) << "the spawn frames do not stream";
  // Sixty frames put the spawn behind, so the same checkpoint streams now. The second entry adds
  // nothing, as sceneLoad_command_sent is already set.
  w.frames(60);
  w.cps[4]->onTriggerEnter(*w.playerCol);
  w.cps[4]->onTriggerEnter(*w.playerCol);
  EXPECT_EQ(w.streams(), 1) << "once per load of the level";
  EXPECT_TRUE(w.cps[4]->sceneLoad_command_sent);
  w.cps[4]->onTriggerEnter(*w.robotCol);
  EXPECT_EQ(w.saved(), 4) << "a robot saves nothing";
}

TEST(Checkpoints, GoingBackToTwoAfterSevenKeepsTheHighest) {
  CheckpointWorld w;
  w.frames(60);
  w.cps[7]->onTriggerEnter(*w.playerCol);
  EXPECT_FALSE(w.tutorial->activeSelf());
  // The saved checkpoint follows the last one touched while the highest only rises, so 2 after 7
  // leaves 2 and 7. The sign and the slow-motion amount go by the checkpoint entered, not by the
  // highest.
  w.cps[2]->onTriggerEnter(*w.playerCol);
  EXPECT_EQ(w.saved(), 2);
  EXPECT_EQ(w.high(), 7);
  EXPECT_TRUE(w.tutorial->activeSelf());
  EXPECT_FLOAT_EQ(w.reflex(), 0.15f);
  w.cps[3]->onTriggerExit(*w.playerCol);
  EXPECT_EQ(w.saved(), 3) << "leaving saves too";
  EXPECT_EQ(w.high(), 7);
}

TEST(Checkpoints, AnythingLeavingABossCheckpointStartsTheFramingAndTwoFades) {
  CheckpointWorld w;
  w.cps[6]->bossLevelStart = true;
  w.frames(60);
  w.cps[6]->onTriggerEnter(*w.playerCol);
  EXPECT_EQ(w.streams(), 0) << "a boss checkpoint does not stream";
  // The robot's collider is enough here: unlike saving, the framing does not ask who leaves.
  w.cps[6]->onTriggerExit(*w.robotCol);
  EXPECT_TRUE(w.rig->bossLevel);
  int n = 0;
  // The cap of 200 frames ends the loop if the source never goes off. One fade takes about 0.9 s;
  // two lowering the same volume end near 0.45 s, about 27 frames.
  while (w.music->enabled() && n < 200) {
    w.frames(1);
    ++n;
  }
  EXPECT_NEAR(n / 60.0f, 0.45f, 0.05f) << "two fades together halve the time";
  // Leaving an ordinary checkpoint takes the boss framing off again.
  w.cps[5]->onTriggerExit(*w.robotCol);
  EXPECT_FALSE(w.rig->bossLevel);
}

TEST(Checkpoints, TheMusicFadeRunsInRealTimeAndSwitchesTheSourceOff) {
  CheckpointWorld w;
  w.cps[3]->disableButtons_bool = true;
  tv::GameObject* button = w.make("RewindButton");
  w.cps[3]->disableButtons_obj.emplace_back(button);
  w.frames(1);
  // With the time scale at 0, a fade on scaled time would never move, and the loop below would
  // stop at 200 frames, or 3.3 s, far from the expected 0.9.
  w.e().time().setTimeScale(0);  // paused
  w.cps[3]->onTriggerEnter(*w.playerCol);
  EXPECT_TRUE(w.hub->robotDanceBool);
  EXPECT_FALSE(button->activeSelf());
  int n = 0;
  while (w.music->enabled() && n < 200) {
    w.frames(1);
    ++n;
  }
  EXPECT_NEAR(n / 60.0f, 0.9f, 0.05f);
  EXPECT_LE(w.music->volume, 0.0f);
}

TEST(Checkpoints, TheSpawnListPutsThePlayerOnTheSavedPointAtItsOwnHeight) {
  struct Case {
    int saved;
    float x;
  };
  // The points stand at x = 0, 10 and 20, so 9 clamps to the third at 20 and -2 to the first at 0.
  // Their height is 0, while the player must keep its own 0.7.
  for (const Case& c : {Case{1, 10}, Case{9, 20}, Case{-2, 0}}) {
    tv::test::AvatarWorld w;
    PrefKeys::combinedLoadPoint.set(w.e().prefs(), c.saved);
    w.build(tv::Vec3(-5, 0.7f, -5));
    tv::GameObject* list = w.make("Spawns");
    // The list stays inactive while it is filled, so the component does its work only on
    // activation, with all three points in place.
    list->setActive(false);
    for (int i = 0; i < 3; ++i)
      w.e()
          .createObject("P" + std::to_string(i), &list->transform())
          ->transform()
          .setPosition(tv::Vec3(10.0f * i, 0, 2));
    list->addComponent<PlayerLoader_script>();
    list->setActive(true);
    EXPECT_LT(tv::math::distance(w.player->transform().position(), tv::Vec3(c.x, 0.7f, 2)), 1e-4f) << c.saved;
  }
  // An empty list leaves the player where it stands and logs the fault as soon as the component is
  // added.
  tv::test::AvatarWorld w;
  w.build(tv::Vec3(-5, 0.7f, -5));
  w.make("Spawns")->addComponent<PlayerLoader_script>();
  EXPECT_FLOAT_EQ(w.player->transform().position().x, -5);
  EXPECT_TRUE(w.e().log().contains("no spawn points"));
}
