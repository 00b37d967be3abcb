// Laser turrets and the rotating obstacle: hack range and timing, progress that survives leaving,
// the ten hacked seconds, static and last-level turrets, the kill that stops a sweep, the rewind
// into a hack; the obstacle's height and travel.
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "opposition/RotatingObstacle_script.h"
#include "opposition/turret_collision.h"
#include "support/RobotWorld.h"

using namespace tv::test;

namespace {

// A turret of the level's template at `at`, facing +z, under holder and group objects.
turret_collision* makeTurret(RobotWorld& w, tv::Vec3 at, const std::string& name = "Turret",
                             const std::string& group = "Turrets") {
  // The name and the group are how a test picks the kind of turret: "Turret_static" gives one that
  // does not turn, the group "Scene18" a last-level one. Call this before the first frame.
  tv::GameObject* g = w.make(group);
  tv::GameObject* holder = w.make("Holder", "Untagged", at, g);
  tv::GameObject* t = w.e().instantiate("turret", &holder->transform());
  EXPECT_TRUE(t) << "the turret template";
  if (!t) return nullptr;
  t->name = name;
  // Zeroed under the holder, so that the turret stands exactly at `at` whatever offset the
  // template carries.
  t->transform().setLocalPosition(tv::Vec3(0));
  return t->getComponent<turret_collision>();
}

// Points the turret straight ahead (yaw 0) and holds its sweep there by stepping the phase back.
void aimAhead(turret_collision* t) {
  // Both are needed: the phase alone would move on with the next frame. Call it after the first
  // frame, so that nothing done there to the phase remains.
  t->barrelSin = 0;
  t->barrelSinIncrement = 0;
}

// The x scale runs from 0.25 (empty) to 1.15 (full): 0.25 + 0.9 times the share hacked or, once
// hacked, the share of the ten seconds left.
tv::Vec3 disc(turret_collision* t) { return t->hackSprite_obj->transform().localScale(); }

}  // namespace

TEST(Turret, HoldingAtThreeDoesNothingAt2_99ItFillsInAbout2_9Seconds) {
  struct Case {
    float distance;
    bool hacks;
  };
  for (const Case c : {Case{3.0f, false}, Case{2.99f, true}}) {
    // A new world for each case, so that no progress or hacked state carries over from the one
    // before.
    RobotWorld w;
    turret_collision* t = makeTurret(w, tv::Vec3(0));
    // Behind the turret, where its beam never sweeps.
    w.build(tv::Vec3(0, 0, -c.distance));
    w.frames(1);
    aimAhead(t);
    int n = 0;
    // At 35 per cent a second a hack takes 100 / 35 = 2.86 s, about 171 frames. The cap of 240 (4
    // s) gives the out-of-range case ample time to go wrong and ends the loop if a hack never
    // completes.
    while (!t->hacked && n < 240) {
      w.frames(1);
      ++n;
    }
    if (!c.hacks) {
      EXPECT_FALSE(t->hacked) << c.distance;
      EXPECT_FLOAT_EQ(t->hackPercentage, 0) << c.distance;
      EXPECT_EQ(t->hackLR->startColor.a, 0) << "no circle out of range";
      continue;
    }
    EXPECT_TRUE(t->hacked);
    EXPECT_NEAR(n / 60.0f, 100.0f / 35, 0.05f) << "35 per cent a second";
    EXPECT_FLOAT_EQ(t->hackPercentage, 0) << "a completed hack starts the bar over";
    EXPECT_TRUE(w.avatar->alive);
  }
}

