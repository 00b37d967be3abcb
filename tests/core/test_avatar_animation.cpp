// The avatar's presentation: the two animators' speeds and states, the slider scrub, the
// second character's driver, the torch sway, and the footprints with their sounds and fade.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>

#include "core/Footstep_Script.h"
#include "core/Player_Animator.h"
#include "core/baby_tovika_animation.h"
#include "core/flashlightScript.h"
#include "core/girl_animation_only.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Selectable.h"
#include "support/AvatarWorld.h"

using namespace tv::test;

namespace {
// No transitions are added, so the model changes state when a script plays one by name.
std::shared_ptr<tv::AnimatorController> modelController() {
  auto c = std::make_shared<tv::AnimatorController>();
  c->addParameter("walk", tv::AnimatorParameterType::Int);
  for (const char* s : {"idle", "walk", "death"}) c->addState(s);
  return c;
}

// A model under the avatar with its animator and driver; a HUD whose child 21 is the avatar slider.
struct ModelWorld {
  AvatarWorld w;
  tv::Animator* anim = nullptr;
  baby_tovika_animation* driver = nullptr;
  tv::Slider* slider = nullptr;

  // The slider is looked up by its child index, so the HUD gets either 22 children, the last one a
  // slider, or 6, which leaves that index empty. The avatar is built before the model that hangs
  // under it, and the animator has its controller before the driver is added. The two closing
  // frames let the driver start.
  explicit ModelWorld(bool withSlider) {
    w.walkableFloor(tv::Vec3(0), 20);
    tv::GameObject* hud = w.hud();
    const int children = withSlider ? baby_tovika_animation::kRecallSliderChild + 1 : 6;
    for (int i = 0; i < children; ++i) w.e().createObject("Item" + std::to_string(i), &hud->transform());
    if (withSlider) {
      tv::GameObject* s = hud->transform().child(baby_tovika_animation::kRecallSliderChild)->gameObject();
      s->addComponent<tv::RectTransform>();
      slider = s->addComponent<tv::Slider>();
    }
    w.build(tv::Vec3(0, 0.3f, 0));
    tv::GameObject* model = w.e().createObject("Model", &w.player->transform());
    anim = model->addComponent<tv::Animator>();
    anim->controller = modelController();
    driver = model->addComponent<baby_tovika_animation>();
    w.frames(2);
  }
};
}  // namespace

TEST(AvatarAnimation, MoveSpeedAgainstWalkAndRunPaces) {
  // A bare driver without a game object will do, since the result depends on the two arguments
  // alone. Full speed is reached at 6.8 while detected and at 4.5 otherwise: 3.4 / 6.8 = 0.5, and
  // the avatar's own paces of 4.75 and 3.5 give about 0.70 and 0.78.
  baby_tovika_animation d;
  struct Case {
    float agentSpeed;
    bool detected;
    float animSpeed;
  };
  for (auto c : {Case{6.8f, true, 1}, Case{4.5f, false, 1}, Case{3.4f, true, 0.5f}, Case{2.25f, false, 0.5f},
                 Case{4.75f, true, 4.75f / 6.8f}, Case{3.5f, false, 3.5f / 4.5f}})
    EXPECT_NEAR(d.MoveAnimSpeed(c.agentSpeed, c.detected), c.animSpeed, 1e-5f) << c.agentSpeed << " " << c.detected;
}

TEST(AvatarAnimation, StillWalkAndRunDriveTheModel) {
  ModelWorld m(false);
  EXPECT_EQ(m.anim->getCurrentAnimatorStateInfo().name, "idle");
  EXPECT_EQ(m.anim->getInt("walk"), 0);
  EXPECT_FLOAT_EQ(m.anim->speed, 1);

  m.w.hub->raycastPoint = tv::Vec3(6, 0.3f, 0);
  m.w.frames(20);
  EXPECT_EQ(m.anim->getInt("walk"), 1);
  // Nobody sees the avatar here, so the walking divisor 4.5 applies.
  EXPECT_NEAR(m.anim->speed, m.w.avatar->walkSpeed / 4.5f, 1e-4f);

  m.w.avatar->KiledByTurret();
  m.w.frames(2);
  EXPECT_EQ(m.anim->getCurrentAnimatorStateInfo().name, "death");
  EXPECT_FALSE(m.driver->idlePlayed);
}

