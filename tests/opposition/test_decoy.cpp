// The decoy from the level's template: when it shows, how it fades in, how it hides when the
// avatar is seen, the puff when a robot walks into it, parking at restart, and placement by a
// security terminal that calls a robot.
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "hacking/SecurityTerminal.h"
#include "hacking/hackButton.h"
#include "opposition/dummyPlayer_script.h"
#include "support/AvatarWorld.h"

using namespace tv::test;

namespace {

const tv::Vec3 kParked(0, 500, 0);

// The level's decoy, a ghost for it to switch off, and the avatar at the origin.
struct DecoyWorld : AvatarWorld {
  tv::GameObject* holder = nullptr;  // what is placed and parked
  dummyPlayer_script* decoy = nullptr;
  tv::GameObject* ghost = nullptr;

  DecoyWorld() {
    tv::Physics::install(*engine);
    tv::UiService::install(*engine, 1280, 720);
    // Everything wakes together, so the terminal of the placement test finds its robot.
    engine->beginAwakeBatch();
  }
  // Adds the decoy and wakes the world.
  void finish(tv::Vec3 playerPos = tv::Vec3(0)) {
    holder = engine->instantiate("dummyPlayer");
    EXPECT_TRUE(holder) << "the decoy template";
    decoy = holder->getComponentInChildren<dummyPlayer_script>(true);
    ghost = make("DecoyGhost");
    decoy->ghost_obj = ghost;
    build(playerPos);
    engine->endAwakeBatch();
    frames(2);
  }
  tv::Vec3 placedAt() const { return holder->transform().position(); }
  bool collider() const { return decoy->box_col && decoy->box_col->enabled(); }
  float spriteAlpha() const { return decoy->sr_child->color.a; }
  float tintAlpha() const { return decoy->mat->getColor("_TintColor").a; }
  void walkTo(tv::Vec3 p) { player->transform().setPosition(p); }
};

// A robot that stands still and reports whatever its sight is told to.
struct Watcher {
  enemySc* robot = nullptr;
  Enemy_lines_parent* sight = nullptr;
};
Watcher watcher(AvatarWorld& w, tv::Vec3 at) {
  tv::GameObject* go = w.make("Watcher", "Enemy", at);
  Watcher r;
  r.sight = go->addComponent<HeldSight>();
  r.robot = go->addComponent<StillRobot>();
  r.robot->lines_parent = r.sight;
  return r;
}

// A body that the tests push into the decoy: tagged like a robot, or not.
tv::GameObject* bumper(AvatarWorld& w, const std::string& tag, tv::Vec3 at) {
  tv::GameObject* go = w.make("Bumper" + tag, tag, at);
  go->addComponent<tv::SphereCollider>()->setRadius(0.4f);
  auto* body = go->addComponent<tv::RigidBody>();
  body->isKinematic = true;
  body->useGravity = false;
  return go;
}

}  // namespace

TEST(DecoyShow, HiddenUntilTheAvatarIsMoreThanThreeQuartersAwayOnTheGround) {
  DecoyWorld w;
  w.finish();
  w.player->transform().setEulerAngles(tv::Vec3(0, 90, 0));
  w.decoy->PlaceDummyAtPlayerPos();
  EXPECT_EQ(w.placedAt(), tv::Vec3(0));
  EXPECT_NEAR(w.holder->transform().eulerAngles().y, 90, 1e-3f);

  struct Case {
    const char* what;
    tv::Vec3 avatar;
    bool shown;
  } cases[] = {
      {"standing on it", tv::Vec3(0), false},
      {"straight above: heights do not count", tv::Vec3(0, 5, 0), false},
      {"exactly 0.75 away", tv::Vec3(0.75f, 0, 0), false},
      {"0.78 away", tv::Vec3(0.5f, 0, 0.6f), true},
      {"back within reach", tv::Vec3(0, 0, 0.5f), false},
      {"far off and high up", tv::Vec3(-4, 2, 3), true},
  };
  for (const Case& c : cases) {
    w.walkTo(c.avatar);
    w.frames(10);
    EXPECT_EQ(w.decoy->FigureShown(), c.shown) << c.what;
    EXPECT_EQ(w.collider(), c.shown) << c.what;
    if (!c.shown) {
      EXPECT_FLOAT_EQ(w.spriteAlpha(), 0) << c.what;
      EXPECT_FLOAT_EQ(w.tintAlpha(), 0) << c.what;
    }
  }
}

