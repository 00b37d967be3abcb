// The wheeled-boss arena from the campaign at checkpoint 28, headless: the set piece (once, no
// control until the hand-back), the pillars (reach, the boss's block, the completion sound, the
// hack loop), the referee's count and camera distance, and restarts in a row.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/CameraControl.h"
#include "core/Input_script.h"
#include "core/PrefKeys.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Contact.h"
#include "engine/core/Engine.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Graphic.h"
#include "hacking/hackButton.h"
#include "opposition/Boss_Laser.h"
#include "opposition/Boss_Level_HackedChecker.h"
#include "opposition/Boss_Level_Wall.h"
#include "opposition/Boss_Starter_Trigger.h"
#include "opposition/Boss_smallWheelSpin.h"
#include "opposition/HackableMonolith.h"
#include "opposition/RandomText_boss.h"
#include "opposition/WheelyBoss_script.h"
#include "support/BossArena.h"

using BossState = WheelyBoss_script::BossState;

namespace {

struct Arena {
  tv::test::LevelWorld level;
  tv::Engine& e = level.engine;
  Boss_Starter_Trigger* trigger = nullptr;
  WheelyBoss_script* boss = nullptr;
  Boss_Level_HackedChecker* referee = nullptr;
  tv::GameObject* player = nullptr;
  CubeMover* avatar = nullptr;
  Input_script* hub = nullptr;
  CameraControl* rig = nullptr;

  Arena() {
    EXPECT_TRUE(tv::test::openBossArena(level));
    trigger = e.findObjectOfType<Boss_Starter_Trigger>(true);
    boss = e.findObjectOfType<WheelyBoss_script>(true);
    referee = e.findObjectOfType<Boss_Level_HackedChecker>(true);
    player = level.findPlayer();
    avatar = level.findAvatar();
    hub = level.findHub();
    rig = e.findWithTag("MainCamera")->getComponent<CameraControl>();
  }
  bool ready() const { return trigger && boss && referee && player && avatar && hub && rig; }
  void place(tv::Vec3 p) {
    player->transform().setPosition(p);
    hub->raycastPoint = p;
  }
  void touch() {
    tv::Collision c;
    c.gameObject = player;
    trigger->onCollisionEnter(c);
  }
  void fight() {
    place(tv::Vec3(1633.5f, 0, -101));
    level.frames(2);
    touch();
    for (int i = 0; i < 900 && !trigger->finished(); ++i) level.frames(1);
  }
  std::vector<HackableMonolith*> pillars() { return tv::alive(referee->monolith_scripts); }
  // Holds the boss still at a spot (its cycle paused in a long idle).
  void parkBoss(tv::Vec3 at) {
    boss->setEnabled(false);
    boss->transform()->setPosition(at);
  }
};

}  // namespace