TEST(AvatarAnimation, ScrubPlaysAtDragSpeedOnRealTimeAndFreezesAtRest) {
  ModelWorld m(true);
  m.w.hub->recalling = true;
  // With game time stopped, the drag speed has to come from the real clock, and the animator needs
  // unscaled time to move at all.
  m.w.e().time().setTimeScale(0);
  // This frame gives the driver a previous slider value, so that the first measured drag is
  // exactly 0.02.
  m.slider->setValue(1);
  m.w.frames(1);
  const float dt = kDt;
  // Dragging back 0.02 a frame: |(-0.02 / dt) x 10| = 12.
  for (float v : {0.98f, 0.96f, 0.94f}) {
    m.slider->setValue(v);
    m.w.frames(1);
    EXPECT_EQ(m.anim->updateMode, tv::AnimatorUpdateMode::UnscaledTime);
    EXPECT_EQ(m.anim->getInt("walk"), 1);
    EXPECT_NEAR(m.anim->speed, 0.02f / dt * 10, 0.05f);
  }
  m.w.frames(1);  // the slider rests: the pose holds
  EXPECT_FLOAT_EQ(m.anim->speed, 0);
  // From 0.94 up to 0.99 is 0.05 in one frame, and 0.05 * 60 * 10 = 30. The sign is dropped, so a
  // drag in either direction gives a positive speed.
  m.slider->setValue(0.99f);  // forward again, same absolute rule
  m.w.frames(1);
  EXPECT_NEAR(m.anim->speed, 0.05f / dt * 10, 0.05f);

  // A stalled real clock keeps the last speed instead of dividing by zero.
  EXPECT_FLOAT_EQ(baby_tovika_animation::ScrollingSpeed(0.5f, 0.4f, 0, 3), 3);
  // ScrollingSpeed returns the bare rate, 0.1 / 0.1 = 1. The factor of ten seen in the frames
  // above is applied outside it.
  EXPECT_FLOAT_EQ(baby_tovika_animation::ScrollingSpeed(0.5f, 0.4f, 0.1f, 3), 1);
}

TEST(AvatarAnimation, WithoutTheAvatarSliderNoScrubAndOneLogLine) {
  ModelWorld m(false);
  m.w.hub->recalling = true;
  // Cleared so that the count covers the recall frames alone: five frames without a slider, yet a
  // single line.
  m.w.e().log().clear();
  m.w.frames(5);
  EXPECT_FLOAT_EQ(m.anim->speed, 0);
  EXPECT_EQ(m.w.e().log().count("no avatar rewind slider"), 1);
}

TEST(AvatarAnimation, BodyPivotStatesAndSpeeds) {
  AvatarWorld w;
  tv::GameObject* pivot = w.make("BodyPivot");
  auto* anim = pivot->addComponent<tv::Animator>();
  auto c = std::make_shared<tv::AnimatorController>();
  c->addParameter("state", tv::AnimatorParameterType::Int)
      .addParameter("crouchWalkRight", tv::AnimatorParameterType::Bool);
  for (const char* s : {"crouch_idle", "dying"}) c->addState(s);
  anim->controller = c;
  // Player_Animator sets its first state while it is being added, so the animator must already
  // have its controller. No frame runs in this test; the calls below take effect at once.
  auto* pa = pivot->addComponent<Player_Animator>();
  EXPECT_EQ(anim->getInt("state"), 3) << "created crouched and still";

  pa->WalkAnim(4.75f);
  EXPECT_EQ(anim->getInt("state"), 1);
  EXPECT_NEAR(anim->speed, 0.18f * 4.75f, 1e-5f);
  pa->CrouchingAnim(3.5f);
  EXPECT_EQ(anim->getInt("state"), 2);
  EXPECT_NEAR(anim->speed, 0.25f * 3.5f, 1e-5f);
  EXPECT_TRUE(anim->getBool("crouchWalkRight")) << "normalized time 0 leads with the right foot";
  pa->Death();
  EXPECT_EQ(anim->getCurrentAnimatorStateInfo().name, "dying");
  pa->Reborn();
  EXPECT_EQ(anim->getCurrentAnimatorStateInfo().name, "crouch_idle");

  // The leading foot flips every 0.34 of the cycle, whole loops included.
  struct Case {
    float t;
    bool right;
  };
  // Time is cut into slices of 0.34, even ones right and odd ones left, and is not wrapped to a
  // single loop first. 1.0 / 0.34 is 2.94, slice 2, so right; 1.02 opens slice 3, so left,
  // although 0.02 into a fresh loop would be right. 2.5 falls in slice 7.
  for (auto k : {Case{0, true}, Case{0.339f, true}, Case{0.34f, false}, Case{0.679f, false}, Case{0.69f, true},
                 Case{1.0f, true}, Case{1.02f, false}, Case{2.5f, false}})
    EXPECT_EQ(Player_Animator::CrouchWalkRight(k.t), k.right) << k.t;
}

