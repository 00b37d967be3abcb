// The laser-mirror puzzle: where the beam ends, the turn table, turns and rewinds that neither
// kill nor solve, a rewind in the middle of a turn, the return after a death, "Fire1" during a
// turn, and a solved puzzle that opens its gate again whenever the gate is found relocked.
#include <gtest/gtest.h>

#include "core/AudioScript.h"
#include "core/LevelEnd_continuous.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/render/LineRenderer.h"
#include "engine/ui/Graphic.h"
#include "opposition/LaserOrig.h"
#include "opposition/Laser_out.h"
#include "opposition/Reflector.h"
#include "opposition/Reflector_Tripod.h"
#include "support/RobotWorld.h"

using namespace tv::test;

namespace {

// A source at the origin firing along +x, a mirror stand at x 8 (mirror at 45: the beam goes on
// along -z; at 135: along +z), the target at (8, 8) and its gate; the sound hub with its notes.
struct MirrorWorld {
  RobotWorld w;
  LaserOrig* source = nullptr;
  Reflector_Tripod* stand = nullptr;
  Reflector* mirror = nullptr;
  Laser_out* target = nullptr;
  LevelEnd_continuous* gate = nullptr;
  AudioScript* hub = nullptr;

  explicit MirrorWorld(float mirrorYaw = 45, tv::Vec3 playerAt = tv::Vec3(-10, 0, 10)) {
    tv::Engine& e = w.e();
    tv::GameObject* s = e.instantiate("laserSource");
    tv::GameObject* m = e.instantiate("mirrorStand");
    tv::GameObject* t = e.instantiate("laserTarget");
    EXPECT_TRUE(s && m && t) << "the puzzle's templates";
    s->transform().setPosition(tv::Vec3(0, 0.7f, 0));
    m->transform().setPosition(tv::Vec3(8, 0, 0));
    t->transform().setPosition(tv::Vec3(8, 0.7f, 8));
    source = s->getComponent<LaserOrig>();
    source->rayAngle = 90;
    stand = m->getComponent<Reflector_Tripod>();
    mirror = stand->Reflector_child_script.get();
    mirror->transform()->setLocalEulerAngles(tv::Vec3(0, mirrorYaw, 0));
    target = t->getComponent<Laser_out>();
    tv::GameObject* g = w.make("Gate", "Untagged", tv::Vec3(12, 0, 8));
    gate = g->addComponent<LevelEnd_continuous>();
    source->laser_out_script = target;
    stand->laser_orig_script = source;
    mirror->laserOrig_script = source;
    target->level_end = gate;
    tv::GameObject* folder = w.make("AudioFolder", "AudioFolder");
    for (int i = 0; i < 12; ++i)
      w.make("Sound" + std::to_string(i), "Untagged", tv::Vec3(0), folder)->addComponent<tv::AudioSource>();
    hub = folder->addComponent<AudioScript>();
    w.build(playerAt);
    w.frames(2);
  }
  tv::LineRenderer* path() { return source->lr.get(); }
  tv::Vec3 last() { return path()->getPosition(path()->positionCount() - 1); }
  float yaw() { return mirror->transform()->localEulerAngles().y; }
  void pressFire1() {
    tv::Input* in = w.e().service<tv::Input>();
    const uint64_t f = w.e().time().frameCount();
    in->script().key(f + 1, "left ctrl", true);
    in->script().key(f + 2, "left ctrl", false);
    w.frames(2);
  }
  // Frames until the mirror stops turning (a turn is 200 steps).
  int untilStill(int limit = 400) {
    int n = 0;
    while (mirror->return_rotating() && n < limit) {
      w.frames(1);
      ++n;
    }
    return n;
  }
};

}  // namespace

