// Live wires and the centrifuge: power, colliders, arc widths and hum through the cycle, an
// avatar held on contact, the hum across a time stop, refilled and rewound phases, wires missing
// their parts, and the centrifuge's spin and sound.
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "opposition/Centrifuge_script.h"
#include "opposition/WIres_parent.h"
#include "opposition/WireScript.h"
#include "support/RobotWorld.h"

using namespace tv::test;

namespace {

struct WireWorld {
  RobotWorld w;
  WIres_parent* group = nullptr;
  tv::GameObject* root = nullptr;
  std::vector<WireScript*> wires;

  // The level's wire group with its first wire across the origin along x.
  explicit WireWorld(tv::Vec3 playerAt = tv::Vec3(0, 0, -20)) {
    // The group is created before the world is built, and one frame is played at the end, so tests
    // begin with wires that have already run.
    root = w.e().instantiate("wireGroup");
    EXPECT_TRUE(root) << "the wire group template";
    root->transform().setPosition(tv::Vec3(0, 0, 0));
    group = root->getComponent<WIres_parent>();
    for (WireScript* s : root->getComponentsInChildren<WireScript>()) wires.push_back(s);
    w.build(playerAt);
    w.frames(1);
  }
  // Phase `t` shown on the next frame (which adds half its time).
  void showPhase(float t) {
    // A frame moves the phase by half its time, 0.0083 at 60 frames a second. Taking that off
    // first makes the frame land on `t` itself.
    group->wireTime = t - 0.5f * kDt;
    w.frames(1);
  }
  tv::BoxCollider* node(int wire, int k) {
    // Nodes are the wire's direct children, eight to a wire, so k runs from 0 to 7. There is no
    // check: a wrong index or a child without a box gives no usable collider.
    return wires[static_cast<size_t>(wire)]->transform()->child(k)->gameObject()->getComponent<tv::BoxCollider>();
  }
};

}  // namespace

TEST(Wires, PowerCollidersWidthsAndHumThroughTheCycle) {
  WireWorld ww;
  tv::AudioSource* hum = ww.group->asource.get();
  ASSERT_TRUE(hum && ww.wires.size() == 3);
  struct Case {
    float phase, power;
    bool solid;
    float startWidth, endWidth;
    bool humming;
  };
  // In cycle order, so that the hum has started before the surge moves it.
  const Case cases[] = {
      {0.2f, 0.0050f, false, 0.0050f / 40, 0.0050f / 50, false},
      {0.3f, 0.0112f, false, 0.0112f / 40, 0.0112f / 50, true},
      {2.3f, 0.4166f, false, 0.0104f, 0.0083f, true},
      {2.4f, 1.7374f, true, 1.7374f / 40, 1.7374f / 50, true},
      {5.0f, -0.0709f, false, 0, 0, false},
  };
  for (const Case& c : cases) {
    ww.showPhase(c.phase);
    EXPECT_NEAR(ww.group->powerLevel, c.power, 2e-3f) << c.phase;
    ww.w.frames(1);  // the wires may have drawn with the power of the frame before
    for (WireScript* wire : ww.wires) {
      EXPECT_NEAR(wire->lr->startWidth, c.startWidth, 2e-4f) << c.phase;
      EXPECT_NEAR(wire->lr->endWidth, c.endWidth, 2e-4f) << c.phase;
      EXPECT_EQ(wire->mr->sharedMaterialPtr(), c.solid ? wire->wireMatLit : wire->wireMatNormal) << c.phase;
    }
    // The first node of the first wire and the last node of the last, to show that the switch
    // reaches the whole group.
    EXPECT_EQ(ww.node(0, 0)->enabled(), c.solid) << c.phase;
    EXPECT_EQ(ww.node(2, 7)->enabled(), c.solid) << c.phase;
    EXPECT_EQ(hum->isPlaying(), c.humming) << c.phase;
    if (c.phase == 2.4f) {
      EXPECT_NEAR(hum->time(), WIres_parent::kSurgeAudioMark, 0.05f) << "the loud part with the surge";
    }
  }
  // Four points per node, around the node's own position.
  WireScript* first = ww.wires[0];
  ASSERT_EQ(first->lr->positionCount(), 4 * 8);
  // Node 3 owns points 3 * 4 = 12 to 15. They may lie up to half a unit off in x and z but keep
  // the node's height, so bounds are checked and not exact places.
  const tv::Vec3 n3 = first->transform()->child(3)->position();
  for (int j = 0; j < 4; ++j) {
    const tv::Vec3 p = first->lr->getPosition(12 + j);
    EXPECT_LE(std::abs(p.x - n3.x), 0.5f + 1e-4f);
    EXPECT_LE(std::abs(p.z - n3.z), 0.5f + 1e-4f);
    EXPECT_NEAR(p.y, n3.y, 1e-4f);
  }
}