TEST(Turret, LeavingAtHalfKeepsTheProgressAndTheSoundStartsOverOnReturn) {
  RobotWorld w;
  turret_collision* t = makeTurret(w, tv::Vec3(0));
  w.build(tv::Vec3(0, 0, -2));
  w.frames(1);
  aimAhead(t);
  while (t->hackPercentage < 50) w.frames(1);
  // The loop above leaves the bar between 50 and about 50.6, since a frame adds 35 / 60 = 0.58;
  // the disc should then be about 0.7 wide.
  tv::AudioSource* hacking = t->hack_asource.get();
  ASSERT_TRUE(hacking);
  EXPECT_TRUE(hacking->isPlaying());
  EXPECT_NEAR(disc(t).x, 0.25f + 0.9f * t->hackPercentage / 100, 0.02f) << "the disc grows with the bar";
  const float kept = t->hackPercentage;

  // Six units is twice the hack range. Half a second there would show a bar that drains, even
  // slowly.
  w.putPlayer(tv::Vec3(0, 0, -6));
  w.frames(30);
  EXPECT_FLOAT_EQ(t->hackPercentage, kept);
  EXPECT_FALSE(hacking->isPlaying());
  EXPECT_FALSE(hacking->isPaused()) << "stopped, not paused: it starts from the beginning";
  EXPECT_EQ(t->hackLines_comp->startColor.a, 0) << "no zigzag out of range";

  w.putPlayer(tv::Vec3(0, 0, -2));
  w.frames(1);
  EXPECT_TRUE(hacking->isPlaying());
  // Some 1.4 s of hacking came before the break, so a time near zero shows a fresh start and not a
  // resumed sound.
  EXPECT_NEAR(hacking->time(), 0, 0.05f);
  EXPECT_GT(t->hackPercentage, kept);
  // Without a hack device the zigzag runs between the turret's foot and the avatar.
  EXPECT_EQ(t->hackLines_comp->getPosition(1), w.player->transform().position());
  // The turret spent many frames in range, so a count of one also shows that the message is not
  // repeated each frame.
  EXPECT_EQ(w.e().log().count("finds no hack device"), 1);
}

TEST(Turret, HackedTenSecondsTheBeamIsHarmlessAndTheDiscShrinksThenItReArms) {
  RobotWorld w;
  turret_collision* t = makeTurret(w, tv::Vec3(0));
  w.build(tv::Vec3(0, 0, -2));
  w.frames(1);
  aimAhead(t);
  while (!t->hacked) w.frames(1);
  EXPECT_NEAR(disc(t).x, 1.15f, 0.01f);
  EXPECT_EQ(t->lr->startColor.a, 0) << "the beam is clear";
  EXPECT_TRUE(t->hacked_asource->isPlaying());

  // Into the beam's path while hacked: nothing happens.
  w.putPlayer(tv::Vec3(0, 0, 5));
  w.seconds(5);
  EXPECT_TRUE(w.avatar->alive);
  EXPECT_NEAR(disc(t).x, 0.25f + 0.9f * 0.5f, 0.02f) << "half way";
  // Out of the beam before it comes back, or the avatar would die at the re-arming, and beyond
  // three units, so that no second hack starts.
  w.putPlayer(tv::Vec3(0, 0, -6));
  while (t->hacked && t->hackTimer < 9.98f) w.frames(1);
  EXPECT_NEAR(disc(t).x, 0.25f, 0.01f) << "all but gone at the end";
  while (t->hacked) w.frames(1);
  EXPECT_NEAR(t->hackTimer, 0, 1e-6f);
  // The whole run on the world's clock: 2.86 s to fill the bar and 10 s hacked, 12.86 s in all.
  EXPECT_NEAR(w.e().time().time(), 10 + 100.0f / 35, 0.1f);
  EXPECT_FLOAT_EQ(t->hackPercentage, 0);
  EXPECT_FALSE(t->hacked_asource->isPlaying());
  // The hacked flag falls first; the beam's colour is checked one frame later.
  w.frames(1);
  EXPECT_EQ(t->lr->startColor, tv::Color(1, 0, 0, 1)) << "armed again";

  w.putPlayer(tv::Vec3(0, 0, 5));
  w.frames(3);
  EXPECT_FALSE(w.avatar->alive) << "and deadly";
}

TEST(Turret, AKillStopsThisSweepUntilTheRestartThenItSweepsOnFromThere) {
  RobotWorld w;
  turret_collision* t = makeTurret(w, tv::Vec3(0));
  // A second turret that hits nobody: its sweep must wait as well, for the avatar's death and not
  // for a kill of its own.
  turret_collision* other = makeTurret(w, tv::Vec3(20, 0, 0), "Turret", "Others");
  w.build(tv::Vec3(0, 0, 6));
  w.frames(1);
  t->barrelSin = 0;
  t->barrelSinIncrement = 0.002f;
  w.frames(2);
  ASSERT_FALSE(w.avatar->alive);
  EXPECT_TRUE(t->playerKiled);
  // The avatar's centre is 6 away and the ray starts 1 ahead of the turret, which leaves 5; the
  // capsule's radius of 0.3 makes it 4.7. The line's first point then lies at z 5.6.
  EXPECT_NEAR(t->playerDistance, 5 - 0.3f, 0.05f) << "from the ray's start to the capsule";
  EXPECT_NEAR(t->lr->getPosition(0).z, t->playerDistance + 0.9f, 1e-4f);
  const float phase = t->barrelSin, otherPhase = other->barrelSin;
  w.frames(30);
  EXPECT_FLOAT_EQ(t->barrelSin, phase);
  EXPECT_FLOAT_EQ(other->barrelSin, otherPhase) << "every sweep waits while the avatar is dead";

  // All three steps come before the next frame. An avatar revived while still in the beam would be
  // killed again at once.
  w.putPlayer(tv::Vec3(0, 0, -20));
  t->Reset();
  w.avatar->alive = true;
  w.frames(10);
  EXPECT_FALSE(t->playerKiled);
  // Ten frames of 0.002 add 0.02 to the phase where the sweep stopped; a sweep started afresh
  // would not match.
  EXPECT_NEAR(t->barrelSin, phase + 10 * 0.002f, 1e-4f);
}

