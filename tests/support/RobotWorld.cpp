/*
 * Builds a small level in code for robot tests. The constructor makes the floor and the enemy
 * group, robot() and wall() add to them, and build() adds the player and the camera. The awake
 * batch opened in the constructor stays open until build() ends, so what a test places in between
 * belongs to the same batch; build() is therefore called once, last.
 */
#include "support/RobotWorld.h"

#include <gtest/gtest.h>

#include "engine/app/Launcher.h"

namespace tv::test {

static RobotWorldOptions sized(float floorSize, uint64_t seed) {
  RobotWorldOptions o;
  o.floorSize = floorSize;
  o.seed = seed;
  return o;
}

RobotWorld::RobotWorld(float floorSize, uint64_t seed) : RobotWorld(sized(floorSize, seed)) {}

RobotWorld::RobotWorld(const RobotWorldOptions& options) {
  tv::EngineOptions o;
  o.seed = options.seed;
  engine = std::make_unique<tv::Engine>(o);
  // The services go in before any object is made; the short set is input and navigation only.
  if (options.allServices) {
    tv::app::LaunchOptions lo;
    lo.headless = true;
    tv::app::installServices(*engine, lo);
  } else {
    tv::Input::install(*engine);
    tv::NavMesh::install(*engine);
  }
  engine->scenes().createScene("CombineTest");
  engine->beginAwakeBatch();
  // The box is 0.2 thick and centred at y = -0.1, so its top face lies at y = 0.
  tv::GameObject* f = make("Floor", "Plane", tv::Vec3(0, -0.1f, 0));
  f->layer = 8;
  f->addComponent<tv::BoxCollider>()->setSize(tv::Vec3(options.floorSize, 0.2f, options.floorSize));
  // With a section name the enemy group hangs under an object of that name, otherwise at the
  // scene's root.
  tv::GameObject* section = options.section.empty() ? nullptr : make(options.section);
  group = make("Enemies", "Untagged", tv::Vec3(0), section);
}

tv::GameObject* RobotWorld::make(const std::string& name, const std::string& tag, tv::Vec3 pos,
                                 tv::GameObject* parent) {
  tv::GameObject* go = parent ? engine->createObject(name, &parent->transform()) : engine->createObject(name);
  go->tag = tag;
  go->transform().setPosition(pos);
  return go;
}

tv::GameObject* RobotWorld::wall(tv::Vec3 centre, tv::Vec3 size, int layer) {
  tv::GameObject* w = make("Wall", "Wall", centre);
  w->layer = layer;
  w->addComponent<tv::BoxCollider>()->setSize(size);
  return w;
}

Bot RobotWorld::robot(tv::Vec3 at, tv::Vec3 spawnB, const std::string& name, tv::GameObject* groupObj) {
  Bot b;
  // The holder ties one robot to its two spawn points and stays at the origin; SpawnA takes the
  // robot's own starting position.
  b.holder = make(name, "Untagged", tv::Vec3(0), groupObj ? groupObj : group);
  tv::GameObject* r = engine->instantiate("securityRobot", &b.holder->transform());
  EXPECT_TRUE(r) << "the robot template";
  r->transform().setPosition(at);
  make("SpawnA", "EnemyTarget", at, b.holder);
  make("SpawnB", "EnemyTarget", spawnB, b.holder);
  b.robot = r->getComponent<enemySc>();
  return b;
}

void RobotWorld::build(tv::Vec3 playerPos) {
  RobotLevelOptions o;
  o.playerPos = playerPos;
  build(o);
}

void RobotWorld::build(const RobotLevelOptions& options) {
  // Robot timings are checked on game time at full speed: no slow motion on a sighting.
  PrefKeys::slowmo.set(engine->prefs(), 1);
  player = make("Player", "Player", options.playerPos);
  player->layer = 11;
  player->addComponent<PlayerSkills>();
  auto* capsule = player->addComponent<tv::CapsuleCollider>();
  // Height 1 centred at 0.5 puts the capsule's foot at the object's origin, so a playerPos with y
  // = 0 stands on the floor.
  capsule->setCenter(tv::Vec3(0, 0.5f, 0));
  capsule->setRadius(0.3f);
  capsule->setHeight(1);
  // Moved by the tests, not by physics.
  auto* body = player->addComponent<tv::RigidBody>();
  body->isKinematic = true;
  body->useGravity = false;
  avatar = player->addComponent<CubeMover>();
  cam = make("Main Camera", "MainCamera", tv::Vec3(-13.5f, 15, -13.5f));
  cam->addComponent<tv::Camera>()->orthographic = true;
  hub = cam->addComponent<Input_script>();
  if (options.cameraRig) cam->addComponent<CameraControl>();
  if (options.hackButton) {
    tv::GameObject* hb = make("HackButton", "hackButton");
    button = hb->addComponent<hackButton>();
  }
  // Closed only now, when the player, camera and hub exist beside the robots placed earlier.
  engine->endAwakeBatch();
}

}  // namespace tv::test
