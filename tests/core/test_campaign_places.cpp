// Where the campaign's content stands, as a player meets it from the default camera (1280 x 720):
// a zone's typed result seen by a player who has just left through the exit door, the info
// stations entered by a walk from their checkpoint (the overlay, or station 5's dream), and the
// pick-ups' captions clear of each other and of the walls. Frames of a few go to the tests' output
// folder when a drawing context opens.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/PrefKeys.h"
#include "core/doorScript.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderService.h"
#include "engine/render/Texture.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "opposition/Enemy_Collider.h"
#include "opposition/drone_enemy.h"
#include "opposition/enemySc.h"
#include "opposition/turret_collision.h"
#include "support/LevelWorld.h"
#include "support/Paths.h"

namespace {

// The campaign opened at a checkpoint with nothing hostile moving, drawn when `drawn` and a GL
// context opens (the checks run either way).
struct Campaign {
  tv::test::LevelWorld level;
  tv::Engine& e = level.engine;
  tv::RenderService* render = nullptr;

  Campaign(int checkpoint, bool drawn) : level(drawn ? tv::test::LevelWorld::drawnOptions(7) : tv::EngineOptions{}) {
    if (drawn) render = level.drawing(1280, 720);
    PrefKeys::language.set(e.prefs(), "EN");
    PrefKeys::combinedLoadPoint.set(e.prefs(), checkpoint);
    EXPECT_TRUE(level.open("CombineTest"));
    frames(20);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      for (enemySc* r : e.findObjectsOfType<enemySc>()) r->setEnabled(false);
      for (drone_enemy* d : e.findObjectsOfType<drone_enemy>()) d->setEnabled(false);
      for (turret_collision* t : e.findObjectsOfType<turret_collision>()) t->setEnabled(false);
      level.frames(1);
    }
  }
  void place(tv::Vec3 p) {
    level.findPlayer()->transform().setPosition(p);
    level.findHub()->raycastPoint = p;
  }
  void shot(const std::string& name) {
    if (!render) return;
    level.frames(1);
    tv::Texture t;
    ASSERT_TRUE(render->readPixels(t));
    EXPECT_TRUE(t.savePng(tv::test::outPath(name)));
  }
};

// The corners of the box a text's glyphs fill in its rectangle, in world space.
std::vector<tv::Vec3> glyphCorners(tv::Text& text) {
  auto* rt = text.getComponent<tv::RectTransform>();
  if (!rt) return {};
  tv::Vec3 c[4];  // bottom-left, top-left, top-right, bottom-right
  rt->getWorldCorners(c);
  const tv::Vec2 size = rt->size();
  if (size.x <= 0 || size.y <= 0) return {};
  const float w = std::min(text.preferredWidth() / size.x, 1.0f), h = std::min(text.preferredHeight() / size.y, 1.0f);
  const int column = static_cast<int>(text.alignment) % 3, row = static_cast<int>(text.alignment) / 3;
  const float u0 = column == 0 ? 0 : column == 1 ? 0.5f - w / 2 : 1 - w;
  const float v0 = row == 2 ? 0 : row == 1 ? 0.5f - h / 2 : 1 - h;
  std::vector<tv::Vec3> out;
  for (float u : {u0, u0 + w})
    for (float v : {v0, v0 + h}) out.push_back(c[0] + (c[3] - c[0]) * u + (c[1] - c[0]) * v);
  return out;
}

bool inView(const tv::Camera& cam, tv::Vec3 p) {
  const tv::Vec3 v = cam.worldToViewportPoint(p);
  return v.x >= 0 && v.x <= 1 && v.y >= 0 && v.y <= 1 && v.z > 0;
}

}  // namespace

// Standing 2 units past a zone's exit door, the player sees the whole typed result (time and
// rank, the three achievement lines) on the floor ahead, reading the right way up.
class ZoneResultView : public ::testing::TestWithParam<int> {};