TEST(Turret, AStaticTurretKeepsYawZeroInPlayAndInARewind) {
  RobotWorld w;
  turret_collision* t = makeTurret(w, tv::Vec3(0), "Turret_static");
  w.build(tv::Vec3(0, 0, -20));
  w.frames(1);
  ASSERT_TRUE(t->static_noRotation);
  const float phase = t->barrelSin;
  // Knocked askew by hand: a turret that merely left its yaw alone would stay at 30, so this shows
  // that it sets zero itself.
  t->transform()->setLocalEulerAngles(tv::Vec3(0, 30, 0));
  w.seconds(2);
  EXPECT_FLOAT_EQ(t->barrelSin, phase);
  EXPECT_NEAR(t->transform()->localEulerAngles().y, 0, 1e-4f);
  // A frame whose phase would point it elsewhere still shows it straight.
  t->barrelSin = 1.2f;
  w.frames(1);
  t->InitiateRecall(0);
  EXPECT_NEAR(t->transform()->localEulerAngles().y, 0, 1e-4f);
  t->ExitRecall();
}

TEST(Turret, UnderScene18ThereAreNoHackVisualsAndTheBeamStillKills) {
  RobotWorld w;
  turret_collision* t = makeTurret(w, tv::Vec3(0), "Turret", "Scene18");
  w.build(tv::Vec3(0, 0, -2));
  w.frames(1);
  aimAhead(t);
  // Four seconds at two units would complete a hack on an ordinary turret, which needs 2.86 s.
  w.seconds(4);
  EXPECT_TRUE(t->lastLevel);
  EXPECT_FALSE(t->hacked);
  EXPECT_FLOAT_EQ(t->hackPercentage, 0);
  EXPECT_EQ(t->hackLR->startColor.a, 0);
  EXPECT_EQ(t->hackLines_comp->startColor.a, 0);
  EXPECT_FALSE(t->hackSprite_obj->activeSelf());
  EXPECT_FALSE(t->hack_asource->isPlaying());
  w.putPlayer(tv::Vec3(0, 0, 4));
  w.frames(3);
  EXPECT_FALSE(w.avatar->alive);
}

TEST(Turret, ARewindIntoAHackedFrameKeepsTheRestOfTheCountdown) {
  RobotWorld w;
  turret_collision* t = makeTurret(w, tv::Vec3(0));
  w.build(tv::Vec3(0, 0, -2));
  w.frames(1);
  aimAhead(t);
  while (!t->hacked) w.frames(1);
  // Out of hack range, so that no new hack begins once this one ends and confuses the count of
  // frames.
  w.putPlayer(tv::Vec3(0, 0, -8));
  while (t->hackTimer < 4) w.frames(1);
  const float atFour = t->hackTimer;
  // Past the end of the hack, then back to the frame at 4 s.
  int steps = 0;
  while (t->hacked || steps < 30) {
    w.frames(1);
    ++steps;
  }
  // The newest record is at length - 1, so going back by the frames played since the 4 s mark
  // finds that frame again.
  const int frame = t->pastHacked.length() - 1 - steps;
  t->InitiateRecall(frame);
  EXPECT_TRUE(t->hacked);
  EXPECT_NEAR(t->hackTimer, atFour, 0.02f);
  t->ExitRecall();
  w.frames(1);
  EXPECT_EQ(t->lr->startColor.a, 0) << "the beam is off again";
  // With the frame just played this reaches about 9.92 s, still hacked; the next 0.2 s passes 10.
  // A countdown restarted by the rewind would still be running then.
  w.seconds(10 - atFour - 0.1f);
  EXPECT_TRUE(t->hacked);
  w.seconds(0.2f);
  EXPECT_FALSE(t->hacked);
}

