// The rewind driver: the avatar's history, the participant calls, gating and the two sliders.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/introTimer.h"
#include "effects/CirclingTovikas_folder_script.h"
#include "engine/audio/AudioSource.h"
#include "hacking/SecurityTerminal.h"
#include "opposition/drone_enemy.h"
#include "opposition/enemySc.h"
#include "support/AvatarWorld.h"
#include "ui/UI_script.h"

using namespace tv::test;

namespace {
// Every participant call, in order, as "who:call(frame)".
std::vector<std::string>& calls() {
  static std::vector<std::string> c;
  return c;
}
// A participant that only records what the rewind asks of it (its own behaviour is left out).
template <class Base>
class Recording : public Base {
 public:
  std::string who;
  void awake() override {}
  void start() override {}
  void update() override {}
  void fixedUpdate() override {}
  void lateUpdate() override {}
  void ResetPastFrames() override { calls().push_back(who + ":reset"); }
  void InitiateRecall(int f) override { calls().push_back(who + ":recall(" + std::to_string(f) + ")"); }
  void ExitRecall() override { calls().push_back(who + ":exit"); }
};
template <class Base>
Recording<Base>* addParticipant(AvatarWorld& w, const std::string& who, const std::string& tag) {
  auto* p = w.make(who, tag)->addComponent<Recording<Base>>();
  p->who = who;
  return p;
}
int count(const std::string& prefix) {
  int n = 0;
  for (auto& c : calls()) n += c.rfind(prefix, 0) == 0 ? 1 : 0;
  return n;
}

// A level whose avatar walks one unit along x per physics step, so history entries name steps.
struct RewindWorld : AvatarWorld {
  RewindWorld() {
    calls().clear();
    e().prefs().setString("language", "EN");
    addParticipant<enemySc>(*this, "robot", "Enemy");
    addParticipant<drone_enemy>(*this, "drone", "Drone");
    addParticipant<SecurityTerminal>(*this, "terminal", "Collectible");
    build();
    frames(1);
  }
  // Moves the avatar to x = step number before each step; returns the last x written.
  float walk(int steps) {
    for (int i = 0; i < steps; ++i) {
      player->transform().setPosition(tv::Vec3(x_, 0, 0));
      frames(1);
      x_ += 1;
    }
    return x_ - 1;
  }
  void press() { hub->Listen_RecallButton(); }
  float x_ = 100;
};
}  // namespace

TEST(Rewind, HistoryIs509StepsNewestLastWithTheLastTwoEqual) {
  RewindWorld w;
  EXPECT_EQ(w.hub->GetPastFrames(), 509);
  EXPECT_EQ(w.hub->playerPastPositions.length(), 509);
  float last = w.walk(600);
  const auto& h = w.hub->playerPastPositions;
  EXPECT_FLOAT_EQ(h[508].x, last);
  EXPECT_FLOAT_EQ(h[507].x, last);
  EXPECT_FLOAT_EQ(h[506].x, last - 1);
  EXPECT_FLOAT_EQ(h[0].x, last - 507);  // L - 1 distinct states
}

TEST(Rewind, PastFramesIs600UntilTheHubHasStarted) {
  AvatarWorld w;
  w.build();
  EXPECT_EQ(w.hub->GetPastFrames(), Input_script::kUnsizedPastFrames);
  w.frames(1);
  EXPECT_EQ(w.hub->GetPastFrames(), 509);
  // The tagged participants were sized at the hub's start.
}

