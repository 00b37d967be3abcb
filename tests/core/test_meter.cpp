// The rewind meter: charge on game time, the bonus while seen, the hack reward.
#include <gtest/gtest.h>

#include "opposition/Enemy_lines_parent.h"
#include "opposition/enemySc.h"
#include "support/AvatarWorld.h"

using namespace tv::test;

namespace {
struct MeterWorld : AvatarWorld {
  MeterWorld() {
    build();
    frames(1);
    hub->recallMeter = 0;
  }
  bool canStart() {
    hub->Listen_RecallButton();
    bool started = hub->recalling;
    if (started) {
      hub->recallButtonTimer = 1;
      hub->Listen_RecallButton();
    }
    return started;
  }
};
}  // namespace

TEST(RewindMeter, EmptyMeterAllowsARewindAfterNineAndAHalfSeconds) {
  MeterWorld w;
  w.frames(564);  // 9.4 s
  EXPECT_LT(w.hub->recallMeter, 0.95f);
  EXPECT_FALSE(w.canStart());
  w.hub->recallMeter = 0;
  w.frames(570);  // 9.5 s
  EXPECT_NEAR(w.hub->recallMeter, 0.95f, 1e-3f);
  w.frames(1);
  EXPECT_TRUE(w.canStart());
}

TEST(RewindMeter, ChargesOnGameTimeAndFasterOnRealTimeWhileSeen) {
  struct Case {
    const char* what;
    float scale;
    bool seen;
    float perRealSecond;
  };
  for (auto c :
       {Case{"normal", 1, false, 0.1f}, Case{"slow motion, unseen", 0.4f, false, 0.04f}, Case{"seen", 1, true, 0.3f},
        Case{"seen in slow motion", 0.4f, true, 0.24f}, Case{"time stopped", 0, true, 0.0f}}) {
    MeterWorld w;
    tv::GameObject* robot = w.make("Robot", "Enemy");
    auto* sight = robot->addComponent<HeldSight>();
    auto* script = robot->addComponent<StillRobot>();
    script->lines_parent = sight;
    w.avatar->UpdateEnemiesList();
    sight->playerDetected = c.seen;
    w.hub->recallMeter = 0;
    // Held each frame: the hub's own slow motion would otherwise take over the time scale.
    for (int i = 0; i < 120; ++i) {
      w.e().time().setTimeScale(c.scale);
      w.frames(1);
    }
    // The first frame may fall before the first sighting step.
    EXPECT_NEAR(w.hub->recallMeter, 2 * c.perRealSecond, 0.01f) << c.what;
  }
}

TEST(RewindMeter, DoesNotChargeWhileTheAvatarIsDead) {
  MeterWorld w;
  w.hub->recallMeter = 0.5f;
  w.avatar->KiledByTurret();
  w.frames(100);
  EXPECT_FLOAT_EQ(w.hub->recallMeter, 0.5f);
}

TEST(RewindMeter, HackRewardAddsHalfAndIsCutAtFull) {
  MeterWorld w;
  w.hub->recallMeter = 0.8f;
  w.hub->RechargeRecallMeter_Hacked();
  EXPECT_TRUE(w.e().log().contains("recall hacked"));
  w.frames(1);
  // Cut back to full in the frame, then this frame's charge on top until the next frame's cut.
  EXPECT_NEAR(w.hub->recallMeter, 1.0f, 0.002f);
  EXPECT_FLOAT_EQ(w.hub->recallMeterNumColor_LerpVal, 1.0f / 60 * 0.125f);
  EXPECT_TRUE(w.canStart());
  w.hub->recallMeter = 0.2f;
  w.hub->RechargeRecallMeter_Hacked();
  EXPECT_NEAR(w.hub->recallMeter, 0.7f, 1e-6f);
}
