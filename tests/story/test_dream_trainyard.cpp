// The trainyard dream and its giant hands: the walking figures' restart rule, where the hands
// appear and how they sweep, the reference bar that darts at the avatar, and the whole piece on
// the game's scene: the trigger, the touch, one countdown and a level given back unseen.
#include <gtest/gtest.h>

#include "../effects/EffectsWorld.h"
#include "DreamSceneWorld.h"
#include "engine/anim/Animator.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "story/Hand_reference_script.h"
#include "story/Trainyard_Footsteps.h"
#include "story/hand_parent_script.h"
#include "story/trainYard_smokeGlitch.h"
#include "story/trainyard_tovika.h"

namespace {
using dreamtest::DreamSceneWorld;

TEST(TrainyardFigure, StartsAgainAtMinus100OnlyOncePastZero) {
  struct Case {
    float x, expect;
  };
  for (Case c : {Case{0.01f, -100}, Case{0, 0}, Case{-30, -30}, Case{250, -100}}) {
    DreamSceneWorld w;
    tv::GameObject* f = w.make("Figure", "Untagged", tv::Vec3(c.x, 0, 2));
    f->addComponent<trainyard_tovika>();
    w.frames(1);
    EXPECT_FLOAT_EQ(f->transform().localPosition().x, c.expect) << "from x " << c.x;
    EXPECT_FLOAT_EQ(f->transform().localPosition().z, 2);
  }
}

TEST(TrainyardFigure, EachLevitationRisesOnItsOwnAndTheWalkStops) {
  DreamSceneWorld w;
  tv::GameObject* f = w.make("Figure", "Untagged", tv::Vec3(-50, 0, 0));
  auto* anim = f->addComponent<tv::Animator>();
  auto* t = f->addComponent<trainyard_tovika>();
  w.frames(1);
  t->Start_Levitate();
  EXPECT_FALSE(anim->enabled());
  w.seconds(1);
  const float once = f->transform().localPosition().y;
  EXPECT_GE(once, 0.45f);
  EXPECT_LE(once, 2.05f);
  // A second entry starts a second rise beside the first: the figure climbs faster.
  t->Start_Levitate();
  w.seconds(1);
  EXPECT_GT(f->transform().localPosition().y - once, once + 0.4f);
}

struct HandWorld : DreamSceneWorld {
  tv::GameObject* hand = nullptr;
  tv::GameObject* ref = nullptr;
  hand_parent_script* script = nullptr;

