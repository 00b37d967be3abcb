// Decorative motion: spinners, swings, the scanner bed, the ring of letters, the ballet figure,
// the flickering word and the frozen ropes.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "effects/CircularText.h"
#include "effects/EffectsWorld.h"
#include "effects/MRI_bedScript.h"
#include "effects/Random_text.h"
#include "effects/RopeJoints.h"
#include "effects/Rotate_Obj.h"
#include "effects/SkellyBallet.h"
#include "effects/Space_bot.h"
#include "effects/SwingScript.h"
#include "engine/anim/AnimationService.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

using fxtest::World;

namespace {
// Euler angles may be read back as 0 to 360, so a swing to -30 can appear as 330; the difference
// from 0 folds it back to -30.
float signedAngle(float deg) { return tv::math::deltaAngle(0, deg); }
}  // namespace

TEST(Motion, RotateObjSpinsAtItsSpeedStopsWithTimeAndWaitsWhileDisabled) {
  World w;
  tv::GameObject* go = w.make("Fan");
  auto* rot = go->addComponent<Rotate_Obj>();
  tv::GameObject* idle = w.make("Idle");
  idle->transform().setLocalEulerAngles(tv::Vec3(0, 33, 0));
  auto* off = idle->addComponent<Rotate_Obj>();
  // Switched off before the first frame, so its start has not run: its speed stays 0 and its pose
  // as set until it is enabled further down.
  off->setEnabled(false);
  w.frames(1);
  EXPECT_GE(rot->speed, 2);
  EXPECT_LE(rot->speed, 15);
  EXPECT_NEAR(go->transform().localEulerAngles().x, 90, 1e-3f);
  // Replaces the random speed by a known one, in degrees per second, so that 60 frames of 1/60 s
  // must give 10 degrees.
  rot->speed = 10;
  const tv::Quat before = go->transform().localRotation();
  w.frames(60);
  // One second: ten degrees about its own z axis.
  const tv::Quat after = go->transform().localRotation();
  EXPECT_NEAR(tv::math::angle(before, after), 10, 0.05f);
  // A turn about the object's own z axis leaves the direction of that axis unchanged; a turn about
  // another axis would tilt it.
  EXPECT_NEAR(tv::math::distance(before * tv::Vec3(0, 0, 1), after * tv::Vec3(0, 0, 1)), 0, 1e-4f);  // about z
  w.e().time().setTimeScale(0);
  const tv::Quat held = go->transform().localRotation();
  w.frames(30);
  EXPECT_NEAR(tv::math::angle(held, go->transform().localRotation()), 0, 1e-3f);
  // The disabled one drew nothing and kept its pose; enabling starts it.
  EXPECT_EQ(off->speed, 0);
  EXPECT_NEAR(idle->transform().localEulerAngles().y, 33, 1e-3f);
  w.e().time().setTimeScale(1);
  off->setEnabled(true);
  w.frames(1);
  EXPECT_GE(off->speed, 2);
  EXPECT_NEAR(idle->transform().localEulerAngles().x, 90, 0.5f);
}

TEST(Motion, SwingRocksWithinItsRangeAndRestsAtZeroOnceStilled) {
  // A fixed seed keeps the swing's random choices the same from run to run.
  World w(3);
  tv::GameObject* set = w.make("SwingSet");
  auto* src = set->addComponent<tv::AudioSource>();
  src->play();
  tv::GameObject* seat = w.make("Swing", &set->transform());
  auto* swing = seat->addComponent<SwingScript>();
  float lo = 0, hi = 0;
  // 200 frames are 3.3 s, so both ends of the swing are passed wherever it starts.
  for (int i = 0; i < 200; ++i) {  // more than one period of 2.7 s
    w.frames(1);
    const float x = signedAngle(seat->transform().localEulerAngles().x);
    lo = std::min(lo, x);
    hi = std::max(hi, x);
    // The phase is wrapped at a full turn instead of growing without end, which would cost
    // precision over time.
    EXPECT_LT(swing->phase(), 2 * tv::kPi);
  }
  EXPECT_LE(hi, 30.01f);
  EXPECT_GE(lo, -30.01f);
  // The limits alone would also pass for a seat that hangs still, so both ends must come within a
  // degree of 30.
  EXPECT_GT(hi, 29);
  EXPECT_LT(lo, -29);
  // The playground's way of stopping it.
  swing->range = 0;
  // The sound source sits on the swing's parent, and the seat's script has to reach it there.
  swing->StopSound();
  EXPECT_FALSE(src->isPlaying());
  for (int i = 0; i < 30; ++i) {
    w.frames(1);
    // With a range of 0 the angle is zero from the very next frame; the swing does not die away
    // gradually.
    EXPECT_NEAR(signedAngle(seat->transform().localEulerAngles().x), 0, 1e-4f);
  }
}

