// The rewind tutorial: refusals before it is ready and after closing, the stop of time with
// blur and zoom, the close button, the way back to ready, and the canvas's header rows.
#include <gtest/gtest.h>

#include "core/Rewind_GlitchTutorial.h"
#include "engine/physics/Collider.h"
#include "engine/render/ImageEffects.h"
#include "engine/render/MeshRenderer.h"
#include "support/AvatarWorld.h"

using namespace tv::test;

namespace {
// An avatar on a floor with the tutorial object two units along x, its canvas and a blur on the
// camera. Tests drive it through touch() and realSeconds().
struct TutorialWorld {
  AvatarWorld w;
  Rewind_GlitchTutorial* tut = nullptr;
  tv::GameObject* canvas = nullptr;
  tv::GameObject* panel = nullptr;
  tv::BlurEffect* blur = nullptr;
  tv::Collider* avatarCol = nullptr;

  TutorialWorld() {
    w.floor(tv::Vec3(0), 30);
    w.build();
    blur = w.cam->addComponent<tv::BlurEffect>();
    // Starts off, so a blur found enabled later was switched on by the tutorial.
    blur->setEnabled(false);
    w.e().beginAwakeBatch();
    canvas = w.make("RewindTutoCanvas");
    panel = w.e().createObject("Panel", &canvas->transform());
    // Full size on purpose: the zero scale the first test sees must then come from the tutorial
    // itself.
    panel->transform().setLocalScale(tv::Vec3(1));
    canvas->setActive(false);
    tv::GameObject* glitch = w.make("RewindGlitch", "Untagged", tv::Vec3(2, 0.5f, 0));
    glitch->addComponent<tv::MeshFilter>();
    glitch->addComponent<tv::MeshRenderer>();
    tut = glitch->addComponent<Rewind_GlitchTutorial>();
    // Assigned while the awake batch is still open, so the reference is in place by the time the
    // batch ends.
    tut->rewindTutoCanvas = canvas;
    w.e().endAwakeBatch();
    avatarCol = w.player->getComponent<tv::Collider>();
    // onTriggerEnter takes a collider by reference, so the player needs one even if the avatar
    // world gave it none.
    if (!avatarCol) avatarCol = w.player->addComponent<tv::SphereCollider>();
  }
  // Calls the trigger handler directly, so a touch works at any distance and needs no physics
  // step.
  void touch() { tut->onTriggerEnter(*avatarCol); }
  // Counts 60 frames to the second, rounded to the nearest: 0.25 gives 15 frames. The frames go on
  // running while the time scale is 0, which is how the tests wait out real-time zooms.
  void realSeconds(float s) {
    for (int i = 0; i < static_cast<int>(s * 60 + 0.5f); ++i) w.e().frame(kDt);
  }
};
}  // namespace

TEST(RewindTutorial, RefusesTouchesUntilReadyThenStopsTimeBlursAndZooms) {
  TutorialWorld s;
  EXPECT_FLOAT_EQ(s.panel->transform().localScale().x, 0) << "the panel starts shrunk to nothing";
  s.realSeconds(0.9f);
  s.touch();  // within the first second nothing can be ready
  EXPECT_FALSE(s.tut->interacted);
  EXPECT_FLOAT_EQ(s.w.e().time().timeScale(), 1);
  // With the 0.9 s before it this makes 3.1 s, just past the latest moment at which the object may
  // become ready.
  s.realSeconds(2.2f);
  ASSERT_TRUE(s.tut->ready) << "ready within 1 to 3 s";
  EXPECT_EQ(s.tut->mat->color, s.tut->activeColor);

  // Read before the touch, so that any turn made while time is stopped would show as a difference.
  const float angle = s.tut->zAngle;
  s.touch();
  EXPECT_TRUE(s.tut->interacted);
  EXPECT_FLOAT_EQ(s.w.e().time().timeScale(), 0);
  EXPECT_TRUE(s.blur->enabled());
  EXPECT_TRUE(s.canvas->activeSelf());
  s.realSeconds(0.25f);  // the zoom takes 0.2 s of real time
  EXPECT_FLOAT_EQ(s.panel->transform().localScale().x, Rewind_GlitchTutorial::kShownScale);
  EXPECT_FLOAT_EQ(s.tut->zAngle, angle) << "the spin stands still with time";
  s.touch();
  EXPECT_FLOAT_EQ(s.w.e().time().timeScale(), 0) << "a second touch changes nothing";
}