  // A hand switched on while the avatar stands at x 100.
  HandWorld(bool withButton = true) {
    walkableFloor(tv::Vec3(100, 0, 0), 40);
    put(tv::Vec3(100, 0.3f, 0));
    if (!withButton) engine->destroyImmediate(rewindButton);
    frames(1);
    hand = make("Hand", "Untagged", tv::Vec3(0, 2, 5));
    hand->setActive(false);
    // As in the scene: the agent holds the hand at its height above the floor.
    hand->addComponent<tv::NavMeshAgent>()->baseOffset = 2;
    ref = engine->createObject("Reference", &hand->transform());
    script = hand->addComponent<hand_parent_script>();
    script->hand_reference = ref;
    hand->setActive(true);
  }
};

TEST(GiantHand, AppearsBehindTheAvatarAndSweepsAtItsOwnPaceWithTheAgentOff) {
  for (uint64_t seed : {1u, 2u, 3u, 4u}) {
    HandWorld w;
    w.e().random().setSeed(seed);
    const float x0 = w.hand->transform().position().x;
    EXPECT_GE(x0, 73);
    EXPECT_LE(x0, 78);
    EXPECT_FLOAT_EQ(w.hand->transform().position().y, 2) << "its own y and z stay";
    EXPECT_FLOAT_EQ(w.hand->transform().position().z, 5);
    w.frames(1);
    EXPECT_FALSE(w.hand->getComponent<tv::NavMeshAgent>()->enabled());
    EXPECT_EQ(w.ref->transform().localPosition(), tv::Vec3(0, -0.076f, -1));
    // Per second of game time: the avatar counts as seen, so slow motion sets in.
    const float x1 = w.hand->transform().position().x;
    const double t1 = w.e().time().time();
    w.seconds(2);
    const float gameSeconds = static_cast<float>(w.e().time().time() - t1);
    EXPECT_LT(gameSeconds, 1.9f);
    EXPECT_NEAR(w.hand->transform().position().x - x1, gameSeconds * hand_parent_script::kSweepSpeed, 0.02f);
    EXPECT_TRUE(w.avatar->hands_present);
    EXPECT_TRUE(w.avatar->detected);
    EXPECT_FALSE(w.rewindButton->activeSelf());
  }
}

TEST(GiantHand, TheLastHandGoingGivesTheLevelBackUnseenWithItsRewindButton) {
  HandWorld w;
  tv::GameObject* second = w.make("Hand2", "Untagged", tv::Vec3(0, 2, -5));
  second->addComponent<hand_parent_script>();
  w.frames(2);
  w.hand->setActive(false);
  EXPECT_TRUE(w.avatar->hands_present) << "one hand is still there";
  EXPECT_FALSE(w.rewindButton->activeSelf());
  w.e().destroy(second);
  w.frames(1);
  EXPECT_FALSE(w.avatar->hands_present);
  EXPECT_TRUE(w.rewindButton->activeSelf());
  w.seconds(1);
  EXPECT_FALSE(w.avatar->detected) << "the 10-step rule ends the sighting";
}

TEST(GiantHand, AMissingRewindButtonIsSkipped) {
  HandWorld w(false);
  w.frames(3);
  EXPECT_TRUE(w.avatar->hands_present);
  w.hand->setActive(false);
  EXPECT_FALSE(w.avatar->hands_present);
}

TEST(HandReference, DartsTowardTheAvatarsXAndOnlyAStrictlyGreaterXDrawsItToPlusX) {
  struct Case {
    float refX, dir;
  };
  for (Case c : {Case{100, -1}, Case{90, 1}, Case{110, -1}}) {
    fxtest::World w;
    w.make("Avatar", nullptr, tv::Vec3(100, 0.3f, 0))->tag = "Player";
    tv::GameObject* r = w.make("Ref", nullptr, tv::Vec3(c.refX, 1, 0));
    auto* s = r->addComponent<Hand_reference_script>();
    w.frames(1);
    const float dx = (r->transform().position().x - c.refX) * c.dir;
    EXPECT_EQ(s->movementDirection, Hand_reference_script::kSpeed * c.dir) << "from x " << c.refX;
    EXPECT_GE(dx, 5.75f / 60 - 1e-4f);
    EXPECT_LE(dx, 11.5f / 60 + 1e-4f);
  }
}

TEST(HandReference, EveryTouchJumpsTheWalkInTo98sAndTheCountdownStartsOnce) {
  DreamSceneWorld w;
  w.open("Dream_Trainyard");
  w.frames(2);
  auto refs = w.e().findObjectsOfType<Hand_reference_script>(true);
  ASSERT_EQ(refs.size(), 2u);
  tv::AudioSource* walkIn = refs[0]->playerWalksIn_audio.get();
  ASSERT_TRUE(walkIn && walkIn->clip);
  walkIn->play();
  tv::Collision touch;
  touch.gameObject = w.player;
  backToReality* ctl = w.controller();
  refs[0]->onCollisionEnter(touch);
  EXPECT_TRUE(ctl->started);
  w.seconds(1);
  EXPECT_NEAR(walkIn->time(), Hand_reference_script::kWalkInJump + 1, 0.05f);
  refs[1]->onCollisionEnter(touch);
  EXPECT_NEAR(walkIn->time(), Hand_reference_script::kWalkInJump, 1e-3f) << "jumped back again";
  // One countdown: back 15 + 2 s after the first touch, not after the second.
  w.seconds(16.5f);
  EXPECT_LT(tv::math::distance(w.at(), ctl->teleport.returnPoint), 0.1f);
}

TEST(TrainyardDream, TheTriggerBringsTheHandsATouchStartsOneCountdownAndTheLevelComesBackUnseen) {
  DreamSceneWorld w;
  w.open("Dream_Trainyard");
  w.frames(2);
  backToReality* ctl = w.controller();
  ASSERT_TRUE(ctl);
  tv::GameObject* walker = w.e().find("TrainyardDream/Figures/Walker3");
  ASSERT_TRUE(walker);
  const float walkerX = walker->transform().localPosition().x;
  w.seconds(1);
  EXPECT_GT(walker->transform().localPosition().x, walkerX + 0.5f) << "the figures walk +x on their clip";
  tv::Transform* hands = w.e().find("TrainyardDream/GiantHands")->transform().find("HandA");
  ASSERT_TRUE(hands);
  tv::GameObject* handA = hands->gameObject();
  ASSERT_TRUE(handA);
  EXPECT_FALSE(handA->activeSelf());
  auto* walkIn = w.e().find("TrainyardDream/WalkInSound")->getComponent<tv::AudioSource>();

  // Into the trigger: it lists its own box, so a second walk through does nothing more.
  tv::GameObject* trig = w.e().find("TrainyardDream/SmokeGlitchTrigger");
  w.hub->raycastPoint = trig->transform().position() + tv::Vec3(2, 0, 0);
  w.until([&] { return handA->activeSelf(); }, 600);
  ASSERT_TRUE(handA->activeSelf());
  EXPECT_FALSE(trig->getComponent<tv::BoxCollider>()->enabled());
  EXPECT_TRUE(walkIn->isPlaying());
  EXPECT_FALSE(w.rewindButton->activeSelf());
  const float walkerY = walker->transform().position().y;
  w.hub->raycastPoint = w.at();
  w.seconds(1);
  EXPECT_GT(walker->transform().position().y, walkerY + 0.4f) << "the figures float up";
  EXPECT_TRUE(w.avatar->detected);

  // The bars sweep in; a touch starts the countdown and jumps the walk-in to 9.8 s.
  w.until([&] { return ctl->started; }, 60 * 20);
  ASSERT_TRUE(ctl->started);
  EXPECT_GE(walkIn->time(), Hand_reference_script::kWalkInJump);
  EXPECT_LT(walkIn->time(), Hand_reference_script::kWalkInJump + 0.1f);

  // 15 s, then 2 s: the avatar stands beside its station, the hands are off, nothing sees it.
  w.until([&] { return tv::math::distance(w.at(), ctl->teleport.returnPoint) < 0.1f; }, 60 * 90);
  EXPECT_LT(tv::math::distance(w.at(), dreamtest::kStation + tv::Vec3(-4, 0, 0)), 0.1f);
  w.frames(2);
  EXPECT_FALSE(handA->activeSelf());
  EXPECT_FALSE(w.avatar->hands_present);
  EXPECT_TRUE(w.rewindButton->activeSelf());
  // Frozen through the 2.5 s fade; once it walks again the 10-step rule ends the sighting.
  w.until([&] { return w.avatar->enabled(); }, 60 * 10);
  w.seconds(1);
  EXPECT_FALSE(w.avatar->detected);
}

}  // namespace