TEST(Mirrors, TheBeamEndsAHundredBeyondTheLastMirrorOrAtAWall) {
  MirrorWorld m;
  ASSERT_EQ(m.path()->positionCount(), 3);
  const tv::Vec3 hit = m.path()->getPosition(1);
  EXPECT_NEAR(hit.z, 0, 1e-3f);
  EXPECT_NEAR(hit.x, 8, 0.15f) << "on the mirror";
  EXPECT_NEAR(m.last().x, hit.x, 1e-3f);
  EXPECT_NEAR(m.last().z, hit.z - 100, 1e-3f) << "a hundred on along the reflection";

  m.w.wall(tv::Vec3(8, 0.75f, -5), tv::Vec3(4, 1.5f, 0.5f));
  m.w.frames(2);
  ASSERT_EQ(m.path()->positionCount(), 3);
  EXPECT_NEAR(m.last().z, -4.75f, 1e-3f) << "stopped by the wall";
  EXPECT_FLOAT_EQ(m.mirror->openTimer, 0) << "a wall is no rigid body: nothing counts";
}

TEST(Mirrors, TwoFacingMirrorsPassTheBeamOn19TimesEachPerFrame) {
  RobotWorld w;
  tv::GameObject* s = w.e().instantiate("laserSource");
  s->transform().setPosition(tv::Vec3(0, 0.7f, 0));
  auto* source = s->getComponent<LaserOrig>();
  source->rayAngle = 90;
  Reflector* mirrors[2] = {};
  for (int i = 0; i < 2; ++i) {
    tv::GameObject* stand = w.e().instantiate("mirrorStand");
    stand->transform().setPosition(tv::Vec3(i == 0 ? 5.0f : -5.0f, 0, 0));
    mirrors[i] = stand->getComponent<Reflector_Tripod>()->Reflector_child_script.get();
    mirrors[i]->transform()->setLocalEulerAngles(tv::Vec3(0, 90, 0));
    mirrors[i]->laserOrig_script = source;
  }
  w.build();
  w.frames(3);
  EXPECT_EQ(source->lr->positionCount(), 2 + 2 * 19);
  EXPECT_EQ(w.e().log().count("has no target"), 1) << "told once";
  EXPECT_FALSE(source->Laser_Puzzle_Complete());
}

TEST(Mirrors, TheTurnTable) {
  struct Case {
    float yaw;
    tv::Vec3 from;  // the mirror stands at (10, 0, 10)
    const char* direction;
    float amount;
  };
  const Case cases[] = {
      {45, {2, 0, 10}, "up", 90},       {135, {2, 0, 10}, "up", -90},    {45, {18, 0, 10}, "down", 90},
      {135, {18, 0, 10}, "down", -90},  {45, {10, 0, 2}, "left", -90},   {135, {10, 0, 2}, "left", 90},
      {45, {10, 0, 18}, "right", -90},  {135, {10, 0, 18}, "right", 90}, {225, {2, 0, 10}, "up", 90},
      {315, {10, 0, 18}, "right", 90},  {0, {2, 0, 10}, "up", -90},      {0, {10, 0, 2}, "left", -90},
      {45, {10.4f, 0, 2}, "left", -90},
  };
  for (const Case& c : cases) {
    const std::string dir = Reflector::IncomingDirection(c.from, tv::Vec3(10, 0, 10));
    EXPECT_EQ(dir, c.direction) << c.yaw;
    float start = -1;
    EXPECT_FLOAT_EQ(Reflector::TurnAmount(c.yaw, dir, &start), c.amount) << c.yaw << " " << c.direction;
    EXPECT_FLOAT_EQ(start, c.yaw == 0 ? 180 : c.yaw) << "a start yaw of 0 counts as 180";
  }
}