TEST(RewindTutorial, AfterClosingDimUntilThreeUnitsAwayAndTheHoldHasPassed) {
  TutorialWorld s;
  s.realSeconds(3.1f);
  s.touch();
  s.realSeconds(0.3f);
  s.tut->SetWatched();
  EXPECT_FLOAT_EQ(s.w.e().time().timeScale(), 1);
  EXPECT_TRUE(s.tut->tutorialGraphicWatched);
  EXPECT_FALSE(s.blur->enabled());
  EXPECT_FALSE(s.tut->ready);
  EXPECT_EQ(s.tut->mat->color, s.tut->inactiveColor);
  s.realSeconds(0.3f);
  EXPECT_FALSE(s.canvas->activeSelf()) << "zoomed away and hidden";
  EXPECT_FLOAT_EQ(s.panel->transform().localScale().x, 0);

  // The avatar stays close: the object stays dim however long.
  s.realSeconds(8);
  // Eight seconds outlast the 5 s hold, so what keeps the object dim here is the avatar's distance
  // alone.
  s.touch();
  EXPECT_FALSE(s.tut->ready);
  EXPECT_FLOAT_EQ(s.w.e().time().timeScale(), 1);
  // 3 units off, it lights again at the next half-second check.
  s.w.avatar->setEnabled(false);
  // 3.2 units is just beyond the limit of 3, and the avatar script is switched off so that it
  // cannot move the player back.
  s.w.player->transform().setPosition(s.tut->transform()->position() + tv::Vec3(0, 0, 3.2f));
  // Slightly more than the half second between checks, so at least one check falls inside the wait
  // whatever its phase.
  s.realSeconds(0.6f);
  EXPECT_TRUE(s.tut->ready);
  EXPECT_EQ(s.tut->mat->color, s.tut->activeColor);
  s.touch();
  EXPECT_FLOAT_EQ(s.w.e().time().timeScale(), 0);
}

TEST(RewindTutorial, TheHoldRefusesAnEarlyReturnEvenWhenReady) {
  TutorialWorld s;
  s.realSeconds(3.1f);
  s.w.avatar->setEnabled(false);
  s.touch();
  s.tut->SetWatched();  // closed at once: the zoom-out's 5 s hold runs
  // Four units away satisfies the distance rule at once, leaving the hold as the only reason to
  // refuse.
  s.w.player->transform().setPosition(s.tut->transform()->position() + tv::Vec3(4, 0, 0));
  s.realSeconds(1);
  EXPECT_TRUE(s.tut->ready);
  // `ready` and `interacted` are separate conditions: distance has restored the first while the
  // hold keeps the second set, and a touch needs the first true and the second false.
  EXPECT_TRUE(s.tut->interacted);
  s.touch();
  EXPECT_FLOAT_EQ(s.w.e().time().timeScale(), 1) << "refused during the hold";
  // Together with the second above this is 5.5 s since closing, past the 5 s hold.
  s.realSeconds(4.5f);
  EXPECT_FALSE(s.tut->interacted);
  tv::GameObject* other = s.w.make("Crate", "Untagged", s.tut->transform()->position());
  // Tried while the object would accept a touch, so the refusal can only come from whose collider
  // it is. The avatar's touch below confirms that it was ready.
  s.tut->onTriggerEnter(*other->addComponent<tv::SphereCollider>());
  EXPECT_FLOAT_EQ(s.w.e().time().timeScale(), 1) << "only the avatar counts";
  s.touch();
  EXPECT_FLOAT_EQ(s.w.e().time().timeScale(), 0);
}