TEST(Rewind, BegunAndEndedAtOnceMovesNothingAndRefundsTheMeter) {
  RewindWorld w;
  w.walk(20);
  tv::Vec3 before = w.player->transform().position();
  calls().clear();
  w.press();
  ASSERT_TRUE(w.hub->recalling);
  EXPECT_FLOAT_EQ(w.e().time().timeScale(), 0.0f);
  EXPECT_FLOAT_EQ(w.hub->recallMeter, 0.0f);
  EXPECT_FALSE(w.avatar->enabled());
  w.frames(25);  // more than 0.3 s of real time
  w.press();
  EXPECT_FALSE(w.hub->recalling);
  EXPECT_FLOAT_EQ(w.hub->recallMeter, 1.0f);
  EXPECT_FLOAT_EQ(w.e().time().timeScale(), 1.0f);
  EXPECT_TRUE(w.avatar->enabled());
  EXPECT_TRUE(tv::math::approxEqual(w.player->transform().position(), before));
  EXPECT_EQ(calls(), (std::vector<std::string>{"robot:recall(508)", "robot:exit", "drone:exit", "terminal:exit"}));
  // The local/global label was localized when the rewind began.
  EXPECT_TRUE(w.e().log().contains("localizing"));
  EXPECT_EQ(w.hub->localGlobal_localBolded, "<b>LOCAL</b>\nGLOBAL");
  EXPECT_EQ(w.hub->localGlobal_globalBolded, "LOCAL\n<b>GLOBAL</b>");
}

TEST(Rewind, StartIsGatedByMeterLifeDanceModeAndPause) {
  struct Case {
    const char* what;
    float meter;
    bool dead, dance, paused;
    bool starts;
  };
  for (auto c : {Case{"full", 1, false, false, false, true}, Case{"exactly 0.95", 0.95f, false, false, false, true},
                 Case{"0.949", 0.949f, false, false, false, false}, Case{"dead", 1, true, false, false, false},
                 Case{"robot dance", 1, false, true, false, false}, Case{"paused", 1, false, false, true, false}}) {
    AvatarWorld w;
    tv::GameObject* ui = w.make("HUD", "UI");
    UI_script* hud = ui->addComponent<UI_script>();
    w.build();
    w.frames(1);
    w.hub->recallMeter = c.meter;
    w.avatar->alive = !c.dead;
    w.hub->robotDanceBool = c.dance;
    hud->paused = c.paused;
    float scale = c.paused ? 0.0f : 1.0f;  // the pause panel stops time itself
    w.e().time().setTimeScale(scale);
    w.hub->Listen_RecallButton();
    EXPECT_EQ(w.hub->recalling, c.starts) << c.what;
    if (!c.starts) {
      EXPECT_FLOAT_EQ(w.e().time().timeScale(), scale) << c.what;
      EXPECT_FLOAT_EQ(w.hub->recallMeter, c.meter) << c.what;
    }
  }
}

TEST(Rewind, FireThreeDuringPauseStartsNothing) {
  AvatarWorld w;
  UI_script* hud = w.make("HUD", "UI")->addComponent<UI_script>();
  w.build();
  w.frames(1);
  hud->paused = true;
  w.e().time().setTimeScale(0);
  w.input->script().key(w.e().time().frameCount() + 1, "left shift", true);
  w.frames(1);
  EXPECT_FALSE(w.hub->recalling);
  hud->paused = false;
  w.e().time().setTimeScale(1);
  w.input->script().key(w.e().time().frameCount() + 1, "left shift", false);
  w.input->script().key(w.e().time().frameCount() + 2, "left shift", true);
  w.frames(2);
  EXPECT_TRUE(w.hub->recalling);
}

TEST(Rewind, ASecondPressWithinThreeTenthsOfASecondIsIgnored) {
  RewindWorld w;
  w.walk(5);
  w.press();
  w.frames(16);  // under 0.3 s of real time, counting the frame of the press
  w.press();
  EXPECT_TRUE(w.hub->recalling);
  w.frames(2);
  w.press();
  EXPECT_FALSE(w.hub->recalling);
}

