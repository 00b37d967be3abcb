// The arm solver: a joint chain turned so that its end reaches toward a target.
#include <gtest/gtest.h>

#include "engine/anim/AnimationService.h"
#include "engine/anim/IKSolver.h"
#include "engine/core/Engine.h"

namespace {

struct Arm {
  std::unique_ptr<tv::Engine> engine;
  tv::GameObject *shoulder, *elbow, *hand, *target;
  tv::IKSolver* solver;
  Arm() {
    engine = std::make_unique<tv::Engine>();
    engine->addService(std::make_unique<tv::AnimationService>());
    shoulder = engine->createObject("shoulder");
    elbow = engine->createObject("elbow", &shoulder->transform());
    elbow->transform().setLocalPosition({0, 1, 0});
    hand = engine->createObject("hand", &elbow->transform());
    hand->transform().setLocalPosition({0, 1, 0});
    target = engine->createObject("target");
    solver = hand->addComponent<tv::IKSolver>();
    solver->target = tv::Ref<tv::GameObject>(target);
    solver->iterations = 20;
  }
  float miss() { return tv::math::distance(hand->transform().position(), target->transform().position()); }
};

TEST(IKSolver, ReachesATargetWithinReachAndPointsAtOneBeyond) {
  Arm a;
  a.target->transform().setPosition({1.2f, 1.0f, 0.3f});
  a.engine->frame(1.0f / 60.0f);
  EXPECT_LT(a.miss(), 0.02f);
  // Out of reach: the arm stretches straight toward it.
  a.target->transform().setPosition({0, 0, 5});
  for (int i = 0; i < 3; ++i) a.engine->frame(1.0f / 60.0f);
  EXPECT_NEAR(a.miss(), 3, 0.05f);
  // The bones keep their lengths.
  EXPECT_NEAR(tv::math::distance(a.elbow->transform().position(), a.hand->transform().position()), 1, 1e-4f);
  // Disabled, it leaves the pose alone.
  a.solver->setEnabled(false);
  tv::Vec3 before = a.hand->transform().position();
  a.target->transform().setPosition({1, 1, 0});
  a.engine->frame(1.0f / 60.0f);
  EXPECT_TRUE(tv::math::approxEqual(a.hand->transform().position(), before));
}

TEST(IKSolver, JointsStayWithinTheirLimits) {
  Arm a;
  a.solver->angleLimits = {20, 20};
  a.target->transform().setPosition({2, 0, 0});  // needs far more than 20 degrees per joint
  a.engine->frame(1.0f / 60.0f);
  EXPECT_LE(tv::math::angle(tv::Quat(1, 0, 0, 0), a.elbow->transform().localRotation()), 20.01f);
  EXPECT_LE(tv::math::angle(tv::Quat(1, 0, 0, 0), a.shoulder->transform().localRotation()), 20.01f);
  EXPECT_GT(a.miss(), 0.5f);
  // A target that goes away (destroyed) is simply not followed.
  a.engine->destroyImmediate(a.target);
  a.engine->frame(1.0f / 60.0f);
}

}  // namespace