TEST_P(ZoneResultView, TheTypedResultLiesInTheViewOfAPlayerWhoHasJustLeft) {
  const int n = GetParam();
  const bool drawn = n == 1 || n == 9 || n == 27;
  Campaign c(n, drawn);
  const std::string zone = "Scene_" + std::to_string(n) + "/Zone_" + std::to_string(n);
  tv::GameObject* exitObj = c.e.find(zone + "/Exit/ExitGate/ExitDoor");
  ASSERT_TRUE(exitObj) << zone;
  doorScript* exit = exitObj->getComponent<doorScript>();
  ASSERT_TRUE(exit && exit->levelEntryDoor && exit->overviewCanvas);
  exit->levelEntryDoor->firstEntered = true;  // the zone runs
  c.frames(30);
  const tv::Vec3 door = exit->transform()->position();
  c.place(tv::Vec3(door.x + 2.05f, 0, door.z));
  c.frames(420);
  ASSERT_TRUE(exit->firstExited);
  tv::Camera* cam = tv::Camera::main(c.e);
  ASSERT_TRUE(cam);
  EXPECT_NEAR(cam->aspect(), 16.0f / 9, 1e-3f);
  EXPECT_FLOAT_EQ(cam->orthographicSize, 8);
  EXPECT_GT(glm::dot(cam->transform()->forward(), exit->overviewCanvas->transform().forward()), 0.5f)
      << "the panel reads from the camera's side";
  for (int child = 0; child < 4; ++child) {
    tv::Text* text = exit->overviewCanvas->transform().child(child)->gameObject()->getComponent<tv::Text>();
    ASSERT_TRUE(text);
    EXPECT_FALSE(text->text.empty()) << "line " << child << " typed";
    const std::vector<tv::Vec3> corners = glyphCorners(*text);
    ASSERT_EQ(corners.size(), 4u);
    for (const tv::Vec3& p : corners)
      EXPECT_TRUE(inView(*cam, p)) << zone << " line " << child << " \"" << text->text << "\" reaches (" << p.x << ", "
                                   << p.z << ")";
  }
  if (drawn) c.shot("zone_result_" + std::to_string(n) + ".png");
}

INSTANTIATE_TEST_SUITE_P(Campaign, ZoneResultView, ::testing::Values(1, 5, 6, 9, 17, 27));

// Walked into from its checkpoint, a station opens the terminal overlay, station 5 the trainyard
// dream; either way the station's number is written for the overlay.
class StationWalk : public ::testing::TestWithParam<int> {};

TEST_P(StationWalk, WalkedIntoFromItsCheckpointItOpensWhatItServes) {
  const int n = GetParam();
  const bool drawn = n == 1 || n == 5;
  Campaign c(n, drawn);
  const std::string scene = n == 5 ? "Dream_Trainyard" : "InfoTerminal";
  tv::GameObject* station = c.e.find("Stations/InfoTerminal (" + std::to_string(n) + ")");
  ASSERT_TRUE(station && station->activeInHierarchy());
  PrefKeys::surveyStationNum.set(c.e.prefs(), -1);
  const tv::Vec3 at = station->transform().position();
  int frames = 0;
  for (; frames < 900 && PrefKeys::surveyStationNum.get(c.e.prefs()) != n; ++frames) {
    c.level.findHub()->raycastPoint = tv::Vec3(at.x, 0, at.z);
    c.frames(1);
  }
  EXPECT_EQ(PrefKeys::surveyStationNum.get(c.e.prefs()), n)
      << "the avatar stopped at (" << c.level.findPlayer()->transform().position().x << ", "
      << c.level.findPlayer()->transform().position().z << ")";
  for (int i = 0; i < 120 && !c.e.scenes().isLoaded(scene); ++i) c.level.frames(1);
  EXPECT_TRUE(c.e.scenes().isLoaded(scene)) << scene;
  if (drawn) {
    c.level.frames(n == 5 ? 150 : 90);  // the overlay slides in; the dream's arrival glitch clears
    c.shot("station_" + std::to_string(n) + ".png");
  }
}

INSTANTIATE_TEST_SUITE_P(Campaign, StationWalk, ::testing::Values(1, 2, 3, 4, 5));

// The captions of the pick-ups of the sections loaded around a checkpoint: no two overlap on
// screen, no wall or door stands in front of one, and each is in view from its pick-up's place.
class PickupCaptions : public ::testing::TestWithParam<int> {};