TEST(AvatarAnimation, SecondCharacterWalksOrRunsOnlyWhileMoving) {
  AvatarWorld w;
  w.build();
  std::ifstream in(std::string(TOVIKA_ASSET_DIR) + "/templates/girlModel.json");
  // With exceptions turned off, a missing or broken file yields a discarded value, which the next
  // line reports as a test failure.
  const nlohmann::json desc = nlohmann::json::parse(in, nullptr, false);
  ASSERT_FALSE(desc.is_discarded());
  std::vector<tv::GameObject*> made;
  ASSERT_TRUE(w.e().scenes().instantiateDescription(desc, nullptr, &w.player->transform(), "girl", &made));
  ASSERT_EQ(made.size(), 1u);
  tv::GameObject* girl = made[0];
  auto* anim = girl->getComponent<tv::Animator>();
  ASSERT_TRUE(anim && anim->controller);
  w.frames(2);
  EXPECT_FALSE(anim->getBool("walking")) << "standing: neither";
  EXPECT_FALSE(anim->getBool("running"));

  // The girl is moved while the avatar stands still, so her driver must go by her own change of
  // position from frame to frame.
  girl->transform().setPosition(girl->transform().position() + tv::Vec3(0.1f, 0, 0));
  w.frames(1);
  EXPECT_TRUE(anim->getBool("walking"));
  EXPECT_FALSE(anim->getBool("running"));
  // Set by hand, as no robot is in the level: the flag decides between walking and running once
  // she moves.
  w.avatar->detected = true;
  girl->transform().setPosition(girl->transform().position() + tv::Vec3(0.1f, 0, 0));
  w.frames(1);
  EXPECT_TRUE(anim->getBool("running"));
  EXPECT_FALSE(anim->getBool("walking"));
  w.frames(1);
  EXPECT_FALSE(anim->getBool("running")) << "still again";
}

TEST(AvatarAnimation, TorchSwaysAboutTheHeadingWhileAlive) {
  const tv::Vec3 heading(0, 90, 0);
  struct Case {
    float sinVal;
    bool alive;
    tv::Vec3 angles;
  };
  // acos(-1) is pi, so the two middle cases sit at plus and minus pi / 2, where the sine is 1 and
  // -1 and the yaw swings the full 5 degrees, to 95 and 85. In the last case the dead avatar's
  // phase is ignored and the -105 roll is gone, which leaves the plain heading.
  for (auto c : {Case{0, true, {0, 90, -105}}, Case{std::acos(-1.0f) / 2, true, {0, 95, -105}},
                 Case{-std::acos(-1.0f) / 2, true, {0, 85, -105}}, Case{1, false, {0, 90, 0}}}) {
    tv::Vec3 a = flashlightScript::TorchAngles(c.sinVal, 5, heading, c.alive);
    EXPECT_NEAR(a.x, c.angles.x, 1e-4f);
    EXPECT_NEAR(a.y, c.angles.y, 1e-4f);
    EXPECT_NEAR(a.z, c.angles.z, 1e-4f);
  }
  // In the world: at the anchor, 3 radians of phase per second of game time.
  AvatarWorld w;
  w.build();
  tv::GameObject* anchor = w.e().createObject("HandAnchor", &w.player->transform());
  anchor->transform().setLocalPosition(tv::Vec3(0.2f, 0.1f, -0.2f));
  tv::GameObject* torch = w.e().createObject("Torch", &w.player->transform());
  auto* t = torch->addComponent<flashlightScript>();
  t->position_anchor = anchor;
  w.frames(61);
  // The tolerance is one frame's worth of phase, so it does not matter whether the very first
  // frame already counts.
  EXPECT_NEAR(t->sinVal, 3.0f, 3 * kDt + 1e-4f);
  EXPECT_LT(tv::math::distance(torch->transform().position(), anchor->transform().position()), 1e-4f);
  w.avatar->KiledByTurret();
  // These frames let the death reach the torch before its phase is noted.
  w.frames(3);
  const float held = t->sinVal;
  w.frames(3);
  EXPECT_FLOAT_EQ(t->sinVal, held) << "a dead avatar's torch does not sway";
}