TEST(Wires, TheCycleDropsWhatRunsPast2PiAndLasts4Pi) {
  WireWorld ww;
  // The frame adds 0.0083 and passes the end by about 0.007. The phase must then be exactly 0,
  // with that remainder dropped.
  ww.group->wireTime = 2 * tv::kPi - 0.001f;
  ww.w.frames(1);
  EXPECT_FLOAT_EQ(ww.group->wireTime, 0);
  ww.w.seconds(2);
  // Two seconds advance the phase by 1, so a cycle of 2 pi takes 4 pi seconds, about 12.6.
  EXPECT_NEAR(ww.group->wireTime, 1.0f, 0.01f);
}

TEST(Wires, AnAvatarInAWireIsHeldAndFlickersThenLooksNormalAfterTheSurge) {
  // The avatar stands in the middle of the first wire.
  WireWorld ww(tv::Vec3(0.5f, 0, -0.25f));
  CubeMover* avatar = ww.w.avatar;
  // Just before the surge, which begins by phase 2.4, at most some 12 frames on. The 120 frames
  // below carry the phase to about 3.3.
  ww.showPhase(2.3f);
  int electrocuted = 0, covered = 0, arcs = 0;
  for (int i = 0; i < 120; ++i) {
    ww.w.frames(1);
    if (avatar->shocked)
      ++electrocuted;
    else
      ++covered;
    if (ww.wires[0]->playerShocked) ++arcs;
  }
  EXPECT_GT(electrocuted, 20) << "it flickers to the electrocuted look...";
  // The frames before the surge also count here, but they are about a dozen at most, so passing 20
  // needs the look to switch back as well.
  EXPECT_GT(covered, 20) << "...and back";
  EXPECT_GT(arcs, 20) << "an arc jumps to it on about half the steps";
  EXPECT_LT(arcs, 100);
  EXPECT_TRUE(avatar->alive) << "held, not killed";
  // Phase 4 lies after the surge. The contact ends with the colliders off, and two more frames let
  // the looks of avatar and wire clear.
  ww.showPhase(4.0f);
  ww.w.frames(2);
  EXPECT_FALSE(ww.node(0, 3)->enabled());
  EXPECT_FALSE(avatar->shocked);
  EXPECT_FALSE(ww.wires[0]->playerShocked);
}

TEST(Wires, ATimeStopPausesTheHumWhereItIsAndItResumesFromThere) {
  WireWorld ww;
  ww.showPhase(1.0f);
  tv::AudioSource* hum = ww.group->asource.get();
  // A place the hum would not have reached by itself in these few frames, so that resuming there
  // cannot be mistaken for starting over.
  hum->setTime(1.7f);
  ww.w.e().time().setTimeScale(0);
  // Frames still run at time scale 0, with no time in them; the pause has to be noticed in these.
  ww.w.frames(3);
  EXPECT_TRUE(ww.group->paused);
  EXPECT_FALSE(hum->isPlaying());
  EXPECT_NEAR(ww.group->audioPos, 1.7f, 0.01f);
  EXPECT_FLOAT_EQ(ww.group->wireIncrement, 0) << "no phase while time stands";
  ww.w.e().time().setTimeScale(1);
  ww.w.frames(1);
  EXPECT_FALSE(ww.group->paused);
  EXPECT_TRUE(hum->isPlaying());
  // One frame of playing is 0.017 s, more than the tolerance, so the hum must stand at the stored
  // place right after resuming.
  EXPECT_NEAR(hum->time(), 1.7f, 0.01f);
}

TEST(Wires, RefilledHistoriesHoldPhaseZeroAndARewindIntoASurgeResumesIt) {
  WireWorld ww;
  ww.showPhase(3.0f);
  // The phase now is 3.0, so reading 0 from the history shows that the refill does not copy the
  // current phase.
  ww.group->ResetPastFrames();
  ww.group->InitiateRecall(100);
  EXPECT_FLOAT_EQ(ww.group->wireTime, 0);
  ww.group->ExitRecall();

  // Set again because the rewind above left the phase at 0. Two seconds then take it from 3.0 to
  // 4.0, and 120 frames back is the surge again.
  ww.showPhase(3.0f);
  ww.w.seconds(2);  // past the surge
  const int back = 120;
  ww.group->InitiateRecall(ww.group->pastWireTime.length() - 1 - back);
  EXPECT_NEAR(ww.group->wireTime, 3.0f + 0.5f * kDt, 0.02f);
  ww.group->ExitRecall();
  // Power and colliders follow from the phase, so they are checked after a played frame and not
  // straight after the rewind.
  ww.w.frames(1);
  EXPECT_GT(ww.group->powerLevel, WIres_parent::dangerousPowerLevel);
  EXPECT_TRUE(ww.node(1, 0)->enabled());
}

