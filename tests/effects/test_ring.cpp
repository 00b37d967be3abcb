// The rewindable figure ring: its layout, its pace, its history and the rewind calls.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "effects/CirclingTovikas_folder_script.h"
#include "support/AvatarWorld.h"

namespace {

// Runs the figure ring in a small engine world and checks its layout, its turning and its recall
// through the folder's yaw and the history the ring exposes. RingWorld fixes the order of setup:
// one frame for the hub's driver, then the tilted folder, then the figures, and the ring component
// last, so the children are there when it arrives. Tests then step whole frames, 60 to the second,
// and compare angles before and after. Recall freezes both the turning and the recording, which
// lets a test compute its expected angles from the history beforehand.
struct RingWorld : tv::test::AvatarWorld {
  tv::GameObject* folder = nullptr;
  CirclingTovikas_folder_script* ring = nullptr;

  explicit RingWorld(int children = 4, tv::Vec3 tilt = tv::Vec3(0)) {
    build();
    frames(1);  // the driver sizes its histories before the ring wakes
    folder = e().createObject("Ring");
    folder->transform().setLocalEulerAngles(tilt);
    for (int i = 0; i < children; ++i) e().createObject("Figure" + std::to_string(i), &folder->transform());
    ring = folder->addComponent<CirclingTovikas_folder_script>();
  }
  float yaw() const { return folder->transform().localEulerAngles().y; }
};

// Compares through the wrapped difference, so 360 and 0 count as equal; plain subtraction would
// reject the fourth figure.
bool sameAngle(float a, float b, float tol = 1e-3f) { return std::fabs(tv::math::deltaAngle(a, b)) < tol; }

}  // namespace

TEST(FigureRing, LaysFourFiguresOnTheCircleFacingAlongIt) {
  RingWorld w;
  w.frames(1);
  struct Case {
    tv::Vec3 pos;
    float yaw;
  };
  // Figure i stands at i x 90 degrees on a circle of radius 3 and faces 90 degrees further on,
  // along the tangent: figure 1 at +x looks toward -z, yaw 180.
  const Case cases[] = {{{0, 0.25f, 3}, 90}, {{3, 0.25f, 0}, 180}, {{0, 0.25f, -3}, 270}, {{-3, 0.25f, 0}, 360}};
  for (int i = 0; i < 4; ++i) {
    tv::Transform* c = w.folder->transform().child(i);
    EXPECT_NEAR(tv::math::distance(c->localPosition(), cases[i].pos), 0, 1e-4f) << i;
    EXPECT_TRUE(sameAngle(c->localEulerAngles().y, cases[i].yaw, 1e-2f)) << i << " " << c->localEulerAngles().y;
  }
  EXPECT_EQ(w.hub->circling_tovikas_script.get(), w.ring);
  EXPECT_EQ(w.ring->historyLength(), w.hub->GetPastFrames());
}

TEST(FigureRing, TurnsTwentyEightDegreesASecondClearsTiltAndStandsStillWhenTimeStops) {
  RingWorld w(3, tv::Vec3(12, 0, -7));
  w.frames(1);
  // Taken after the first frame, so the clearing of the tilt stays out of the measured turn.
  const float y0 = w.yaw();
  EXPECT_NEAR(w.folder->transform().localEulerAngles().x, 0, 1e-3f);
  EXPECT_NEAR(w.folder->transform().localEulerAngles().z, 0, 1e-3f);
  w.frames(60);
  EXPECT_NEAR(tv::math::deltaAngle(y0, w.yaw()), 28, 0.05f);
  w.e().time().setTimeScale(0);
  const float held = w.yaw();
  w.frames(30);
  EXPECT_FLOAT_EQ(w.yaw(), held);
}

TEST(FigureRing, RecordsOneEntryAStepAndRecallsTheChosenPast) {
  RingWorld w;
  w.frames(61);
  const int n = w.ring->historyLength();
  ASSERT_EQ(n, 509);
  EXPECT_EQ(w.ring->pastAngle(n - 1), w.ring->pastAngle(n - 2));
  // The step before the newest lies one step's turn behind it.
  EXPECT_NEAR(tv::math::deltaAngle(w.ring->pastAngle(n - 3).y, w.ring->pastAngle(n - 1).y), 28.0f / 60, 1e-3f);

  struct Case {
    int frame;
    tv::Vec3 expect;
  };
  const Case cases[] = {
      {508, w.ring->pastAngle(508)},   // the newest
      {0, tv::Vec3(0)},                // before the ring began: yaw 0
      {9999, w.ring->pastAngle(508)},  // out of range: clamped to the ends
      {-4, tv::Vec3(0)},
  };
  for (const Case& c : cases) {
    // Each recall starts while the previous one is still active, so switching frames needs no
    // ExitRecall in between.
    w.ring->InitiateRecall(c.frame);
    EXPECT_TRUE(w.ring->isRecalling());
    EXPECT_NEAR(tv::math::distance(w.folder->transform().localEulerAngles(), c.expect), 0, 1e-3f) << c.frame;
  }
  // While recalling it neither turns nor records.
  const tv::Vec3 newest = w.ring->pastAngle(n - 1);
  w.ring->InitiateRecall(200);
  const float shown = w.yaw();
  w.frames(20);
  EXPECT_FLOAT_EQ(w.yaw(), shown);
  EXPECT_EQ(w.ring->pastAngle(n - 1), newest);
  w.ring->ExitRecall();
  w.frames(30);
  // Half a second at 28 degrees is 14, counted from the recalled angle: turning resumes from the
  // pose shown, not from where the recall interrupted it.
  EXPECT_NEAR(tv::math::deltaAngle(shown, w.yaw()), 14, 0.05f);
}

TEST(FigureRing, ExitRecallAloneChangesNothingAndAnEmptyHistoryIsLogged) {
  RingWorld w;
  w.frames(10);
  const float y = w.yaw();
  w.ring->ExitRecall();
  EXPECT_FALSE(w.ring->isRecalling());
  EXPECT_FLOAT_EQ(w.yaw(), y);

  w.hub->pastFrames = 0;
  w.ring->ResetPastFrames();
  EXPECT_TRUE(w.e().log().contains("history length 0"));
  w.ring->InitiateRecall(3);
  // An empty history has no index to clamp to, so the recall must be refused.
  EXPECT_FALSE(w.ring->isRecalling());
  w.frames(3);  // steps record nothing and nothing breaks
  EXPECT_NE(w.yaw(), y);
}
