// The graveyard dream on the game's scene: either entry begins the event once, the coffin sinks
// with the into-light sound (at once when it already stands at the ground, or when the sound is
// short or missing), the figures creep in, and 5 s later the countdown begins.
#include <gtest/gtest.h>

#include "DreamSceneWorld.h"
#include "engine/physics/Collider.h"
#include "story/TrippyArea.h"
#include "story/graveyard_tovika.h"
#include "story/smoke_and_glitch.h"

namespace {
using dreamtest::DreamSceneWorld;

struct Graveyard : DreamSceneWorld {
  TrippyArea* area = nullptr;
  tv::GameObject* coffin = nullptr;
  tv::AudioSource* light = nullptr;
  Graveyard() {
    open("Dream_Graveyard");
    frames(2);
    area = engine->findObjectOfType<TrippyArea>();
    coffin = area->child_trigger.get();
    light = area->intoLight_audio.get();
  }
  tv::GameObject* stone() const { return area->graveStone_obj.get(); }
};

TEST(GraveyardDream, EitherEntryBeginsTheEventOnceAndTheCountdownFollows5sAfterTheCoffinSinks) {
  for (bool smokeFirst : {true, false}) {
    Graveyard w;
    ASSERT_TRUE(w.area && w.coffin && w.light);
    EXPECT_FALSE(w.coffin->activeSelf()) << "the area's children wait switched off";
    EXPECT_TRUE(w.e().find("GraveyardDream/TrippyArea/bird")) << "a bird is left as it is";
    tv::GameObject* smoke = w.e().find("GraveyardDream/SmokeTrigger");
    tv::Vec3 first = smokeFirst ? smoke->transform().position() : w.area->transform()->position();
    w.hub->raycastPoint = first;
    w.until([&] { return w.area->alreadyStarted; }, 60 * 8);
    ASSERT_TRUE(w.area->alreadyStarted) << (smokeFirst ? "smoke" : "area");
    EXPECT_TRUE(w.coffin->activeSelf());
    EXPECT_TRUE(w.light->isPlaying());
    // Only the area's own path switches the smoke trigger off.
    EXPECT_EQ(smoke->getComponent<tv::BoxCollider>()->enabled(), smokeFirst);
    w.frames(20);
    const float played = w.light->time();
    // The other path now changes nothing: the sound is not started again.
    if (smokeFirst)
      w.area->onTriggerEnter(*w.player->getComponent<tv::Collider>());
    else
      w.area->Start_TriggerEvent();
    w.frames(1);
    EXPECT_GT(w.light->time(), played);
    w.until([&] { return !w.stone()->activeSelf(); }, 60 * 3);
    EXPECT_FALSE(w.stone()->activeSelf());
    EXPECT_NEAR(w.light->time(), TrippyArea::kSinkSeconds, 0.05f);
    EXPECT_FALSE(w.coffin->activeSelf());
    EXPECT_TRUE(w.area->smoke->activeSelf());
    EXPECT_TRUE(w.e().find("GraveyardDream/TrippyArea/Candles"));
    backToReality* ctl = w.controller();
    w.seconds(4.9f);
    EXPECT_FALSE(ctl->started);
    w.seconds(0.2f);
    EXPECT_TRUE(ctl->started);
  }
}

TEST(GraveyardDream, ACoffinAtTheGroundOrAShortOrMissingSoundStillReveals) {
  enum Kind { AtGround, ShortSound, NoSound };
  for (Kind k : {AtGround, ShortSound, NoSound}) {
    Graveyard w;
    if (k == AtGround) {
      tv::Vec3 p = w.coffin->transform().position();
      w.coffin->transform().setPosition(tv::Vec3(p.x, -0.2f, p.z));
    } else if (k == ShortSound) {
      w.light->clip = tv::AudioClip::create("short", 22050 / 2, 1, 22050);
    } else {
      w.light->clip = nullptr;
    }
    w.area->Start_TriggerEvent();
    if (k == ShortSound) {
      EXPECT_TRUE(w.stone()->activeSelf()) << "it sinks with the sound while it plays";
      w.seconds(0.7f);
    }
    EXPECT_FALSE(w.stone()->activeSelf()) << "case " << k;
    EXPECT_TRUE(w.area->smoke->activeSelf());
    w.seconds(5.1f);
    EXPECT_TRUE(w.controller()->started) << "the dream still returns";
  }
}

TEST(GraveyardDream, FiguresTwitchOnTheirOwnClockAndCreepUpToTheAvatarThenStand) {
  Graveyard w;
  auto* g = w.e().findObjectOfType<graveyard_tovika>();
  ASSERT_TRUE(g);
  tv::GameObject* neck = g->neckJoint_obj.get();
  const tv::Quat before = neck->transform().localRotation();
  w.frames(4);  // past the first 0.05 s
  EXPECT_NE(neck->transform().localRotation(), before);
  EXPECT_GE(g->timerThresh, 0.05f);
  EXPECT_LE(g->timerThresh, 0.08f);
  // Creeping: 0.05 a frame toward the avatar, facing it; at the avatar it stands.
  g->Start_ClumpUpToPlayer();
  const float d0 = tv::math::distance(g->transform()->position(), w.at());
  w.frames(10);
  EXPECT_NEAR(d0 - tv::math::distance(g->transform()->position(), w.at()), 0.5f, 0.05f);
  g->transform()->setPosition(w.at());
  w.frames(3);
  EXPECT_LT(tv::math::distance(g->transform()->position(), w.at()), 0.06f);
  EXPECT_TRUE(std::isfinite(g->transform()->position().x));
}

}  // namespace