TEST(RewindTutorial, HeaderRows) {
  AvatarWorld w;  // the tables come from the engine's resources
  EXPECT_EQ(Rewind_tuto_header::HeaderText(true, "en"), "REWIND - LOCAL");
  EXPECT_EQ(Rewind_tuto_header::HeaderText(false, "en"), "REWIND - GLOBAL");
  EXPECT_EQ(Rewind_tuto_header::HeaderText(false, "de"), "ZURÜCKSPULEN - GLOBAL");
}

TEST(RewindTutorial, HeldEscapeSequenceRunsThroughItsStagesWhenStarted) {
  TutorialWorld s;
  auto piece = [&](const char* n) { return s.w.make(n, "Untagged", tv::Vec3(0)); };
  tv::GameObject *robot = piece("Robot"), *body = piece("RobotBody"), *t0 = piece("Target0"), *t1 = piece("Target1"),
                 *arrows = piece("Arrows"), *area = piece("Dotted"), *checkpoint = piece("Checkpoint");
  s.tut->rewindEnemy = robot;
  s.tut->enemyBody = body;
  s.tut->enemySc_target0 = t0;
  s.tut->enemySc_target1 = t1;
  s.tut->rewind_tuto_arrowGroup = arrows;
  s.tut->dottedArea = area;
  s.tut->beginningCheckpoint_t = checkpoint;
  s.w.avatar->setEnabled(false);  // the test places the avatar itself
  s.w.player->transform().setPosition(tv::Vec3(-50, 0.3f, 0));
  s.tut->startRoutine(s.tut->EscapeSequence());

  s.realSeconds(1);
  EXPECT_FLOAT_EQ(s.w.e().time().timeScale(), 0) << "held on the canvas until it is watched";
  EXPECT_TRUE(s.canvas->activeSelf());
  // Sets the flag the sequence waits on without calling SetWatched(), so the sequence itself has
  // to hide the canvas and go on.
  s.tut->tutorialGraphicWatched = true;
  s.realSeconds(2.2f);
  EXPECT_FALSE(s.canvas->activeSelf());
  EXPECT_EQ(checkpoint->transform().position(), s.tut->transform()->position());
  // Only the mesh is switched off at this stage; the object stays active until the last check,
  // after the escape is done.
  EXPECT_FALSE(s.tut->getComponent<tv::MeshRenderer>()->enabled());
  // Read back from the object, so the offsets of 13 below hold wherever it stands: at x = 2 the
  // robot waits at 15 and its first target is at -11.
  const float gx = s.tut->transform()->position().x;
  s.realSeconds(0.1f);
  EXPECT_FLOAT_EQ(body->transform().position().x, gx + 13) << "the robot waits beyond the object";
  EXPECT_FLOAT_EQ(t0->transform().position().x, gx - 13);
  EXPECT_TRUE(arrows->activeSelf()) << "the avatar is short of the robot";

  s.w.avatar->alive = false;  // caught: the robot turns back
  s.realSeconds(0.1f);
  // Being caught moves the second target to the robot's side of the object, 13 units beyond it.
  EXPECT_FLOAT_EQ(t1->transform().position().x, gx + 13);
  s.w.avatar->alive = true;

  s.w.player->transform().setPosition(tv::Vec3(-12, 0.3f, 0));  // through
  s.realSeconds(0.1f);
  EXPECT_FALSE(robot->activeSelf());
  EXPECT_FALSE(arrows->activeSelf());
  EXPECT_FALSE(area->activeSelf());
  EXPECT_FLOAT_EQ(t0->transform().position().x, gx - 13);
  s.w.frames(2);
  EXPECT_FALSE(s.tut->gameObject()->activeSelf()) << "the object leaves once the escape is done";
}