TEST(BossArena, SetPieceRunsOnceAndHoldsControlUntilTheHandBack) {
  Arena a;
  ASSERT_TRUE(a.ready());
  EXPECT_FALSE(a.boss->gameObject()->activeSelf()) << "asleep below the floor";
  EXPECT_FALSE(a.boss->enabled());
  for (HackableMonolith* m : a.pillars()) EXPECT_FALSE(m->enabled());
  // The avatar walks into the entrance box.
  a.place(tv::Vec3(1631, 0, -101));
  a.hub->raycastPoint = tv::Vec3(1640, 0, -101);
  for (int i = 0; i < 180 && !a.trigger->collided; ++i) a.level.frames(1);
  ASSERT_TRUE(a.trigger->collided);
  a.level.frames(60);
  EXPECT_FALSE(a.avatar->enabled());
  EXPECT_FALSE(a.hub->enabled());
  EXPECT_FALSE(a.rig->enabled());
  EXPECT_TRUE(a.boss->gameObject()->activeSelf()) << "rising";
  EXPECT_FALSE(a.boss->enabled()) << "its cycle waits for the hand-back";
  a.touch();  // a second touch starts nothing
  int steps = 60;
  while (!a.trigger->handedBack() && steps < 900) {
    EXPECT_FALSE(a.avatar->enabled()) << "no control during the set piece, step " << steps;
    a.level.frames(1);
    ++steps;
  }
  ASSERT_TRUE(a.trigger->handedBack());
  EXPECT_NEAR(steps, 50 + 480, 30) << "fall and rise";
  EXPECT_TRUE(a.avatar->enabled() && a.hub->enabled() && a.rig->enabled());
  EXPECT_TRUE(a.boss->enabled());
  EXPECT_TRUE(a.rig->bossLevel);
  EXPECT_TRUE(a.avatar->atBossLevel);
  // Risen to 0.652; its agent then stands it on the floor.
  EXPECT_NEAR(a.boss->transform()->localPosition().y, 0.33f, 0.33f);
  for (HackableMonolith* m : a.pillars()) {
    EXPECT_TRUE(m->enabled());
    EXPECT_NEAR(m->transform()->localPosition().y, 5, 0.05f);
  }
  for (tv::GameObject* g : a.e.findAllWithTag("GlassGroup")) EXPECT_FALSE(g->activeSelf()) << "the glass pillars below";
  a.level.frames(110);
  EXPECT_TRUE(a.trigger->finished());
  EXPECT_FALSE(a.trigger->getComponent<tv::BoxCollider>()->enabled());
  // Every checkpoint now stands at the last one, switched off.
  tv::Transform& sys = a.e.findWithTag("CheckpointSys")->transform();
  const tv::Vec3 last = sys.child(sys.childCount() - 1)->position();
  for (tv::Transform* c : sys.children()) {
    EXPECT_TRUE(tv::math::approxEqual(c->position(), last));
    EXPECT_FALSE(c->gameObject()->getComponent<tv::BoxCollider>()->enabled());
  }
}

TEST(BossArena, PillarsHackInReachAndHoldWhileTheBossIsNear) {
  Arena a;
  ASSERT_TRUE(a.ready());
  a.fight();
  ASSERT_TRUE(a.trigger->finished());
  HackableMonolith* m = a.pillars()[0];
  hackButton* hb = a.e.findWithTag("hackButton")->getComponent<hackButton>();
  const tv::Vec3 at = m->transform()->position();
  a.parkBoss(tv::Vec3(at.x + 30, 0.65f, at.z));
  a.place(tv::Vec3(at.x + 3, 0, at.z));
  // Held for 6.5 s: not yet; 6.7 s: unlocked.
  int frames = 0;
  while (!m->unlocked && frames < 600) {
    hb->pressed = true;
    a.level.frames(1);
    ++frames;
  }
  EXPECT_NEAR(frames / 60.0f, 100.0f / 15, 0.05f);
  EXPECT_TRUE(m->unlocked);
  // The completion sound plays once, also after a rewind to before the unlock.
  tv::AudioSource* done = m->hackComplete.get();
  ASSERT_TRUE(done);
  a.level.frames(2);
  EXPECT_TRUE(m->hackCompletePlayed);
  done->stop();
  m->InitiateRecall(m->pastPercentages.length() - 200);
  EXPECT_FALSE(m->unlocked);
  m->ExitRecall();
  m->percentage = 101;
  m->unlocked = true;
  a.level.frames(2);
  EXPECT_FALSE(done->isPlaying()) << "one completion sound per pillar";

  // Another at 99 %: the boss rolls within 10, the read-out says "XX" and progress holds.
  HackableMonolith* n = a.pillars()[1];
  const tv::Vec3 nat = n->transform()->position();
  n->percentage = 99;
  a.place(tv::Vec3(nat.x + 3, 0, nat.z));
  a.parkBoss(tv::Vec3(nat.x - 6, 0.65f, nat.z));
  for (int i = 0; i < 60; ++i) {
    hb->pressed = true;
    a.level.frames(1);
  }
  EXPECT_FLOAT_EQ(n->percentage, 99);
  EXPECT_EQ(n->numberText->text, "XX");
  EXPECT_FALSE(n->boxCol->enabled()) << "the boss drives through it";
  a.parkBoss(tv::Vec3(nat.x + 30, 0.65f, nat.z));
  hb->pressed = true;
  a.level.frames(1);
  EXPECT_GT(n->percentage, 99);
  EXPECT_EQ(n->numberText->text, "99");
}