TEST(Mirrors, ATurnIsWhiteAndHarmlessThenTheBeamKillsAndTheMirrorSwingsBackAfterTheDeath) {
  MirrorWorld m;
  m.mirror->Rotate90Deg();
  m.w.frames(1);
  ASSERT_TRUE(m.mirror->return_rotating());
  EXPECT_FALSE(m.source->Get_LaserActiveStatus());
  EXPECT_EQ(m.path()->startColor, Reflector::kClearColor);
  // In the first segment during the turn, and by the target while the beam sweeps past it.
  m.w.putPlayer(tv::Vec3(4, 0, 0));
  const int n = m.untilStill();
  EXPECT_NEAR(n, 200, 3) << "200 steps of 0.005";
  EXPECT_TRUE(m.w.avatar->alive);
  EXPECT_FALSE(m.target->laserReached) << "a white beam does not solve";
  EXPECT_NEAR(m.yaw(), 135, 0.01f);
  EXPECT_TRUE(m.source->Get_LaserActiveStatus());

  // Into the reflected segment: dead; the mirror passes nothing on.
  m.w.putPlayer(tv::Vec3(8, 0, 4));
  m.w.frames(2);
  ASSERT_FALSE(m.w.avatar->alive);
  EXPECT_TRUE(m.mirror->hittingPlayer);
  EXPECT_FALSE(m.target->laserReached);
  // Back to 45 two seconds later, in ten steps of 0.1 s.
  m.w.putPlayer(tv::Vec3(-10, 0, 10));
  m.w.seconds(1.95f);
  EXPECT_NEAR(m.yaw(), 135, 0.01f);
  m.w.seconds(0.5f);
  const float midway = m.yaw();
  EXPECT_LT(midway, 120);
  EXPECT_GT(midway, 60);
  EXPECT_TRUE(m.mirror->hittingPlayer);
  m.w.seconds(0.6f);
  EXPECT_NEAR(m.yaw(), 45, 0.01f);
  EXPECT_FALSE(m.mirror->hittingPlayer);
  EXPECT_FALSE(m.mirror->resetComplete);
}

TEST(Mirrors, ARewindIntoATurnResumesItAtOneStepPerPhysicsStep) {
  MirrorWorld m;
  m.mirror->Rotate90Deg();
  m.w.frames(120);
  // Forty steps back: inside the turn.
  const int frame = m.mirror->pastRotating.length() - 1 - 40;
  const float progress = m.mirror->pastCoroutineTime[frame];
  ASSERT_GT(progress, 0.1f);
  m.mirror->InitiateRecall(frame);
  EXPECT_EQ(m.w.e().log().count(" : "), 2) << "the turn's start, then the stopped turn's values";
  EXPECT_FALSE(m.source->Get_LaserActiveStatus()) << "a rewound beam is white";
  m.w.putPlayer(tv::Vec3(4, 0, 0));
  m.w.frames(10);
  EXPECT_TRUE(m.w.avatar->alive);
  EXPECT_NEAR(m.mirror->coroutineTime, progress, 1e-5f) << "the stopped turn stays stopped";
  m.mirror->ExitRecall();
  m.w.frames(1);
  EXPECT_TRUE(m.mirror->return_rotating());
  m.w.frames(20);
  EXPECT_NEAR(m.mirror->coroutineTime, progress + 20 * 0.005f, 0.006f);
  m.w.putPlayer(tv::Vec3(-10, 0, 10));
  m.untilStill();
  EXPECT_NEAR(m.yaw(), 135, 0.01f);
  EXPECT_TRUE(m.source->Get_LaserActiveStatus());
}