TEST_P(PickupCaptions, ClearOfEachOtherAndOfTheWalls) {
  const int n = GetParam();
  Campaign c(n, false);
  tv::Camera* cam = tv::Camera::main(c.e);
  tv::Physics* physics = c.e.service<tv::Physics>();
  ASSERT_TRUE(cam && physics);
  physics->syncTransforms();
  const float x = c.e.find("CheckpointSys/Checkpoint_" + std::to_string(n))->transform().position().x;
  struct Caption {
    std::string name;
    tv::Vec3 lo, hi;  // on the floor: x and z bounds
    tv::Vec3 pickup;
  };
  std::vector<Caption> captions;
  for (const char* group : {"Pickups/DataFiles", "Pickups/PlusCoins"}) {
    tv::GameObject* g = c.e.find(group);
    ASSERT_TRUE(g);
    for (int i = 0; i + 1 < g->transform().childCount(); i += 2) {
      tv::Transform* pickup = g->transform().child(i);
      tv::Transform* caption = g->transform().child(i + 1);
      if (std::abs(pickup->position().x - x) > 45) continue;  // another section's
      auto* rt = caption->gameObject()->getComponent<tv::RectTransform>();
      ASSERT_TRUE(rt) << caption->gameObject()->name;
      tv::Vec3 k[4];
      rt->getWorldCorners(k);
      Caption cap{caption->gameObject()->name, glm::min(k[0], k[2]), glm::max(k[0], k[2]), pickup->position()};
      // Orthographic: every ray runs along the camera's forward; one that meets a wall or a door
      // leaf on its way down to a corner hides the caption there.
      const tv::Vec3 f = cam->transform()->forward();
      for (const tv::Vec3& p : {k[0], k[1], k[2], k[3], (k[0] + k[2]) * 0.5f}) {
        tv::RaycastHit hit;
        const bool hidden = physics->raycast(p - f * 40.0f, f, 39.95f, tv::Physics::kDefaultRaycastLayers, hit,
                                             tv::QueryTriggers::Ignore) &&
                            (hit.gameObject->compareTag("Wall") || hit.gameObject->name == "Panel");
        EXPECT_FALSE(hidden) << cap.name << " under " << (hit.gameObject ? hit.gameObject->name : "") << " at (" << p.x
                             << ", " << p.z << ")";
      }
      captions.push_back(cap);
    }
  }
  ASSERT_FALSE(captions.empty());
  for (size_t i = 0; i < captions.size(); ++i)
    for (size_t j = i + 1; j < captions.size(); ++j) {
      const Caption &a = captions[i], &b = captions[j];
      const bool overlap = a.lo.x < b.hi.x && b.lo.x < a.hi.x && a.lo.z < b.hi.z && b.lo.z < a.hi.z;
      EXPECT_FALSE(overlap) << a.name << " and " << b.name << " overlap";  // one floor: on screen too
    }
  for (const Caption& cap : captions) {
    c.place(tv::Vec3(cap.pickup.x, 0, cap.pickup.z));
    c.frames(120);
    for (const tv::Vec3& p :
         {cap.lo, cap.hi, tv::Vec3(cap.lo.x, cap.lo.y, cap.hi.z), tv::Vec3(cap.hi.x, cap.lo.y, cap.lo.z)})
      EXPECT_TRUE(inView(*cam, p)) << cap.name << " from its pick-up";
  }
}

INSTANTIATE_TEST_SUITE_P(Campaign, PickupCaptions, ::testing::Values(1, 10, 12, 15, 20));

// A drone of the drones' zone, patrolling, sees the avatar standing just inside the rim its cone
// draws on the floor (the rim turns with the drone: the avatar keeps to it, on the side of the rim
// that lies inside the room).
TEST(DroneSight, TheAvatarAtTheRimOfTheDrawnConeIsSeen) {
  Campaign c(5, true);
  tv::GameObject* droneObj = c.e.find("Scene_5/DroneA");
  ASSERT_TRUE(droneObj);
  drone_enemy* drone = droneObj->getComponent<drone_enemy>();
  ASSERT_TRUE(drone && drone->cone_collider);
  drone->setEnabled(true);  // the campaign held it still from its first frame
  c.level.frames(2);
  ASSERT_TRUE(drone->enemy_col);
  bool seen = false;
  tv::Vec3 rim(0);
  for (int i = 0; i < 60 && !seen; ++i) {
    drone->setEnabled(true);
    // Across the tilt (the cone's local x is level in the world), the northern of the two ends.
    const tv::Transform& cone = drone->cone_collider->transform();
    const tv::Vec3 a = cone.transformPoint(tv::Vec3(3.95f * 0.95f, -8, 0));
    const tv::Vec3 b = cone.transformPoint(tv::Vec3(-3.95f * 0.95f, -8, 0));
    rim = a.z > b.z ? a : b;
    c.place(tv::Vec3(rim.x, 0, rim.z));
    c.level.frames(1);
    seen = drone->enemy_col->playerCollide;
  }
  EXPECT_TRUE(seen) << "at (" << rim.x << ", " << rim.z << ")";
  // Held there, the drone still, until the camera has come round to the avatar: still seen.
  c.frames(90);
  EXPECT_TRUE(drone->enemy_col->playerCollide) << "at (" << rim.x << ", " << rim.z << ")";
  c.shot("drone_rim.png");
}