TEST(BossArena, TheRefereeFramesCountsAndLoopsTheHackSound) {
  Arena a;
  ASSERT_TRUE(a.ready());
  a.fight();
  const tv::Vec3 home = a.boss->initPosition;
  a.parkBoss(home);
  // Camera distance: the gap, held to 30..55.
  struct {
    float dx, want;
  } gaps[] = {{10, 30}, {40, 40}, {70, 55}};
  for (auto g : gaps) {
    a.place(tv::Vec3(home.x - g.dx, 0, home.z));
    a.level.frames(1);
    EXPECT_NEAR(a.rig->cameraDistance, g.want, 0.7f) << g.dx;
  }
  // The hack loop runs only in frames in which a pillar advanced.
  HackableMonolith* m = a.pillars()[2];
  tv::AudioSource* loop = a.referee->hackLoop.get();
  ASSERT_TRUE(loop);
  const tv::Vec3 at = m->transform()->position();
  a.place(tv::Vec3(at.x + 2, 0, at.z));
  hackButton* hb = a.e.findWithTag("hackButton")->getComponent<hackButton>();
  hb->pressed = true;
  a.level.frames(2);
  EXPECT_TRUE(loop->isPlaying() && !loop->isPaused());
  a.place(tv::Vec3(at.x + 12, 0, at.z));
  a.level.frames(2);
  EXPECT_TRUE(loop->isPaused());

  // Five hacked: nothing; the sixth starts the win the same frame.
  auto all = a.pillars();
  for (int i = 0; i < 5; ++i) all[i]->unlocked = true;
  a.level.frames(3);
  EXPECT_EQ(a.referee->hackedMonoliths_num, 5);
  EXPECT_FALSE(a.referee->finalSequenceBegan);
  all[5]->unlocked = true;
  a.level.frames(1);
  EXPECT_TRUE(a.referee->finalSequenceBegan);
  EXPECT_FALSE(a.boss->enabled());
}

TEST(BossArena, TwoRestartsInARowKeepThePillarsOnceAndTheRestAngle) {
  Arena a;
  ASSERT_TRUE(a.ready());
  a.fight();
  const tv::Vec3 rest = a.boss->origCamAngle;
  const size_t pillars = a.hub->monolith_scripts.size();
  EXPECT_EQ(pillars, 6u);
  tv::GameObject* cam = a.e.findWithTag("MainCamera");
  for (int round = 0; round < 2; ++round) {
    a.boss->transform()->setPosition(a.boss->initPosition + tv::Vec3(15, 0, 4));
    a.boss->currentState = BossState::Jumping;
    a.boss->timer = 7;
    a.pillars()[0]->percentage = 50;
    cam->transform().setEulerAngles(tv::Vec3(80, 10, 5));  // a death angle
    a.hub->RestartLevel();
    a.level.frames(2);
    EXPECT_EQ(a.hub->monolith_scripts.size(), pillars) << "round " << round;
    EXPECT_TRUE(tv::math::approxEqual(a.boss->origCamAngle, rest)) << "round " << round;
    EXPECT_EQ(a.boss->currentState, BossState::Idle);
    EXPECT_LT(a.boss->timer, 0.5f);
    EXPECT_LT(tv::math::distance(a.boss->transform()->position(), a.boss->initPosition), 1.0f) << "home";
    EXPECT_FLOAT_EQ(a.pillars()[0]->percentage, 0);
  }
}

