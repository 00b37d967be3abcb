#pragma once
// A small level for the robots, built in code: a walkable floor with its navigation mesh, the
// camera with the input hub, the avatar (a capsule on the avatar's layer that tests move by
// hand), the hack button, and robots made from the level's robot template, each in a holder with
// its two spawn points under one group. Frames run on the fixed 1/60 s clock.
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/CameraControl.h"
#include "core/CubeMover.h"
#include "core/Input_script.h"
#include "core/PlayerSkills.h"
#include "core/PrefKeys.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneManager.h"
#include "hacking/hackButton.h"
#include "opposition/Enemy_lines_parent.h"
#include "opposition/enemySc.h"
#include "opposition/enemy_lines.h"
#include "support/Clock.h"

namespace tv::test {

struct Bot {
  enemySc* robot = nullptr;
  tv::GameObject* holder = nullptr;
  tv::GameObject* go() const { return robot->gameObject(); }
  Enemy_lines_parent* sight() const { return robot->lines_parent.get(); }
  enemy_lines* ray() const {
    auto* s = sight();
    return s && !s->enemy_lines_children.empty() ? s->enemy_lines_children[0].get() : nullptr;
  }
  tv::Vec3 pos() const { return robot->transform()->position(); }
  float yaw() const { return robot->robotBody->transform().eulerAngles().y; }
};

struct RobotWorldOptions {
  float floorSize = 60;
  uint64_t seed = 7;
  // Every server the game installs (headless), not only input and navigation.
  bool allServices = false;
  // The robots' group under a section object of this name; empty: at the top.
  std::string section;
};

struct RobotLevelOptions {
  tv::Vec3 playerPos = tv::Vec3(0, 0, -20);
  bool cameraRig = true;
  bool hackButton = true;
};

struct RobotWorld {
  std::unique_ptr<tv::Engine> engine;
  tv::GameObject* player = nullptr;
  tv::GameObject* cam = nullptr;
  Input_script* hub = nullptr;
  CubeMover* avatar = nullptr;
  hackButton* button = nullptr;
  tv::GameObject* group = nullptr;

  explicit RobotWorld(float floorSize = 60, uint64_t seed = 7);
  explicit RobotWorld(const RobotWorldOptions& options);
  tv::Engine& e() { return *engine; }

  tv::GameObject* make(const std::string& name, const std::string& tag = "Untagged", tv::Vec3 pos = tv::Vec3(0),
                       tv::GameObject* parent = nullptr);

  // A wall on the walls' layer, its foot on the floor.
  tv::GameObject* wall(tv::Vec3 centre, tv::Vec3 size, int layer = 13);

  // A robot of the level's template in its holder, with spawn points at `at` and `spawnB`.
  Bot robot(tv::Vec3 at, tv::Vec3 spawnB, const std::string& name = "Robot", tv::GameObject* groupObj = nullptr);
  // A patrol point of nobody's holder.
  tv::GameObject* patrolPoint(tv::Vec3 at) { return make("Point", "EnemyTarget", at, group); }

  // Wakes what was made so far with the avatar, the camera and the hack button.
  void build(tv::Vec3 playerPos = tv::Vec3(0, 0, -20));
  void build(const RobotLevelOptions& options);

  void frames(int n, float dt = kDt) {
    for (int i = 0; i < n; ++i) engine->frame(dt);
  }
  void seconds(float s) { frames(static_cast<int>(std::lround(s * 60))); }
  void putPlayer(tv::Vec3 p) { player->transform().setPosition(p); }
  // Gives the robot its next cast on the coming physics step.
  static void castNext(Bot& b) {
    if (auto* s = b.sight()) s->lineUpdateCounter = Enemy_lines_parent::lineUpdateFrequency - 1;
  }
};

}  // namespace tv::test