TEST(Rewind, WorldSliderAloneRewindsTheWorldNotTheAvatar) {
  RewindWorld w;
  w.walk(600);
  tv::Vec3 now = w.player->transform().position();
  calls().clear();
  w.press();
  w.hub->SetWorldSliderValue(0);
  w.frames(1);
  EXPECT_TRUE(tv::math::approxEqual(w.player->transform().position(), now));
  EXPECT_EQ(count("robot:recall(0)"), 1);
  EXPECT_EQ(count("drone:recall(0)"), 1);
  EXPECT_EQ(count("terminal:recall(0)"), 1);
  // Participants are called only when the frame changes.
  w.frames(5);
  EXPECT_EQ(count("drone:recall"), 1);
}

TEST(Rewind, AvatarSliderMovesTheAvatarAlongItsPastAndItResumesThere) {
  RewindWorld w;
  float last = w.walk(600);
  calls().clear();
  w.press();
  w.hub->SetAvatarSliderValue(0.5f);  // frame 254
  w.frames(1);
  const float at254 = last - (507 - 254);
  EXPECT_FLOAT_EQ(w.player->transform().position().x, at254);
  EXPECT_EQ(count("drone:recall"), 0);  // the world stays as it was
  w.hub->SetAvatarSliderValue(0.999f);  // frame 507, not 508
  w.frames(1);
  EXPECT_FLOAT_EQ(w.player->transform().position().x, last);  // entries 507 and 508 are equal
  w.hub->SetAvatarSliderValue(0.0f);
  w.frames(25);
  EXPECT_FLOAT_EQ(w.player->transform().position().x, last - 507);
  w.press();
  EXPECT_FALSE(w.hub->recalling);
  EXPECT_FLOAT_EQ(w.hub->recallMeter, 0.0f);  // a rewind that moved something spends the charge
  EXPECT_FLOAT_EQ(w.player->transform().position().x, last - 507);
  EXPECT_TRUE(tv::math::approxEqual(w.hub->raycastPoint, w.player->transform().position()));
  EXPECT_FLOAT_EQ(w.avatar->controllerMag, 0.0f);
}

TEST(Rewind, HistoryIsNeverCutTheUndoneFutureAgesOut) {
  RewindWorld w;
  float last = w.walk(600);
  w.press();
  w.hub->SetAvatarSliderValue(0.5f);
  w.frames(25);
  w.press();
  ASSERT_FALSE(w.hub->recalling);
  // No step ran during the rewind: the history is untouched.
  EXPECT_FLOAT_EQ(w.hub->playerPastPositions[508].x, last);
  w.x_ = 5000;
  w.walk(100);
  const auto& h = w.hub->playerPastPositions;
  EXPECT_FLOAT_EQ(h[508].x, 5099);
  EXPECT_FLOAT_EQ(h[408].x, 5000);
  // Before the new steps: the state before the rewind, then its past.
  EXPECT_FLOAT_EQ(h[407].x, last);
  EXPECT_FLOAT_EQ(h[406].x, last - 1);
}

TEST(Rewind, RestartRefillsHistoriesSoARewindShowsNoMovement) {
  RewindWorld w;
  w.walk(300);
  w.hub->RestartLevel();
  tv::Vec3 here = w.player->transform().position();
  w.press();
  w.hub->SetAvatarSliderValue(0);
  w.frames(2);
  EXPECT_TRUE(tv::math::approxEqual(w.player->transform().position(), here));
}

TEST(Rewind, StopwatchFollowsTheAvatarSliderAndRestartsFromZero) {
  AvatarWorld w;
  tv::GameObject* sw = w.make("Stopwatch");
  introTimer* timer = sw->addComponent<introTimer>();
  timer->seconds = 10;
  w.build();
  w.frames(120);
  ASSERT_EQ(w.hub->introTimerScript.get(), timer);
  EXPECT_EQ(timer->pastTimes.length(), 509);
  const float now = timer->seconds;
  w.hub->Listen_RecallButton();
  w.hub->SetWorldSliderValue(0);  // the world slider leaves the stopwatch alone
  w.frames(2);
  EXPECT_FLOAT_EQ(timer->seconds, now);
  w.hub->SetAvatarSliderValue(0);  // the oldest entry is older than the level: 0
  w.frames(2);
  EXPECT_FLOAT_EQ(timer->seconds, 0.0f);
  w.hub->SetAvatarSliderValue(1);
  w.frames(2);
  // The newest entry is the time of the last physics step, a frame before the display.
  EXPECT_NEAR(timer->seconds, now - kDt, 1e-4f);
  EXPECT_EQ(introTimer::Format(61.5f), "01:50");
  EXPECT_EQ(introTimer::Format(9.07f), "09:07");
}