TEST(Motion, ScannerBedStaysBetweenMinusHalfAndTwo) {
  // Several seeds, because the bed's motion depends on random draws and its limits must hold for
  // more than one course.
  for (uint64_t seed : {1u, 2u, 3u}) {
    World w(seed);
    tv::GameObject* bed = w.make("Bed");
    bed->addComponent<MRI_bedScript>();
    // Started the wrong way round, so the first frame sets both.
    float lo = 10, hi = -10;
    for (int i = 0; i < 800; ++i) {
      w.frames(1);
      lo = std::min(lo, bed->transform().localPosition().z);
      hi = std::max(hi, bed->transform().localPosition().z);
    }
    EXPECT_GE(lo, -0.5f - 1e-5f);
    EXPECT_LE(hi, 2 + 1e-5f);
    EXPECT_LT(lo, -0.45f);  // it really slides the whole way
    EXPECT_GT(hi, 1.95f);
  }
}

TEST(Motion, CircularTextLeavesTheTopFreeAndTurnsWhilePaused) {
  World w;
  tv::GameObject* root = w.make("Circle");
  root->addComponent<tv::RectTransform>();
  for (int i = 0; i < 7; ++i) {
    tv::GameObject* l = w.make("L" + std::to_string(i), &root->transform());
    l->addComponent<tv::RectTransform>();
    l->addComponent<tv::Text>()->text = "A";
  }
  root->addComponent<CircularText>();
  // Stopped before the first frame: both the layout and the turning have to work without game
  // time, as in a paused menu.
  w.e().time().setTimeScale(0);
  w.frames(1);
  for (int i = 0; i < 7; ++i) {
    tv::Transform* l = root->transform().child(i);
    // Seven letters share the circle as if they were eight, 360 / 8 = 45 degrees each, and the
    // first takes slot 1. They stand at 45 to 315, which leaves 0, the top, empty.
    const float a = 45.0f * static_cast<float>(i + 1);
    auto* rt = l->gameObject()->getComponent<tv::RectTransform>();
    // Sine for x and cosine for y put angle 0 at the top and run clockwise; on the radius of 20
    // the first letter is at about (14.1, 14.1).
    EXPECT_NEAR(rt->anchoredPosition3D.x, 20 * std::sin(a * tv::kDeg2Rad), 1e-3f) << i;
    EXPECT_NEAR(rt->anchoredPosition3D.y, 20 * std::cos(a * tv::kDeg2Rad), 1e-3f) << i;
    EXPECT_NEAR(tv::math::deltaAngle(l->localEulerAngles().z, a), 0, 1e-2f) << i;
  }
  const float z0 = root->transform().localEulerAngles().z;
  w.frames(60);
  // 60 frames turn the ring by 20 degrees even at time scale 0, so the speed is 20 degrees per
  // second of real time.
  EXPECT_NEAR(tv::math::deltaAngle(z0, root->transform().localEulerAngles().z), 20, 0.05f);
}