TEST(BossArena, TheWinFlashesOpensTheWallAndFadesToTheNextScene) {
  for (bool cover : {true, false}) {
    Arena a;
    ASSERT_TRUE(a.ready());
    a.fight();
    tv::GameObject* ui = a.e.findWithTag("UI");
    ASSERT_TRUE(ui && ui->transform().childCount() > 17);
    if (!cover)
      while (ui->transform().childCount() > 17) a.e.destroyImmediate(ui->transform().child(17)->gameObject());
    a.place(tv::Vec3(1650, 0, -90));
    tv::AudioSource* music = a.referee->bossBGM.get();
    ASSERT_TRUE(music);
    music->play();
    for (HackableMonolith* m : a.pillars()) m->unlocked = true;
    a.level.frames(1);
    a.level.frames(21);  // the music fades in about 0.33 s
    EXPECT_FLOAT_EQ(music->volume, 0);
    EXPECT_FALSE(music->isPlaying());
    // Flash, shrink, the wall turning: about 400 + 60 + 500 + 120 + 515 steps.
    for (int i = 0; i < 2000 && !a.referee->wallOpen(); ++i) a.level.frames(1);
    ASSERT_TRUE(a.referee->wallOpen());
    EXPECT_TRUE(a.referee->bossDefeated);
    EXPECT_FALSE(a.boss->gameObject()->activeSelf());
    EXPECT_FALSE(a.rig->bossLevel);
    tv::GameObject* wall = a.referee->circle_wall.get();
    EXPECT_NEAR(wall->transform().localEulerAngles().y, 0, 0.01f);
    EXPECT_FALSE(wall->transform().child(1)->gameObject()->getComponent<tv::MeshCollider>()->enabled());
    const tv::Vec3 cam = a.e.findWithTag("MainCamera")->transform().position();
    // Panned to (1610, y, -101); the rig, on again, has started following from there.
    EXPECT_NEAR(cam.x, 1610, 3);
    EXPECT_NEAR(cam.z, -101, 3);
    EXPECT_TRUE(a.referee->endPath->activeSelf());
    // Wandering inside does nothing; past x 1715 the fade runs and "snowTest" loads.
    a.level.frames(60);
    EXPECT_FALSE(a.e.scenes().isLoaded("snowTest"));
    a.place(tv::Vec3(1716, 0, -101));
    for (int i = 0; i < 200 && !a.e.scenes().isLoaded("snowTest"); ++i) a.level.frames(1);
    EXPECT_TRUE(a.e.scenes().isLoaded("snowTest")) << (cover ? "after the white fade" : "without a cover, at once");
  }
}

TEST(BossArena, WordFieldsKeepEmptyPiecesAndWheelsPickTheirSpeed) {
  EXPECT_EQ(RandomText_boss::Split("A..B, C", RandomText_boss().separator),
            (std::vector<std::string>{"A", "", "B", "", "C"}));
  Arena a;
  ASSERT_TRUE(a.ready());
  auto* words = a.e.findObjectOfType<RandomText_boss>(true);
  ASSERT_TRUE(words);
  a.fight();
  ASSERT_FALSE(words->textComps.empty());
  const std::string& text = words->textComps[0]->text;
  EXPECT_EQ(std::count(text.begin(), text.end(), ' '), RandomText_boss::kWords) << "750 pieces, each with a space";
  for (Boss_smallWheelSpin* w : a.e.findObjectsOfType<Boss_smallWheelSpin>()) {
    const float s = std::abs(w->spinSpeed);
    EXPECT_TRUE((s >= 1 && s <= 6) || w->customSpeed) << w->gameObject()->name << " " << w->spinSpeed;
  }
}

