// The memory street, the girl walk, the airport and the first room's note and device as a player
// sees them, drawn offscreen into the tests' output folder: a figure dissolving beside citizens'
// cards, the crowd revealed, a street label typing behind the walking girl, the airport closing
// in, the note half open and the device flying to the avatar.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "core/Input_script.h"
#include "core/PrefKeys.h"
#include "engine/core/Engine.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/render/RenderService.h"
#include "engine/render/Texture.h"
#include "engine/scene/SceneManager.h"
#include "story/Clapper_group_script.h"
#include "story/HK_camera_tracking.h"
#include "story/HK_info_col.h"
#include "story/LinedPaperScript.h"
#include "story/Multipurpose_device_script.h"
#include "story/airportTerminalScene.h"
#include "story/gallery_tovika.h"
#include "support/LevelWorld.h"
#include "support/Paths.h"

namespace {

// Opens whole levels with a drawing engine, puts the player where something is to be seen, lets a
// counted number of frames pass and saves the picture. The pictures are for looking at: the tests
// check that pixels can be read and saved, and that the scene reached the wanted state, but
// compare no images. Each test first asks whether drawing is possible and skips if not, which must
// stay ahead of any shot. Frame counts choose the moment shown, so changing one changes the
// picture.
struct Shots {
  tv::test::LevelWorld level;
  tv::RenderService* render = nullptr;
  // Static because it runs while level is still being built, before the rest of the object exists.
  // The environment has to be set by then, as the engine is created from the returned options.
  static tv::EngineOptions options() {
    // The last argument 0 keeps a driver the caller has already chosen; the offscreen one is a
    // default for machines where neither display variable is set.
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    tv::EngineOptions eo;
    eo.headless = false;
    eo.seed = 31;
    return eo;
  }
  Shots() : level(options()) {
    render = level.e().service<tv::RenderService>();
    // One fixed size gives pictures of the same dimensions on every machine.
    if (render && render->drawing()) render->setScreenSize(960, 540);
    PrefKeys::language.set(level.e().prefs(), "EN");
  }
  bool drawing() const { return render && render->drawing(); }
  // Needs render to be non-null. A failed ASSERT here leaves only this function; the calling test
  // goes on.
  void shot(const std::string& name) {
    tv::Texture t;
    ASSERT_TRUE(render->readPixels(t));
    EXPECT_TRUE(t.savePng(tv::test::outPath(name)));
  }
  // Moves the transform, the agent and the hub's target point together, so that no old position or
  // target is left to pull the player back. The level must be open and hold a player, while the
  // agent and the hub are optional.
  void place(tv::Vec3 p) {
    tv::GameObject* player = level.findPlayer();
    player->transform().setPosition(p);
    if (auto* agent = player->getComponent<tv::NavMeshAgent>()) agent->warp(p);
    if (Input_script* hub = level.findHub()) hub->raycastPoint = p;
  }
};

}  // namespace

TEST(MemoryScreenshot, DissolveCardsAndTheCrowd) {
  Shots s;
  if (!s.drawing()) GTEST_SKIP() << "no OpenGL 3.3 context here";
  ASSERT_TRUE(s.level.open("memory_street"));
  s.level.frames(30);
  s.place(tv::Vec3(-4.8f, 0.3f, 7));
  s.level.frames(45);
  gallery_tovika* g = s.level.e().findObjectOfType<gallery_tovika>();
  // Stops before the picture if the player was not close enough to set the dissolve off, since the
  // shot would then show an untouched figure.
  ASSERT_TRUE(g && g->playerActivated);
  s.shot("memory_street_dissolve.png");
  s.place(tv::Vec3(24, 0.3f, -14));
  s.level.frames(50);
  s.shot("memory_street_crowd.png");
}

TEST(MemoryScreenshot, TheGirlWalksPastATypingLabel) {
  Shots s;
  if (!s.drawing()) GTEST_SKIP() << "no OpenGL 3.3 context here";
  ASSERT_TRUE(s.level.open("SideScene"));
  s.level.frames(2);
  HK_camera_tracking* rail = s.level.e().findObjectOfType<HK_camera_tracking>();
  ASSERT_TRUE(rail);
  rail->z = -14;  // at the street's end: the walk starts
  s.level.frames(2);
  ASSERT_TRUE(rail->followPlayerCam);
  tv::GameObject* girl = s.level.findPlayer();
  tv::Vec3 at(0, 0, -48);
  girl->getComponent<tv::NavMeshAgent>()->warp(at);
  // Given after the warp, so the path starts at the new place. The walk runs toward negative z,
  // from -48 to -270.
  girl->getComponent<tv::NavMeshAgent>()->setDestination(tv::Vec3(0, 0, -270));
  // The camera jumps along with the girl, keeping its offset, instead of having to cover the
  // distance during the 40 frames.
  rail->transform()->setPosition(at - rail->offset);
  s.level.frames(40);
  s.shot("side_scene_label.png");
}

TEST(MemoryScreenshot, TheAirportClosesIn) {
  Shots s;
  if (!s.drawing()) GTEST_SKIP() << "no OpenGL 3.3 context here";
  ASSERT_TRUE(s.level.open("airportTerminal"));
  s.level.frames(240);
  // Set by hand after the scene has run for a while; the 60 frames that follow show the zoom under
  // way.
  s.level.e().findObjectOfType<airportTerminalScene>()->zoom = true;
  s.level.frames(60);
  s.shot("airport.png");
}

TEST(MemoryScreenshot, TheNoteOpensAndTheDeviceFlies) {
  Shots s;
  if (!s.drawing()) GTEST_SKIP() << "no OpenGL 3.3 context here";
  // Stored before the level opens, so that scripts starting with it already find this load point.
  PrefKeys::combinedLoadPoint.set(s.level.e().prefs(), 0);
  ASSERT_TRUE(s.level.open("CombineTest"));
  s.level.frames(20);
  s.place(tv::Vec3(10, 0.3f, 11));
  s.level.frames(10);
  auto* device = s.level.e().findObjectOfType<Multipurpose_device_script>();
  auto* note = s.level.e().findObjectOfType<LinedPaperScript>();
  ASSERT_TRUE(device && note);
  s.shot("split_0_device_waiting.png");
  // Called directly, so the flight begins at a known frame and the shot 70 frames later shows the
  // same stage each time.
  device->onTriggerEnter(*s.level.findPlayer()->getComponent<tv::Collider>());
  s.level.frames(70);
  s.shot("split_0_device.png");
  tv::Collision c;
  // Only the object that hit is filled in; the rest of the collision keeps its defaults.
  c.gameObject = s.level.findPlayer();
  note->onCollisionEnter(c);
  // Six frames catch the note partway open; the ten after the shot let it open further before the
  // click.
  s.level.frames(6);
  s.shot("split_0_note.png");
  s.level.frames(10);
  s.level.click("Memory_NoteCanvas/PaperImage");  // closes it
  s.level.frames(12);
  // The hint typed by the rig where the avatar stands, and the level end's own label.
  s.place(tv::Vec3(0.5f, 0.3f, 5.5f));
  s.level.frames(40);
  s.shot("split_0_hint.png");
  s.place(tv::Vec3(1.5f, 0.3f, -2.5f));
  s.level.frames(40);
  s.shot("split_0_level_end.png");
}
