// The older levels' goal and record display: a goal open from its scene shows its open look and
// turns its lock at once; a fake door lets the avatar through and shows what it hid; the record
// display's par text.
#include <gtest/gtest.h>

#include <memory>

#include "core/Achievements.h"
#include "core/EndGoal.h"
#include "core/PrefKeys.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Graphic.h"
#include "support/Clock.h"

namespace {

// The goal's box sits on the tagged parent. The mesh that shows the look and the pipe that turns
// as the lock are its children, while the object to be revealed stands apart, so only
// fakeOutEnableObjects ties it to the door.
struct Goal {
  tv::Engine e;
  EndGoal* goal = nullptr;
  tv::MeshRenderer* mesh = nullptr;
  tv::GameObject* pipe = nullptr;
  tv::GameObject* hidden = nullptr;
  tv::BoxCollider* box = nullptr;
  std::shared_ptr<tv::Material> open = std::make_shared<tv::Material>("Unlit/Color");

  // The batch holds back waking until both flags, the material and the object references are set.
  // Without it EndGoal could wake as a plain locked goal before unlockedInScene reached it.
  Goal(bool unlockedInScene, bool fakeDoor) {
    e.beginAwakeBatch();
    tv::GameObject* g = e.createObject("End");
    g->tag = "End";
    box = g->addComponent<tv::BoxCollider>();
    mesh = e.createObject("Pyramid", &g->transform())->addComponent<tv::MeshRenderer>();
    pipe = e.createObject("Pipe", &g->transform());
    hidden = e.createObject("Behind");
    goal = g->addComponent<EndGoal>();
    goal->unlocked = unlockedInScene;
    goal->fakeDoor = fakeDoor;
    goal->unlockMat = open;
    goal->pipeParent = pipe;
    goal->fakeOutEnableObjects = {hidden};
    e.endAwakeBatch();
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) e.frame(tv::test::kDt);
  }
};

}  // namespace

TEST(LevelGoal, OpenInItsSceneItShowsTheOpenLookAndTurnsAtOnce) {
  Goal g(true, false);
  g.frames(1);
  // Compares pointers, so a different material of the same colour would not pass.
  EXPECT_EQ(g.mesh->sharedMaterialPtr(), g.open);
  g.frames(110);
  EXPECT_NEAR(g.pipe->transform().localEulerAngles().z, 178.2f, 0.01f);
  EXPECT_FALSE(g.box->isTrigger()) << "a real goal stays solid: the avatar touches it to win";
}

TEST(LevelGoal, AFakeDoorOpensIntoTheLevelAndShowsWhatItHid) {
  Goal g(false, true);
  g.frames(1);
  // The fixture never switches this object off, so finding it inactive means the door hid it.
  EXPECT_FALSE(g.hidden->activeSelf());
  // The flag, the trigger and the hidden object must all change inside the call, as no frame runs
  // before the checks.
  g.goal->Unlock();
  EXPECT_TRUE(g.goal->unlocked);
  EXPECT_TRUE(g.box->isTrigger()) << "the avatar walks through instead of winning";
  EXPECT_TRUE(g.hidden->activeSelf());
  // Lets the first turn run on, so that an angle under 5 proves a restart and not just a slow
  // start.
  g.frames(50);
  g.goal->Unlock();  // a second call turns the lock again from 0
  g.frames(1);
  EXPECT_LT(g.pipe->transform().localEulerAngles().z, 5.0f);
}

TEST(LevelRecords, ParTextOfTheLevelOrNone) {
  for (auto [level, text] :
       {std::pair{3, "UNDER 67.34"}, std::pair{40, "UNDER 44.00"}, std::pair{41, "---"}, std::pair{0, "---"}}) {
    tv::Engine e;
    tv::GameObject* go = e.createObject("Panel");
    auto* a = go->addComponent<Achievements>();
    a->less_than_text_obj = e.createObject("Par", &go->transform())->addComponent<tv::Text>();
    a->level = level;
    PrefKeys::personalRecord(level).set(e.prefs(), 1);
    a->Refresh();
    EXPECT_EQ(a->less_than_text_obj->text, text) << level;
    // A time of 1 is under both pars shown, so what is tested is the level range: 1 to 40 have a
    // par, 0 and 41 have none.
    EXPECT_EQ(Achievements::UnderPar(level, 1), level >= 1 && level <= 40) << level;
  }
}