TEST(Wires, WithoutGlassOrGroupAWireDegrades) {
  RobotWorld w;
  tv::GameObject* loose = w.make("LooseWire");
  loose->addComponent<tv::LineRenderer>();
  auto* wire = loose->addComponent<WireScript>();
  // Switched on by hand, to show that the wire turns it off itself when it finds no glass.
  wire->changeGlassMat = true;
  w.make("Node", "Untagged", tv::Vec3(0), loose)->addComponent<tv::BoxCollider>();
  w.build();
  w.frames(2);
  EXPECT_FALSE(wire->changeGlassMat) << "no glass, no lightning";
  EXPECT_FLOAT_EQ(wire->powerLevel, 0) << "unpowered";
  EXPECT_FALSE(loose->transform().child(0)->gameObject()->getComponent<tv::BoxCollider>()->enabled());
  EXPECT_EQ(w.e().log().count("has no WIres_parent above it"), 1);
}

TEST(Centrifuge, SpinsWithThePowerLiftsItsArmsAndSoundsAtMostEvery12Seconds) {
  RobotWorld w;
  tv::GameObject* root = w.e().instantiate("wireGroup");
  tv::GameObject* c = w.e().instantiate("centrifuge");
  ASSERT_TRUE(root && c);
  auto* spinner = c->getComponent<Centrifuge_script>();
  // The centrifuge gets its power from this object; it is set before the world is built and the
  // first frame runs.
  spinner->wireParent_Obj = root;
  auto* group = root->getComponent<WIres_parent>();
  w.build();
  w.frames(1);
  tv::AudioSource* spin = spinner->total.get();
  ASSERT_TRUE(spin);
  // Phase 1.0: power about 0.11, above 0.1; the phase held where it is set.
  group->playerKilled = true;
  group->wireTime = 1.0f;
  w.frames(2);
  EXPECT_TRUE(spin->isPlaying()) << "the first spin-up sounds at once";
  // audioCoolOff counts the seconds since the last start of the sound, so a value near zero means
  // that it has just begun.
  EXPECT_LT(spinner->audioCoolOff, 0.05f);
  w.seconds(1);
  EXPECT_GT(spinner->spinSpeed, 100);
  const float tilt = spinner->children[0]->transform().localEulerAngles().x;
  EXPECT_NEAR(tilt, spinner->spinSpeed * spinner->spinSpeedRatio, 0.5f) << "the arms lift with the speed";
  // Power off, then on again within 12 s: no new start.
  group->wireTime = 5.0f;
  w.seconds(3);
  group->wireTime = 1.0f;
  w.seconds(2);
  EXPECT_GT(spinner->audioCoolOff, 5.9f);
  group->wireTime = 5.0f;
  // Brings the time since the first start to 13 s, past the limit of 12, so the next spin-up may
  // sound.
  w.seconds(7);
  group->wireTime = 1.0f;
  w.frames(2);
  EXPECT_LT(spinner->audioCoolOff, 0.05f) << "13 s on, a spin-up sounds again";
  // Rewound: speed and yaw of the frame.
  const float speed = spinner->pastSpinSpeed[100], yaw = spinner->pastYAngle[100];
  spinner->InitiateRecall(100);
  EXPECT_FLOAT_EQ(spinner->spinSpeed, speed);
  EXPECT_FLOAT_EQ(spinner->yAngle, yaw);
  spinner->ExitRecall();
}

TEST(Centrifuge, WithoutItsWireGroupItStaysStillAndShortOfSoundsItSpinsSilently) {
  RobotWorld w;
  tv::GameObject* c = w.e().instantiate("centrifuge");
  tv::GameObject* quiet = w.e().instantiate("centrifuge");
  tv::GameObject* root = w.e().instantiate("wireGroup");
  ASSERT_TRUE(c && quiet && root);
  auto* spinner = c->getComponent<Centrifuge_script>();
  auto* silent = quiet->getComponent<Centrifuge_script>();
  // Too few sounds but a wire group, while the other centrifuge has its sounds and no group: each
  // lacks one thing, so the two failures are told apart.
  silent->audioFiles.resize(3);
  silent->wireParent_Obj = root;
  w.build();
  // Holds the phase at 1.0, where the power is enough to spin, for the whole second.
  root->getComponent<WIres_parent>()->playerKilled = true;
  root->getComponent<WIres_parent>()->wireTime = 1.0f;
  w.seconds(1);
  EXPECT_FLOAT_EQ(spinner->spinSpeed, 0);
  EXPECT_EQ(w.e().log().count("has no wire group"), 1);
  EXPECT_GT(silent->spinSpeed, 100);
  EXPECT_FALSE(silent->total);
  EXPECT_EQ(w.e().log().count("spins silently"), 1);
}
