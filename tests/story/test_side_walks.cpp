// The two side walks: the rail camera and the start of the girl's walk, a street label firing,
// typing, holding and leaving, and the airport camera's taps, pinch and distance limits.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/ui/Graphic.h"
#include "story/Cam_input_HK.h"
#include "story/HK_camera_tracking.h"
#include "story/HK_info_col.h"
#include "story/airportTerminalScene.h"
#include "story/girl_playerScript.h"
#include "support/AvatarWorld.h"

namespace {

using tv::test::AvatarWorld;

// Holds `fingers` fingers down from the next frame until `release` frames later.
void hold(AvatarWorld& w, int fingers, int frames, float spread = 0) {
  // Only writes the script; the caller has to run the frames. Finger 0 stays at x = 600 and finger
  // 1 starts 10 px beside it, its gap changing by spread px a frame: with spread 4 and 12 frames
  // it grows from 10 to 54. The Ended event falls on frame number frames + 1, so a test must run
  // one frame more than it held to see the release.
  auto& s = w.input->script();
  const uint64_t f = w.nextFrame();
  for (int i = 0; i < fingers; ++i) {
    s.touch(f, 10 + i, tv::TouchPhase::Began, 600 + 10 * i, 300);
    for (int k = 1; k < frames; ++k) s.touch(f + k, 10 + i, tv::TouchPhase::Moved, 600 + (10 + spread * k) * i, 300);
    s.touch(f + frames, 10 + i, tv::TouchPhase::Ended, 600, 300);
  }
}

// A street with the girl standing on it and the rail camera above. The girl starts with her
// obstacle enabled and her agent and walking script disabled. The start of the walk turns all
// three round, and that is what the test looks for.
struct RailWorld : AvatarWorld {
  HK_camera_tracking* rail = nullptr;
  tv::NavMeshAgent* agent = nullptr;
  tv::NavMeshObstacle* obst = nullptr;
  girl_playerScript* girl = nullptr;
  RailWorld() : AvatarWorld("SideScene") {
    tv::NavMesh* nav = tv::NavMesh::install(e());
    tv::NavBuildSettings s = nav->settings();
    s.cellSize = 0.5f;
    nav->setSettings(s);
    tv::GameObject* road = floor(tv::Vec3(0, 0, -140), 10);
    // 300 long and centred on z = -140, the road spans z from -290 to 10. It therefore holds both
    // the girl at -24 and her goal at -270.
    road->getComponent<tv::BoxCollider>()->setSize(tv::Vec3(10, 0.2f, 300));
    tv::GameObject* g = make("Girl", "Player", tv::Vec3(0, 0, -24));
    agent = g->addComponent<tv::NavMeshAgent>();
    agent->setEnabled(false);
    obst = g->addComponent<tv::NavMeshObstacle>();
    girl = g->addComponent<girl_playerScript>();
    girl->setEnabled(false);
    tv::GameObject* c = make("Main Camera", "MainCamera");
    rail = c->addComponent<HK_camera_tracking>();
    // 60 units a second, one per frame, so frame counts in the test read directly as distance
    // along z.
    rail->movementScale = 60;
    rail->playerAgent = agent;
    rail->playerObst = obst;
    rail->girl_script = girl;
  }
};

TEST(GirlWalk, OneFingerBacksTheRailTwoBringItToItsEndWhereTheWalkStartsOnce) {
  RailWorld w;
  w.frames(1);
  EXPECT_EQ(w.rail->transform()->position(), tv::Vec3(0, 22.4f, -50));
  // From -50, 150 frames would lead to -200; the rail stops at its far end, -150.
  hold(w, 1, 150);  // 2.5 s at 60 a second: far past the far end
  w.frames(150);
  EXPECT_FLOAT_EQ(w.rail->z, -150);
  EXPECT_FALSE(w.rail->followPlayerCam);
  // The first of these frames delivers the release, the second runs with no finger down, so the
  // next hold begins as a new touch.
  w.frames(2);
  hold(w, 2, 60);
  // Thirty frames of one unit each: -150 + 30 = -120. The tolerance allows for a frame more or
  // less.
  w.frames(30);
  EXPECT_NEAR(w.rail->z, -120, 1.5f) << "two fingers go toward the street's end";
  w.frames(31);
  w.frames(2);
  hold(w, 2, 150);
  // The 60-frame hold left the rail near -90, so the near end at -14 is about 76 frames away.
  // Running 110 leaves room and shows that z stops there.
  w.frames(110);
  ASSERT_FLOAT_EQ(w.rail->z, -14);
  EXPECT_TRUE(w.rail->followPlayerCam);
  EXPECT_FALSE(w.obst->enabled());
  EXPECT_TRUE(w.agent->enabled());
  EXPECT_TRUE(w.girl->enabled());
  EXPECT_LT(w.agent->destination().z, -250) << "down the street to -270";
  // Kept to compare after more touches: a second start of the walk would be expected to show as a
  // changed offset.
  const tv::Vec3 offset = w.rail->offset;
  hold(w, 1, 60);
  w.frames(60);
  EXPECT_FLOAT_EQ(w.rail->z, -14) << "touches no longer move it";
  EXPECT_EQ(w.rail->offset, offset) << "the walk started once";
  EXPECT_LT(w.agent->transform()->position().z, -26) << "she walks";
  EXPECT_LT(w.rail->transform()->position().z, -14) << "and the camera follows";
}

TEST(GirlWalk, ALabelFiresOnZAloneTypesAtOneLetterAThirtiethHoldsAndLeavesAtFiveSeconds) {
  AvatarWorld w("SideScene");
  tv::GameObject* girl = w.make("Girl", "Player", tv::Vec3(0, 0, 0));
  tv::GameObject* label = w.make("Label", "Untagged", tv::Vec3(40, 0, -20));
  auto* box = label->addComponent<tv::BoxCollider>();
  box->setIsTrigger(true);
  auto* info = label->addComponent<HK_info_col>();
  info->col_text = "SHE WALKED";
  info->TextOffsetPos = tv::Vec3(0, 0.15f, 0);
  tv::GameObject* block = w.make("Block");
  // The label is put in its own list on purpose. Only the other object may be switched off, since
  // the label still has to type and fade its text.
  info->disableObjs = {block, label};
  w.frames(5);
  EXPECT_FALSE(info->triggered);
  girl->transform().setPosition(tv::Vec3(0, 0, -15.2f));  // 4.8 along z, 40 to the side
  w.frames(1);
  ASSERT_TRUE(info->triggered);
  ASSERT_TRUE(info->overviewCanvas);
  EXPECT_FALSE(block->activeSelf());
  EXPECT_TRUE(label->activeSelf()) << "the label itself stays";
  EXPECT_FALSE(box->enabled());
  EXPECT_EQ(info->overviewCanvas->transform().position(), tv::Vec3(40, 0.15f, -20));
  // Plain pointers into the canvas, valid only while it exists. The text is last read before the
  // frames in which the label removes itself.
  tv::Text* text = info->overviewCanvas_text.get();
  tv::GameObject* canvas = info->overviewCanvas.get();
  ASSERT_TRUE(text);
  std::vector<size_t> lengths;
  // A letter comes every second frame, so lengths[2k] is k + 1: index 16 gives 9, and index 18
  // gives 10, the whole of "SHE WALKED". The five frames left over show that typing has finished.
  for (int i = 0; i < 24; ++i) {
    w.frames(1);
    lengths.push_back(text->text.size());
  }
  for (size_t i = 2; i < lengths.size(); ++i) EXPECT_LE(lengths[i] - lengths[i - 2], 1u) << "a letter each 1/30 s";
  EXPECT_EQ(lengths[0], 1u) << "one frame's wait, then the first letter";
  EXPECT_EQ(lengths[16], 9u);
  EXPECT_EQ(lengths[18], 10u);
  EXPECT_TRUE(info->textShowed);
  // She leaves and comes back right up to the label. The same canvas pointer afterwards shows that
  // the label did not fire again.
  girl->transform().setPosition(tv::Vec3(0, 0, 10));
  w.frames(1);
  girl->transform().setPosition(tv::Vec3(0, 0, -20));
  w.frames(200);  // about 3.5 s after the last letter: still at 0.8
  EXPECT_FLOAT_EQ(text->color.a, 0.8f);
  EXPECT_EQ(info->overviewCanvas.get(), canvas) << "fired once";
  // 276 frames, or 4.6 s, after the last letter the fade is under way. The next 40 bring it to 316
  // frames, past the 300 that make five seconds.
  w.frames(70);
  EXPECT_LT(text->color.a, 0.8f);
  // The label takes itself away with its text: watch both through references, not the component.
  tv::Ref<tv::GameObject> shown(canvas), self(info->gameObject());
  w.frames(40);
  EXPECT_FALSE(shown) << "gone five seconds after typing ended";
  EXPECT_FALSE(self);
  EXPECT_EQ(w.e().log().count("destroying info text"), 1);
}

// A walker with a target on a flat floor, seen by a camera that carries both scripts. Cam_input_HK
// and airportTerminalScene share the same agent, and both act on the camera's distance.
struct AirportWorld : AvatarWorld {
  Cam_input_HK* cam = nullptr;
  airportTerminalScene* scene = nullptr;
  tv::NavMeshAgent* agent = nullptr;
  AirportWorld() : AvatarWorld("airportTerminal") {
    tv::NavMesh* nav = tv::NavMesh::install(e());
    tv::NavBuildSettings s = nav->settings();
    s.cellSize = 0.5f;
    nav->setSettings(s);
    floor(tv::Vec3(0), 120);
    tv::GameObject* walker = make("Walker", "Untagged", tv::Vec3(-20, 0, -20));
    agent = walker->addComponent<tv::NavMeshAgent>();
    tv::GameObject* target = make("Target", "Untagged", tv::Vec3(20, 0, 20));
    // 80 up and 60 back make a 60-80-100 triangle: the distance to the origin is 100, the
    // direction (0, 0.8, -0.6), and the pitch that looks at the origin 53.13 degrees.
    tv::GameObject* c = make("Main Camera", "MainCamera", tv::Vec3(0, 80, -60));
    c->transform().setEulerAngles(tv::Vec3(53.13f, 0, 0));  // looking at the origin
    c->addComponent<tv::Camera>();
    cam = c->addComponent<Cam_input_HK>();
    cam->playerNavMesh = agent;
    scene = c->addComponent<airportTerminalScene>();
    scene->playerNavMesh = agent;
    scene->playerTarget = target;
  }
  // The pointer is moved on the same frame as the button goes down, so the press has its position
  // from the start. The release falls on frame number frames + 1.
  void press(int frames) {
    auto& s = input->script();
    const uint64_t f = nextFrame();
    s.mouseMove(f, 640, 360);
    s.mouseButton(f, 0, true);
    s.mouseButton(f + frames, 0, false);
  }
};

TEST(Airport, APressSteersFromItsFourthFrameAndAPinchZoomsFromItsSeventh) {
  AirportWorld w;
  w.frames(1);
  EXPECT_FLOAT_EQ(w.cam->distance, 100) << "its distance from the origin";
  EXPECT_EQ(w.cam->camPosOffset, tv::Vec3(0, 0.8f, -0.6f));
  w.frames(60);
  // The camera closes on the walker's spot plus its direction times its distance (from x = 0 to
  // the walker's x of about -20, a thirtieth of the way each step).
  EXPECT_LT(w.cam->transform()->position().x, -10) << "the camera follows the walker";
  const tv::Vec3 toTarget = w.agent->destination();
  EXPECT_NEAR(toTarget.x, 20, 0.5f);
  w.press(10);
  w.frames(3);
  EXPECT_EQ(w.agent->destination(), toTarget) << "the first three frames do not steer";
  w.frames(1);
  EXPECT_GT(glm::distance(w.agent->destination(), toTarget), 5.0f) << "the fourth does";
  // Runs past the release on the eleventh frame, so no button is down when the pinch begins.
  w.frames(10);
  w.scene->setEnabled(false);  // its own zoom aside, to see the pinch alone
  const float before = w.cam->distance;
  hold(w, 2, 12, 4);  // fingers spreading 4 px a frame
  w.frames(6);
  EXPECT_FLOAT_EQ(w.cam->distance, before) << "six frames settle the pinch";
  w.frames(1);
  EXPECT_LT(w.cam->distance, before) << "the seventh brings it closer";
  EXPECT_LE(w.cam->singleTouchFrameCount, 1) << "the pinch restarts the press count";
  // With the seven frames before, this makes 13, the last of which delivers the end of the
  // 12-frame pinch.
  w.frames(6);
  const tv::Vec3 dest = w.agent->destination();
  // Two frames of a new press must leave the destination alone. A count carried over from the
  // earlier press would already be past three and would steer.
  w.press(4);
  w.frames(2);
  EXPECT_EQ(w.agent->destination(), dest);
  w.frames(4);
  // Two fingers latch the airport's own zoom.
  w.scene->setEnabled(true);
  hold(w, 2, 2);
  // The fingers lift on the third frame, yet zoom is still set: it outlasts the touch that caused
  // it.
  w.frames(3);
  EXPECT_TRUE(w.scene->zoom);
}

TEST(Airport, TheDistanceStaysWithinItsLimitsWhateverZoomsIt) {
  AirportWorld w;
  w.frames(1);
  auto& s = w.input->script();
  for (int i = 0; i < 40; ++i) {
    tv::InputEvent e;
    e.kind = tv::InputEvent::Kind::MouseScroll;
    e.pos = tv::Vec2(0, 1);
    // No frame runs inside the loop, so nextFrame() stays the same and + i spreads the events over
    // forty frames, one scroll step each.
    s.push(w.nextFrame() + i, e);
  }
  w.frames(40);
  EXPECT_FLOAT_EQ(w.cam->distance, 150);
  w.scene->zoom = true;
  // 400 frames are 6.7 s, about 133 units at 20 a second. From 150 that would end near 17, so the
  // limit at 50 has to stop it.
  w.frames(400);  // 20 a second closer: far past the near limit
  EXPECT_FLOAT_EQ(w.cam->distance, 50);
  hold(w, 2, 20, -30);  // fingers closing fast: the pinch pushes out
  w.frames(21);
  // zoom is still on while the pinch works, so the exact distance is left open and only the range
  // is checked.
  EXPECT_GE(w.cam->distance, 50);
  EXPECT_LE(w.cam->distance, 150);
}

}  // namespace
