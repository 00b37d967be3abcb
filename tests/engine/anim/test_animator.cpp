// The animator stand-in: states, parameters, transitions, clips posing named children, and the
// two clocks it can run on.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/anim/AnimationService.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/scene/SceneManager.h"

namespace {

struct AnimWorld {
  std::unique_ptr<tv::Engine> engine;
  AnimWorld() {
    tv::EngineOptions o;
    o.assetDir = TOVIKA_FIXTURE_DIR "/render";
    engine = std::make_unique<tv::Engine>(o);
    engine->addService(std::make_unique<tv::AnimationService>());
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine->frame(1.0f / 60.0f);
  }
  // The fixture walker: an animator on "Walker" posing "Body" and "Body/Arm".
  tv::Animator* walker() {
    engine->scenes().loadBuildList();
    engine->scenes().loadScene("walker");
    tv::GameObject* go = engine->find("Walker");
    return go ? go->getComponent<tv::Animator>() : nullptr;
  }
};

// A controller built in code: "a" -> "b" -> "c", each step on the trigger "go".
std::shared_ptr<tv::AnimatorController> chain() {
  auto c = std::make_shared<tv::AnimatorController>();
  c->addParameter("go", tv::AnimatorParameterType::Trigger);
  for (const char* s : {"a", "b", "c"}) {
    auto clip = std::make_shared<tv::AnimationClip>();
    clip->length = 1;
    c->addState(s, clip);
  }
  c->addTransition("a", "b").conditions.push_back({"go", tv::ConditionMode::If, 0});
  c->addTransition("b", "c").conditions.push_back({"go", tv::ConditionMode::If, 0});
  return c;
}

TEST(Animator, PlayingTheStateAlreadyPlayingDoesNotRestartIt) {
  AnimWorld w;
  tv::Animator* a = w.walker();
  ASSERT_NE(a, nullptr);
  a->setInt("walk", 1);  // so the controller itself keeps walking
  a->play("walk");
  w.frames(30);
  float before = a->getCurrentAnimatorStateInfo().normalizedTime;
  EXPECT_NEAR(before, 0.5f, 1e-3f);
  // Called every step, as the avatar's death calls "dying": the state keeps running.
  for (int i = 0; i < 5; ++i) {
    a->play("walk");
    w.frames(1);
  }
  EXPECT_TRUE(a->getCurrentAnimatorStateInfo().isName("walk"));
  EXPECT_NEAR(a->getCurrentAnimatorStateInfo().normalizedTime, before + 5.0f / 60.0f, 1e-3f);
  // A time given explicitly still jumps there.
  a->play("walk", 0, 0.25f);
  EXPECT_NEAR(a->getCurrentAnimatorStateInfo().normalizedTime, 0.25f, 1e-5f);
  // Another state starts from its beginning.
  a->setInt("walk", 0);
  a->play("idle");
  EXPECT_TRUE(a->getCurrentAnimatorStateInfo().isName("idle"));
  EXPECT_FLOAT_EQ(a->getCurrentAnimatorStateInfo().normalizedTime, 0);
}

TEST(Animator, RealTimeModeAdvancesWhileTimeStandsStill) {
  AnimWorld w;
  auto make = [&](const char* name, tv::AnimatorUpdateMode mode) {
    tv::GameObject* go = w.engine->createObject(name);
    auto* a = go->addComponent<tv::Animator>();
    a->controller = chain();
    a->updateMode = mode;
    return a;
  };
  tv::Animator* real = make("real", tv::AnimatorUpdateMode::UnscaledTime);
  tv::Animator* scaled = make("scaled", tv::AnimatorUpdateMode::Normal);
  w.engine->time().setTimeScale(0);
  w.frames(30);
  EXPECT_NEAR(real->getCurrentAnimatorStateInfo().normalizedTime, 0.5f, 1e-3f);
  EXPECT_FLOAT_EQ(scaled->getCurrentAnimatorStateInfo().normalizedTime, 0);
  // At half speed the scaled one runs at half the rate; the real-time one does not notice.
  w.engine->time().setTimeScale(0.5f);
  w.frames(30);
  EXPECT_NEAR(real->getCurrentAnimatorStateInfo().normalizedTime, 1.0f, 1e-3f);
  EXPECT_NEAR(scaled->getCurrentAnimatorStateInfo().normalizedTime, 0.25f, 1e-3f);
  // The animator's own speed multiplies either clock; a disabled animator stands still.
  real->speed = 2;
  scaled->setEnabled(false);
  w.frames(15);
  EXPECT_NEAR(real->getCurrentAnimatorStateInfo().normalizedTime, 1.5f, 1e-3f);
  EXPECT_NEAR(scaled->getCurrentAnimatorStateInfo().normalizedTime, 0.25f, 1e-3f);
}

TEST(Animator, ATriggerFiresOneTransitionAndIsUsedUp) {
  AnimWorld w;
  tv::GameObject* go = w.engine->createObject("chain");
  auto* a = go->addComponent<tv::Animator>();
  a->controller = chain();
  w.frames(1);
  EXPECT_TRUE(a->getCurrentAnimatorStateInfo().isName("a"));
  a->setTrigger("go");
  w.frames(3);
  // b also leaves on "go", but the trigger went with the first transition.
  EXPECT_TRUE(a->getCurrentAnimatorStateInfo().isName("b"));
  EXPECT_FALSE(a->getBool("go"));
  a->setTrigger("go");
  w.frames(1);
  EXPECT_TRUE(a->getCurrentAnimatorStateInfo().isName("c"));
  // A trigger nobody asks for stays set until reset.
  a->setTrigger("go");
  w.frames(2);
  EXPECT_TRUE(a->getBool("go"));
  a->resetTrigger("go");
  EXPECT_FALSE(a->getBool("go"));
}

TEST(Animator, ConditionsExitTimeAndAnyStateFromAJsonController) {
  AnimWorld w;
  tv::Animator* a = w.walker();
  ASSERT_NE(a, nullptr);
  EXPECT_TRUE(w.engine->log().contains("transition to unknown state \"nowhere\""));
  w.frames(1);
  EXPECT_TRUE(a->getCurrentAnimatorStateInfo().isName("idle"));
  a->setInt("walk", 1);
  w.frames(1);
  EXPECT_TRUE(a->getCurrentAnimatorStateInfo().isName("walk"));
  // The speed parameter scales the state.
  a->setFloat("speed", 2);
  w.frames(15);
  EXPECT_NEAR(a->getCurrentAnimatorStateInfo().normalizedTime, 0.5f, 1e-3f);
  // From any state on the trigger; then out by exit time only once "alert" is off.
  a->setBool("alert", true);
  a->setTrigger("hit");
  w.frames(1);
  EXPECT_TRUE(a->getCurrentAnimatorStateInfo().isName("stagger"));
  w.frames(40);
  EXPECT_TRUE(a->getCurrentAnimatorStateInfo().isName("stagger"));
  EXPECT_GT(a->getCurrentAnimatorStateInfo().normalizedTime, 1.0f);
  a->setBool("alert", false);
  a->setInt("walk", 0);
  w.frames(1);
  EXPECT_TRUE(a->getCurrentAnimatorStateInfo().isName("idle"));
  // Unknown names are logged once and read as zero.
  EXPECT_EQ(a->getInt("nope"), 0);
  EXPECT_EQ(a->getInt("nope"), 0);
  EXPECT_EQ(w.engine->log().count("no parameter \"nope\""), 1);
  a->play("missing");
  EXPECT_TRUE(w.engine->log().contains("no state \"missing\""));
  EXPECT_TRUE(a->getCurrentAnimatorStateInfo().isName("idle"));
}

TEST(Animator, ClipsPoseTheNamedChildren) {
  AnimWorld w;
  tv::Animator* a = w.walker();
  ASSERT_NE(a, nullptr);
  tv::Transform* body = w.engine->find("Walker")->transform().find("Body");
  tv::Transform* arm = body->find("Arm");
  a->setInt("walk", 1);
  a->setBool("alert", true);  // holds the stagger once it plays
  a->play("walk");
  w.frames(15);  // a quarter of the cycle
  EXPECT_NEAR(arm->localEulerAngles().y, 45, 0.05f);
  EXPECT_NEAR(body->localPosition().y, 0.1f, 1e-4f);
  // What the clip does not key keeps its own value.
  EXPECT_NEAR(arm->localPosition().x, 0.5f, 1e-6f);
  w.frames(15);
  EXPECT_NEAR(arm->localEulerAngles().y, 90, 0.05f);
  // A cross-fade blends the two poses: halfway from walk's rising body to stagger's start.
  a->crossFade("stagger", 0.5f);
  w.frames(15);
  EXPECT_TRUE(a->isInTransition());
  EXPECT_TRUE(a->getNextAnimatorStateInfo().isName("stagger"));
  EXPECT_NEAR(body->localPosition().y, (0.1f - 0.25f) * 0.5f, 2e-3f);
  w.frames(16);
  EXPECT_FALSE(a->isInTransition());
  EXPECT_TRUE(a->getCurrentAnimatorStateInfo().isName("stagger"));
  // A non-looping clip holds its last pose.
  w.frames(60);
  EXPECT_NEAR(body->localPosition().y, -0.5f, 1e-4f);
}

// Root motion: the base layer's clip walks the object along its own forward at the clip's
// forward speed times the state's speed, blended through a cross-fade; off, nothing moves.
TEST(Animator, RootMotionWalksTheObjectAlongItsForward) {
  AnimWorld w;
  auto c = std::make_shared<tv::AnimatorController>();
  auto walk = tv::AnimationClip::fromJson(nlohmann::json::parse(R"({"length":1,"forwardSpeed":2})"), "walk");
  auto idle = std::make_shared<tv::AnimationClip>();
  idle->length = 1;
  c->addState("walk", walk);
  c->addState("idle", idle);
  ASSERT_FLOAT_EQ(walk->forwardSpeed, 2);
  tv::GameObject* go = w.engine->createObject("Figure");
  go->transform().setEulerAngles({0, 90, 0});  // facing +x
  auto* a = go->addComponent<tv::Animator>();
  a->controller = c;
  a->applyRootMotion = true;
  a->speed = 1.5f;
  w.frames(60);
  EXPECT_NEAR(go->transform().position().x, 3, 0.06f);  // 2 units/s at speed 1.5 for a second
  EXPECT_NEAR(go->transform().position().z, 0, 1e-4f);
  // Fading into a clip that stands: the walk slows to a halt over the fade.
  a->speed = 1;
  float x0 = go->transform().position().x;
  a->crossFade("idle", 1.0f);
  w.frames(60);
  EXPECT_NEAR(go->transform().position().x - x0, 1, 0.08f);  // the mean of 2 and 0
  float x1 = go->transform().position().x;
  w.frames(30);
  EXPECT_NEAR(go->transform().position().x, x1, 1e-4f);
  // Off: the clip poses but never moves the object.
  a->applyRootMotion = false;
  a->play("walk");
  w.frames(30);
  EXPECT_NEAR(go->transform().position().x, x1, 1e-4f);
}

}  // namespace