TEST(RotatingObstacle, HeightByTheAvatarsDistanceInX) {
  // The heights fit a straight line from 0.65 at a distance of 10 to -2 at 15: at x 8 the distance
  // is 12, so 0.65 - 2.65 * 2 / 5 = -0.41. Nearer or farther the end values hold, and an avatar
  // past the obstacle gives -3.
  struct Case {
    float avatarX;
    float height;
  };
  // The obstacle stands at x 20.
  for (const Case c : {Case{8, -0.41f}, Case{21, -3}, Case{5, -2}, Case{3, -2}, Case{10, 0.65f}, Case{19.5f, 0.65f}})
    EXPECT_NEAR(RotatingObstacle_script::HeightFor(20, c.avatarX), c.height, 1e-4f) << c.avatarX;
}

TEST(RotatingObstacle, SlidesFromTheTimerBeforeTheStepAndStandsWhileTheAvatarIsDead) {
  RobotWorld w;
  tv::GameObject* o = w.make("Obstacle", "Untagged", tv::Vec3(20, 0, 0));
  auto* ob = o->addComponent<RotatingObstacle_script>();
  w.build(tv::Vec3(8, 0, 0));
  w.frames(1);
  // Just short of the end, so that one frame overshoots: the timer must stop at 1 and its
  // increment change sign.
  ob->rotateTimer = 0.999f;
  ob->rotateTimerIncrement = 12;
  w.frames(1);
  // 0.999 * 25 = 24.975, against 25 for the advanced timer; the tolerance of 0.001 tells the two
  // apart.
  EXPECT_NEAR(o->transform().localPosition().z, 0.999f * 25, 1e-3f) << "the value before the advance";
  EXPECT_NEAR(o->transform().localPosition().y, -0.41f, 1e-4f);
  EXPECT_FLOAT_EQ(ob->rotateTimer, 1);
  EXPECT_FLOAT_EQ(ob->rotateTimerIncrement, -12) << "turns at the end";
  w.frames(1);
  EXPECT_NEAR(o->transform().localPosition().z, 25, 1e-3f);
  w.avatar->alive = false;
  const tv::Vec3 at = o->transform().localPosition();
  w.frames(30);
  EXPECT_EQ(o->transform().localPosition(), at);
  EXPECT_LT(ob->rotateTimer, 0.96f) << "its timer runs on";
}

TEST(Turret, WithoutAHackButtonItCannotBeHackedAndSaysSoOnce) {
  RobotWorld w;
  turret_collision* t = makeTurret(w, tv::Vec3(0));
  // With two turrets and 240 frames, a count of 2 rules out both one message shared by the turrets
  // and one for each frame.
  turret_collision* u = makeTurret(w, tv::Vec3(10, 0, 0), "Turret", "Others");
  RobotLevelOptions o;
  o.playerPos = tv::Vec3(0, 0, -2);
  o.hackButton = false;
  w.build(o);
  w.frames(1);
  aimAhead(t);
  w.seconds(4);
  EXPECT_FALSE(t->hacked);
  EXPECT_FLOAT_EQ(t->hackPercentage, 0);
  EXPECT_FALSE(u->hacked);
  EXPECT_EQ(w.e().log().count("finds no hack button"), 2) << "once for each turret";
}

TEST(Turret, TheLevelRestartReArmsItButKeepsTheHackProgress) {
  RobotWorld w;
  turret_collision* t = makeTurret(w, tv::Vec3(0));
  w.build(tv::Vec3(0, 0, -2));
  w.frames(1);
  aimAhead(t);
  // One second fills about 35 per cent: enough to recognise later, and far from a completed hack,
  // which would reset the bar.
  w.seconds(1);
  const float progress = t->hackPercentage;
  ASSERT_GT(progress, 30);
  // Into the beam: the restart 2.5 s after the death comes through the rewind roster.
  w.putPlayer(tv::Vec3(0, 0, 5));
  w.frames(2);
  ASSERT_FALSE(w.avatar->alive);
  ASSERT_TRUE(t->playerKiled);
  w.putPlayer(tv::Vec3(0, 0, -20));  // where the restart finds it, out of the beam
  int n = 0;
  // Ends at the revival, about 150 frames on; the cap of 300 keeps a restart that never comes from
  // hanging the test.
  for (; n < 300 && !w.avatar->alive; ++n) w.frames(1);
  EXPECT_NEAR(n / 60.0f, 2.5f, 0.1f);
  EXPECT_TRUE(w.avatar->alive);
  EXPECT_FALSE(t->playerKiled);
  // A single frame in hack range would add 0.58, so this also shows that no hacking took place
  // meanwhile.
  EXPECT_NEAR(t->hackPercentage, progress, 1e-3f) << "progress survives a restart";
}