TEST(DecoyShow, SpriteFadesInOverOneSecondAndTheTintStopsAtSixTenths) {
  DecoyWorld w;
  w.finish();
  w.decoy->PlaceDummyAtPlayerPos();
  w.frames(30);
  w.walkTo(tv::Vec3(3, 0, 0));
  w.frames(1);
  ASSERT_TRUE(w.decoy->FigureShown());
  EXPECT_NEAR(w.spriteAlpha(), kDt, 1e-6f) << "the first shown frame";
  EXPECT_NEAR(w.tintAlpha(), kDt * 0.6f, 1e-6f);
  w.frames(58);
  EXPECT_LT(w.spriteAlpha(), 1) << "59 frames in";
  EXPECT_NEAR(w.spriteAlpha(), 59 * kDt, 1e-4f);
  w.frames(2);
  EXPECT_FLOAT_EQ(w.spriteAlpha(), 1) << "a second in";
  EXPECT_FLOAT_EQ(w.tintAlpha(), 0.6f);
  w.frames(120);
  EXPECT_FLOAT_EQ(w.spriteAlpha(), 1);
  EXPECT_FLOAT_EQ(w.tintAlpha(), 0.6f);
  EXPECT_EQ(w.decoy->sr_child->color.r, 1);

  // Walking back onto it hides it; walking off again fades in from nothing.
  w.walkTo(tv::Vec3(0.2f, 0, 0));
  w.frames(1);
  EXPECT_FLOAT_EQ(w.spriteAlpha(), 0);
  w.walkTo(tv::Vec3(3, 0, 0));
  w.frames(1);
  EXPECT_NEAR(w.spriteAlpha(), kDt, 1e-6f);
}

TEST(DecoyHide, TheAvatarSeenByAnyRobotHidesItWithoutAPuffUntilTheNextPlacement) {
  DecoyWorld w;
  watcher(w, tv::Vec3(10, 0, 10));
  Watcher b = watcher(w, tv::Vec3(-10, 0, 10));
  w.finish();
  w.decoy->PlaceDummyAtPlayerPos();
  w.walkTo(tv::Vec3(3, 0, 0));
  w.frames(20);
  ASSERT_TRUE(w.decoy->FigureShown());

  // Only the second robot sees: the avatar is detected at the step and the decoy goes that frame.
  b.sight->playerDetected = true;
  w.frames(1);
  b.sight->playerDetected = false;
  ASSERT_TRUE(w.avatar->detected);
  EXPECT_FALSE(w.decoy->FigureShown());
  EXPECT_FALSE(w.collider());
  EXPECT_FALSE(w.decoy->showClone);
  EXPECT_FLOAT_EQ(w.spriteAlpha(), 0);
  EXPECT_FALSE(w.ghost->activeSelf());
  EXPECT_FALSE(w.decoy->particleSystem_obj->activeSelf()) << "no puff";
  EXPECT_FALSE(w.decoy->poofSound->isPlaying()) << "no puff sound";

  // The sighting wears off; the decoy stays gone with the avatar far from it.
  w.frames(30);
  ASSERT_FALSE(w.avatar->detected);
  EXPECT_FALSE(w.decoy->FigureShown());

  // A new placement brings the figure back; the ghost stays off for good.
  w.decoy->PlaceDummyAtPlayerPos();
  w.walkTo(tv::Vec3(0, 0, 3));
  w.frames(2);
  EXPECT_TRUE(w.decoy->FigureShown());
  EXPECT_EQ(w.placedAt(), tv::Vec3(3, 0, 0));
  EXPECT_FALSE(w.ghost->activeSelf());
}

TEST(DecoyPuff, ARobotWalkingIntoItPuffsAndItStaysGoneUntilPlacedAgain) {
  DecoyWorld w;
  tv::GameObject* crate = bumper(w, "Untagged", tv::Vec3(20, 0.45f, 0));
  tv::GameObject* robot = bumper(w, "Enemy", tv::Vec3(-20, 0.45f, 0));
  w.finish(tv::Vec3(5, 0, 5));
  w.walkTo(tv::Vec3(0));
  w.decoy->PlaceDummyAtPlayerPos();
  w.walkTo(tv::Vec3(5, 0, 5));
  w.frames(5);
  ASSERT_TRUE(w.collider());
  auto* puff = w.decoy->particleSystem_obj.get();
  ASSERT_TRUE(puff && w.decoy->particleSys_comp && w.decoy->poofSound);

  // Something that is not a robot touching it does nothing.
  crate->transform().setPosition(tv::Vec3(0.6f, 0.45f, 0));
  w.frames(3);
  EXPECT_TRUE(w.decoy->FigureShown());
  EXPECT_FALSE(puff->activeSelf());
  crate->transform().setPosition(tv::Vec3(20, 0.45f, 0));
  w.frames(3);

  robot->transform().setPosition(tv::Vec3(-0.6f, 0.45f, 0));
  w.frames(1);
  EXPECT_TRUE(puff->activeSelf());
  EXPECT_TRUE(w.decoy->particleSys_comp->isPlaying());
  EXPECT_TRUE(w.decoy->poofSound->isPlaying());
  EXPECT_FALSE(w.decoy->showClone);
  EXPECT_FALSE(w.decoy->enableCollider);
  EXPECT_FALSE(w.ghost->activeSelf());
  w.frames(1);
  EXPECT_FALSE(w.decoy->FigureShown());
  EXPECT_FALSE(w.collider());

  // The robot walks off: the decoy stays gone.
  robot->transform().setPosition(tv::Vec3(-20, 0.45f, 0));
  w.frames(60);
  EXPECT_FALSE(w.decoy->FigureShown());

  // Placed again: the puff is put away and the decoy comes back with its body.
  w.walkTo(tv::Vec3(2, 0, 0));
  w.decoy->PlaceDummyAtPlayerPos();
  EXPECT_FALSE(puff->activeSelf());
  w.walkTo(tv::Vec3(5, 0, 5));
  w.frames(2);
  EXPECT_TRUE(w.decoy->FigureShown());
  EXPECT_TRUE(w.collider());
}