namespace {
// The pool under a standing avatar; the feet are loose objects the test dips and lifts.
struct StepWorld {
  AvatarWorld w;
  Footstep_Script* steps = nullptr;
  tv::GameObject *left = nullptr, *right = nullptr;
  std::vector<tv::AudioSource*> leftSounds, rightSounds;

  // The prints exist before Footstep_Script is added, and the feet and sounds are handed over
  // before the first frame runs. Both feet start at height 1, well off the ground.
  StepWorld(int prints, int soundsLeft, int soundsRight) {
    w.build();
    left = w.make("FootL", "Untagged", tv::Vec3(0, 1, 0));
    right = w.make("FootR", "Untagged", tv::Vec3(1, 1, 0));
    tv::GameObject* pool = w.e().createObject("Footprints", &w.player->transform());
    for (int i = 0; i < prints; ++i)
      w.e().createObject("Print" + std::to_string(i), &pool->transform())->addComponent<tv::SpriteRenderer>()->color =
          tv::Color(0, 0, 0, 0);
    steps = pool->addComponent<Footstep_Script>();
    steps->leftFoot = left;
    steps->rightFoot = right;
    steps->playerMovementDelta = -1;  // counts as walking at every step
    auto source = [this](const char* n) {
      auto* a = w.make(n)->addComponent<tv::AudioSource>();
      // One second long, so a sound that has just started is still playing when a test looks.
      a->clip = tv::AudioClip::create("step", 48000, 1, 48000);
      return a;
    };
    for (int i = 0; i < soundsLeft; ++i) leftSounds.push_back(source("L"));
    for (int i = 0; i < soundsRight; ++i) rightSounds.push_back(source("R"));
    for (auto* s : leftSounds) steps->footstepSounds_left.emplace_back(s);
    for (auto* s : rightSounds) steps->footstepSounds_right.emplace_back(s);
    w.frames(1);
  }
  // One physics step with the foot at this height.
  void step(tv::GameObject* foot, float y) {
    tv::Vec3 p = foot->transform().position();
    foot->transform().setPosition(tv::Vec3(p.x + 0.1f, y, p.z));
    w.frames(1);
  }
  // Height 0.05 counts as down and 0.3 as up; a new print needs a dip that follows a lift.
  void dip(tv::GameObject* foot) { step(foot, 0.05f); }
  void lift(tv::GameObject* foot) { step(foot, 0.3f); }
};
}  // namespace

TEST(Footsteps, OnePrintPerFootPerEightTenthsAndPrintsStayInTheWorld) {
  StepWorld s(4, 1, 1);
  EXPECT_EQ(s.steps->transform()->parent(), nullptr) << "the pool leaves the walking avatar";
  s.w.e().log().clear();
  // The left foot dips every 0.2 s for 2.4 s: prints at most every 0.8 s.
  for (int i = 0; i < 12; ++i) {
    s.dip(s.left);
    for (int k = 0; k < 11; ++k) s.lift(s.left);
  }
  // Dips at 0.2 s spacing: the timer passes 0.8 s first at 1.0 s, then again 1.0 s later.
  EXPECT_EQ(s.w.e().log().count("left foot"), 2);
  EXPECT_EQ(s.steps->left.next, 0) << "both left prints used: the oldest moves next";
  // Prints lie at the foot's spot, at print height.
  tv::SpriteRenderer* first = s.steps->leftPrints[0].get();
  EXPECT_FLOAT_EQ(first->transform()->position().y, Footstep_Script::footprintHeight);

  // A foot held down steps once.
  s.w.e().log().clear();
  // Going by the timer alone, two seconds would allow more than one print. A single one shows that
  // the foot has to rise in between.
  for (int i = 0; i < 120; ++i) s.dip(s.right);
  EXPECT_EQ(s.w.e().log().count("right foot"), 1);
}