TEST(Motion, BalletPlaysOnlyItsSevenPosesAlsoAcrossAStop) {
  World w;
  // The service is registered before the animator is created, so that the animator has something
  // to run it from the first frame.
  w.e().addService(std::make_unique<tv::AnimationService>());
  tv::GameObject* fig = w.make("Ballet");
  auto* anim = fig->addComponent<tv::Animator>();
  nlohmann::json states = nlohmann::json::array();
  // An extra state the figure must never be sent to.
  for (const char* s : {"pose0", "pose1", "pose2", "pose3", "pose4", "pose5", "pose6", "pose7"})
    states.push_back({{"name", s}});
  anim->controller = tv::AnimatorController::fromJson(w.e().resources(), {{"states", states}}, "ballet");
  auto* ballet = fig->addComponent<SkellyBallet>();
  w.frames(1);
  std::set<std::string> seen;
  // Poses are picked at random, so many draws are needed to meet all seven; if they are equally
  // likely, 400 draws practically never miss one.
  for (int i = 0; i < 400; ++i) {
    ballet->ChangePose();
    seen.insert(anim->getCurrentAnimatorStateInfo().name);
  }
  const std::set<std::string> poses{"pose0", "pose1", "pose2", "pose3", "pose4", "pose5", "pose6"};
  EXPECT_EQ(seen, poses);
  // A long stop: the next wait is counted at the last real pace, never endless.
  w.e().time().setTimeScale(0);
  // Longer than the largest wait allowed below, 20 * 60 + 1 = 1201 frames, so a new wait must be
  // set while time stands still. A frame rate taken from a time step of zero would make that wait
  // infinite.
  w.frames(2100);
  EXPECT_TRUE(std::isfinite(ballet->threshold()));
  EXPECT_LE(ballet->threshold(), 20 * 60 + 1);
  EXPECT_TRUE(poses.count(anim->getCurrentAnimatorStateInfo().name));
}

TEST(Motion, RandomTextShowsOnlyTheWordsOfItsFile) {
  World w;
  tv::GameObject* go = w.make("Word");
  auto* text = go->addComponent<tv::Text>();
  auto* rt = go->addComponent<Random_text>();
  rt->textFile = "text/dream_words";
  rt->textComp = text;
  std::set<std::string> shown;
  for (int i = 0; i < 600; ++i) {
    w.frames(1);
    // The first second is left out, since the label may still show something else before the first
    // word is drawn.
    if (i > 60) shown.insert(text->text);
  }
  // The list must match in order too, while the words seen on screen are compared as a set because
  // their order is random.
  EXPECT_EQ(rt->wordList(), (std::vector<std::string>{"remember", "drift", "sleep"}));
  EXPECT_EQ(shown, (std::set<std::string>{"remember", "drift", "sleep"}));
}

TEST(Motion, MissingPartsAreLoggedOnceAndTheBotIdles) {
  World w;
  tv::GameObject* bot = w.make("Bot");
  bot->addComponent<Space_bot>();
  w.frames(5);
  int lines = 0;
  // Counts each log line that names both script and object, whatever it complains of; the sum must
  // still be one after five frames.
  for (auto& l : w.e().log().lines()) lines += l.find("Space_bot on Bot") != std::string::npos;
  EXPECT_EQ(lines, 1);
}

TEST(Motion, RopesFreezeExceptInMemoryScenes) {
  for (const char* name : {"playground", "memory_walk"}) {
    tv::EngineOptions o;
    // Builds its own engine instead of a World because the scene's name matters: the scene has to
    // exist before the joint is created in it, and physics before the body.
    auto engine = std::make_unique<tv::Engine>(o);
    tv::Physics::install(*engine);
    engine->scenes().createScene(name);
    tv::GameObject* j = engine->createObject("Joint");
    auto* body = j->addComponent<tv::RigidBody>();
    auto* box = j->addComponent<tv::BoxCollider>();
    j->addComponent<RopeJoints>();
    engine->frame(1.0f / 60);
    // The word may stand anywhere in the scene name. In "playground" the body becomes kinematic
    // and its collider is switched off; in "memory_walk" both stay as they were, so the rope can
    // swing.
    const bool memory = std::string(name).find("memory") != std::string::npos;
    EXPECT_EQ(body->isKinematic, !memory) << name;
    EXPECT_EQ(box->enabled(), memory) << name;
  }
}