TEST(Mirrors, Fire1DuringATurnOnlyPlaysTheNextNote) {
  MirrorWorld m(45, tv::Vec3(8, 0, 2));
  tv::GameObject* canvas = m.stand->button_canvas.get();
  ASSERT_TRUE(canvas);
  EXPECT_TRUE(canvas->activeSelf()) << "in range, the button shows";
  ASSERT_GE(m.stand->button_image_comps.size(), 2u);
  m.pressFire1();
  ASSERT_TRUE(m.mirror->return_rotating());
  EXPECT_EQ(m.hub->mirrorSoundNum, 2);
  const float dest = m.mirror->destY;
  m.w.frames(30);
  m.pressFire1();
  EXPECT_EQ(m.hub->mirrorSoundNum, 3) << "the next note";
  EXPECT_FLOAT_EQ(m.mirror->destY, dest) << "no second turn";
  // The button's second image blinks between dim and dimmer while the mirror turns.
  bool dim = false, dimmer = false;
  for (int i = 0; i < 60; ++i) {
    m.w.frames(1);
    const tv::Color c = m.stand->button_image_comps[1]->color;
    dim |= c == m.stand->inactiveImageCol;
    dimmer |= c == m.stand->inactiveImageCol * 0.6f;
  }
  EXPECT_TRUE(dim && dimmer);
  m.untilStill();
  EXPECT_NEAR(m.yaw(), 135, 0.01f);
  m.w.frames(1);
  EXPECT_EQ(m.stand->button_image_comps[1]->color, m.stand->activeImageCol);
}

TEST(Mirrors, ASolvedPuzzleOpensItsGateAgainAfterADeathARewindOrARelock) {
  MirrorWorld m(135);
  int n = 0;
  while (!m.target->laserReached && n < 120) {
    m.w.frames(1);
    ++n;
  }
  EXPECT_NEAR(n / 60.0f, 0.5f, 0.05f) << "half a second of live beam on the target";
  m.w.frames(1);
  EXPECT_TRUE(m.gate->unlocked);
  EXPECT_EQ(m.path()->startColor, LaserOrig::kGreen);
  EXPECT_FALSE(m.source->Get_LaserActiveStatus()) << "green is harmless";
  EXPECT_EQ(m.target->lineToLock->sharedMaterialPtr(), m.target->green_glow_mat);

  // A rewind relocks the gate: it stays locked while the rewind runs, opens once play goes on.
  m.w.hub->recalling = true;
  m.gate->ReLock();
  m.w.frames(3);
  EXPECT_FALSE(m.gate->unlocked);
  m.w.hub->recalling = false;
  m.w.frames(1);
  EXPECT_TRUE(m.gate->unlocked);

  // A death: red while dead, the restart relocks, the first frame alive opens it again.
  m.w.avatar->alive = false;
  m.w.frames(2);
  EXPECT_FALSE(m.target->opened);
  EXPECT_EQ(m.path()->startColor, LaserOrig::kRed);
  EXPECT_EQ(m.target->lineToLock->sharedMaterialPtr(), m.target->red_mat);
  m.gate->ReLock();
  m.w.frames(2);
  EXPECT_FALSE(m.gate->unlocked);
  m.w.avatar->alive = true;
  m.w.frames(1);
  EXPECT_TRUE(m.gate->unlocked);
  EXPECT_TRUE(m.target->opened);

  // Its section left: a gate switched off is not opened behind the player's back.
  m.gate->gameObject()->setActive(false);
  m.gate->ReLock();
  m.w.frames(2);
  EXPECT_FALSE(m.gate->unlocked);
}

TEST(Mirrors, AStandWithOneImageTurnsWithoutTheBlink) {
  MirrorWorld m(45, tv::Vec3(8, 0, 2));
  // The same stand built again with a single button image.
  tv::GameObject* s = m.w.e().instantiate("mirrorStand");
  tv::Transform* icon = s->transform().find("ButtonCanvas/Icon");
  ASSERT_TRUE(icon);
  m.w.e().destroyImmediate(icon->gameObject());
  s->transform().setPosition(tv::Vec3(8, 0, 3));
  auto* single = s->getComponent<Reflector_Tripod>();
  single->laser_orig_script = m.source;
  m.w.frames(2);
  EXPECT_EQ(single->button_image_comps.size(), 1u);
  EXPECT_EQ(m.w.e().log().count("fewer than two"), 1);
  single->RotateChild();
  m.w.frames(30);
  EXPECT_TRUE(single->Reflector_child_script->return_rotating());
}