TEST(DecoyRestart, ARestartParksItUntilATerminalPlacesItAgain) {
  DecoyWorld w;
  w.finish();
  EXPECT_EQ(w.placedAt(), kParked) << "the level starts with it parked";
  w.decoy->PlaceDummyAtPlayerPos();
  w.walkTo(tv::Vec3(3, 0, 0));
  w.frames(10);
  ASSERT_EQ(w.placedAt(), tv::Vec3(0));

  w.hub->RestartLevel();
  EXPECT_EQ(w.placedAt(), kParked);
  w.walkTo(tv::Vec3(1, 0, 1));
  w.frames(120);
  EXPECT_EQ(w.placedAt(), kParked);

  w.decoy->PlaceDummyAtPlayerPos();
  EXPECT_EQ(w.placedAt(), tv::Vec3(1, 0, 1));
}

TEST(DecoyPlacement, EachRobotCallOfAHackedTerminalLeavesItWhereTheAvatarStood) {
  DecoyWorld w;
  tv::GameObject* section = w.make("Scene_Robots");
  // The robot of the section, three levels down as in the level, with one patrol point.
  tv::GameObject* holder = w.engine->createObject("RobotHolder", &section->transform());
  tv::GameObject* inner = w.engine->createObject("Robots", &holder->transform());
  tv::GameObject* robot = w.engine->createObject("Robot", &inner->transform());
  robot->tag = "Enemy";
  robot->transform().setPosition(tv::Vec3(12, 0, 0));
  auto* bot = robot->addComponent<StillRobot>();
  bot->lines_parent = robot->addComponent<HeldSight>();
  bot->moveTarget = {w.make("Point", "EnemyTarget", tv::Vec3(12, 0, 4))};
  SecurityTerminal* terminal = nullptr;
  if (tv::GameObject* t = w.engine->instantiate("securityTerminal", &section->transform())) {
    t->transform().setPosition(tv::Vec3(0));
    terminal = t->getComponent<SecurityTerminal>();
  }
  ASSERT_TRUE(terminal);
  tv::GameObject* hb = w.make("HackButton", "hackButton");
  auto* button = hb->addComponent<hackButton>();
  button->setEnabled(false);  // held by the test
  w.finish(tv::Vec3(1, 0, 0));
  ASSERT_EQ(terminal->dummy_script.get(), w.decoy);

  button->pressed = true;
  w.frames(100);
  EXPECT_EQ(w.placedAt(), kParked) << "no call before two seconds of hacking";
  w.frames(40);
  ASSERT_EQ(terminal->notifiedNearBot.get(), robot);
  EXPECT_EQ(w.placedAt(), tv::Vec3(1, 0, 0));
  EXPECT_FALSE(w.decoy->FigureShown()) << "the avatar still stands on it";

  // The avatar steps aside within range: the decoy shows where it stood at the call.
  w.walkTo(tv::Vec3(-1, 0, 1.5f));
  w.frames(2);
  EXPECT_TRUE(w.decoy->FigureShown());
  EXPECT_EQ(w.placedAt(), tv::Vec3(1, 0, 0));

  // The next call, two seconds later, moves it to the avatar's new spot.
  w.frames(120);
  EXPECT_EQ(w.placedAt(), tv::Vec3(-1, 0, 1.5f));
  EXPECT_FALSE(w.decoy->FigureShown());
  EXPECT_LT(terminal->percentage, 99) << "still hacking, no mini-game yet";
}