TEST(Footsteps, SoundsAtMostEveryThirtyFiveHundredthsButPrintsStill) {
  StepWorld s(4, 1, 1);
  for (int i = 0; i < 60; ++i) s.lift(s.left);  // timers well past both thresholds
  s.dip(s.left);
  EXPECT_TRUE(s.leftSounds[0]->isPlaying());
  s.w.e().log().clear();
  // Five lifts and the dip make six frames. The right foot's own print timer is past 0.8 s by now,
  // while the sound timer is shared by both feet and was restarted by the left one.
  for (int i = 0; i < 5; ++i) s.lift(s.right);  // 0.1 s later the right foot lands
  s.dip(s.right);
  EXPECT_EQ(s.w.e().log().count("right foot"), 1) << "a print";
  EXPECT_FALSE(s.rightSounds[0]->isPlaying()) << "but no sound within 0.35 s of the last";

  // The random value is scaled to the count minus one and rounded to the nearest index. With 5
  // sounds, 0.49 gives 1.96 and so 2, and 1.0 gives 4, the last one; with 2 sounds, 0.49 and 0.51
  // fall on different sides. A value from 0 to 1 thus cannot reach the count itself.
  for (int c : {1, 2, 5}) {
    for (float r : {0.0f, 0.49f, 0.51f, 1.0f}) {
      const int i = Footstep_Script::SoundIndex(r, c);
      EXPECT_EQ(i, static_cast<int>(std::nearbyint(r * (c - 1)))) << r << " of " << c;
      EXPECT_TRUE(i >= 0 && i < c);
    }
  }
  EXPECT_EQ(Footstep_Script::SoundIndex(0.9f, 1), 0) << "one sound: always the first";
}

TEST(Footsteps, OddEmptyAndSilentPools) {
  {
    StepWorld odd(5, 0, 0);  // five prints: two pairs, the fifth unused
    EXPECT_EQ(odd.steps->leftPrints.size(), 2u);
    EXPECT_EQ(odd.steps->rightPrints.size(), 2u);
    tv::Transform* last = odd.steps->transform()->child(4);
    const tv::Vec3 at = last->position();
    // 50 lifts and a dip are 51 frames, 0.85 s, just over the 0.8 s a foot needs. All ten rounds
    // therefore print, and the two left prints are used five times each.
    for (int i = 0; i < 10; ++i) {
      for (int k = 0; k < 50; ++k) odd.lift(odd.left);
      odd.dip(odd.left);
    }
    EXPECT_EQ(odd.w.e().log().count("left foot"), 10) << "silent sides still print";
    EXPECT_EQ(last->position(), at) << "the unpaired print never moves";
  }
  StepWorld empty(0, 1, 0);
  for (int k = 0; k < 60; ++k) empty.lift(empty.left);
  empty.dip(empty.left);
  // The log line stands for the step, whether or not there is a print to place.
  EXPECT_EQ(empty.w.e().log().count("left foot"), 1);
  EXPECT_TRUE(empty.leftSounds[0]->isPlaying()) << "no prints to place, the step still sounds";
}

TEST(Footsteps, PrintHoldsASecondThenFadesOverAHundredAndOneSteps) {
  EXPECT_FLOAT_EQ(Footstep_Script::FadeColor(0).a, 150.0f / 255.0f);
  // Alpha falls in a straight line from 150 / 255, about 0.59, at step 0 to nothing at step 100,
  // so step 50 has half of it.
  EXPECT_NEAR(Footstep_Script::FadeColor(50).a, 0.5f * 150.0f / 255.0f, 1e-5f);
  EXPECT_FLOAT_EQ(Footstep_Script::FadeColor(100).a, 0);
  EXPECT_FLOAT_EQ(Footstep_Script::FadeColor(100).r, 0);

  StepWorld s(2, 0, 0);
  for (int k = 0; k < 60; ++k) s.lift(s.left);
  s.dip(s.left);
  tv::SpriteRenderer* print = s.steps->leftPrints[0].get();
  EXPECT_FLOAT_EQ(print->color.a, Footstep_Script::kPrintColor.a);
  s.w.frames(59);
  EXPECT_FLOAT_EQ(print->color.a, Footstep_Script::kPrintColor.a) << "held for a second";
  // Now 111 frames after the landing, the fade is near step 51: 0.49 * 0.59 is about 0.29, between
  // the two bounds. The 60 frames that follow carry it beyond step 100.
  s.w.frames(52);
  EXPECT_GT(print->color.a, 0.2f);
  EXPECT_LT(print->color.a, 0.4f);
  s.w.frames(60);
  EXPECT_FLOAT_EQ(print->color.a, 0);
}