TEST(BossArena, TheSweepReachesTheAvatarAndTheBodyKillsOnContact) {
  Arena a;
  ASSERT_TRUE(a.ready());
  a.fight();
  ASSERT_FALSE(a.boss->boss_laser_scripts.empty());
  Boss_Laser* laser = a.boss->boss_laser_scripts[0].get();
  // The red beam at the avatar's height: in its line 15 units out, the avatar dies. The boss
  // stands on the floor, where its agent drives it in the fight (it rises to 0.65 above it).
  tv::Vec3 home = a.boss->transform()->position();
  home.y = 0;
  a.parkBoss(home);
  const tv::Vec3 from = laser->transform()->position();
  const tv::Vec3 ahead = tv::math::normalizeSafe(laser->childTrans->transform().position() - from);
  a.boss->currentState = BossState::Laser;
  laser->laserOnTimer = 4;
  laser->laserDistance = 200;
  a.place(tv::Vec3(from.x + ahead.x * 15, 0.3f, from.z + ahead.z * 15));
  a.level.frames(2);
  EXPECT_FALSE(a.avatar->alive) << "the beam stands at the avatar's height";
  a.hub->RestartLevel();
  a.level.frames(3);
  ASSERT_TRUE(a.avatar->alive);
  // The body: walking into the standing boss kills.
  a.boss->setEnabled(true);
  a.boss->currentState = BossState::Idle;
  a.boss->attackStateNum = 0;
  a.boss->timer = 0;
  laser->laserDistance = 0;
  const tv::Vec3 b = a.boss->transform()->position();
  a.place(tv::Vec3(b.x - 6, 0.3f, b.z));
  a.hub->raycastPoint = tv::Vec3(b.x + 2, 0, b.z);
  for (int i = 0; i < 240 && a.avatar->alive; ++i) a.level.frames(1);
  EXPECT_FALSE(a.avatar->alive) << "touching the boss body";
}

// The fight moves every checkpoint to the last one and keeps its fence shut: that checkpoint
// stands between the bars and the entrance box, so a death there respawns inside the fight, on
// the walkable floor, with the fence still shut.
TEST(BossArena, ADeathInTheFightRespawnsInsideTheShutFence) {
  Arena a;
  ASSERT_TRUE(a.ready());
  auto* fence = a.e.findObjectOfType<Boss_Level_Wall>(true);
  tv::GameObject* checkpoint = a.e.find("CheckpointSys/Checkpoint_28");
  ASSERT_TRUE(fence && checkpoint && !fence->colliders.empty());
  float barsX = -1e9f;
  for (tv::Collider* bar : tv::alive(fence->colliders)) barsX = std::max(barsX, bar->bounds().max.x);
  const tv::Bounds starter = a.trigger->getComponent<tv::BoxCollider>()->bounds();
  const tv::Bounds own = checkpoint->getComponent<tv::BoxCollider>()->bounds();
  EXPECT_GT(own.min.x, barsX) << "inside the bars";
  EXPECT_LT(own.max.x, starter.min.x) << "clear of the entrance box";
  a.fight();
  a.level.frames(120);
  ASSERT_TRUE(a.trigger->finished());
  a.avatar->KiledByTurret();
  a.level.frames(2);
  ASSERT_FALSE(a.avatar->alive);
  for (int i = 0; i < 900 && !a.avatar->alive; ++i) a.level.frames(1);
  ASSERT_TRUE(a.avatar->alive) << "re-formed";
  a.level.frames(30);
  const tv::Vec3 at = a.player->transform().position();
  EXPECT_GT(at.x, barsX) << "back inside the fence";
  EXPECT_LT(at.x, starter.min.x);
  EXPECT_NEAR(at.z, -101, 1.5f);
  auto* agent = a.player->getComponent<tv::NavMeshAgent>();
  ASSERT_TRUE(agent);
  EXPECT_TRUE(agent->isOnNavMesh());
  for (tv::Collider* bar : tv::alive(fence->colliders)) EXPECT_TRUE(bar->enabled()) << "the fence stays shut";
}