TEST(Rewind, RingTurnsRecordsAndShowsItsPastWithTheWorld) {
  AvatarWorld w;
  tv::GameObject* ringObj = w.make("Ring");
  for (int i = 0; i < 4; ++i) w.e().createObject("Figure" + std::to_string(i), &ringObj->transform());
  auto* ring = ringObj->addComponent<CirclingTovikas_folder_script>();
  w.build();
  w.frames(600);
  EXPECT_NEAR(tv::math::distance(ringObj->transform().child(1)->localPosition(), tv::Vec3(0, 0.25f, 0)), 3, 1e-4f);
  const float yawNow = ringObj->transform().localEulerAngles().y;
  w.hub->Listen_RecallButton();
  w.hub->SetWorldSliderValue(0);
  w.frames(3);
  EXPECT_TRUE(ring->isRecalling());
  // 507 steps back at 28 degrees per second.
  EXPECT_NEAR(tv::math::deltaAngle(ringObj->transform().localEulerAngles().y, yawNow),
              tv::math::deltaAngle(0, 507 * 28.0f / 60), 0.5f);
  const float shown = ringObj->transform().localEulerAngles().y;
  w.frames(10);
  EXPECT_FLOAT_EQ(ringObj->transform().localEulerAngles().y, shown);  // no spinning meanwhile
  w.frames(20);
  w.hub->Listen_RecallButton();
  EXPECT_FALSE(ring->isRecalling());
  w.frames(60);
  EXPECT_NEAR(tv::math::deltaAngle(shown, ringObj->transform().localEulerAngles().y), 28, 0.5f);
}

TEST(Rewind, SoundsRunBackwardsDuringARewindExceptTheBossAndComeBackAtTheEnd) {
  AvatarWorld w;
  auto* hum = w.make("Hum")->addComponent<tv::AudioSource>();
  auto* boss = w.make("BossTheme")->addComponent<tv::AudioSource>();
  w.build();
  w.frames(2);
  w.hub->Listen_RecallButton();
  w.frames(40);
  EXPECT_NEAR(hum->pitch, -2.0f, 1e-3f);
  EXPECT_FLOAT_EQ(boss->pitch, 1.0f);
  w.hub->Listen_RecallButton();
  EXPECT_FALSE(w.hub->recalling);
  EXPECT_FLOAT_EQ(hum->pitch, 1.0f);
  // A source destroyed since it was collected is skipped.
  w.e().destroyImmediate(hum->gameObject());
  w.hub->Listen_RecallButton();
  w.frames(3);
}

TEST(Rewind, ARestartDuringARewindEndsItCleanly) {
  RewindWorld w;
  w.walk(100);
  w.press();
  w.hub->SetAvatarSliderValue(0.5f);
  w.frames(3);
  ASSERT_TRUE(w.hub->recalling);
  w.hub->RestartLevel();
  EXPECT_FALSE(w.hub->recalling);
  EXPECT_TRUE(w.avatar->enabled());
  EXPECT_FLOAT_EQ(w.e().time().timeScale(), 1.0f);
  EXPECT_FLOAT_EQ(w.hub->recallMeter, 1.0f);
  EXPECT_EQ(count("drone:exit"), 1);
  // It plays on: steps run and the avatar records again.
  const float x = w.walk(5);
  EXPECT_FLOAT_EQ(w.hub->playerPastPositions.newest().x, x);
}
