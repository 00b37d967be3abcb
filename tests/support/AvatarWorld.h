#pragma once
// A small level built in code: the camera rig with the input hub, the avatar, and whatever a
// test adds. Frames run on the fixed 1/60 s clock.
#include <cstdint>
#include <memory>
#include <string>

#include "core/CameraControl.h"
#include "core/CubeMover.h"
#include "core/Input_script.h"
#include "core/PlayerSkills.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/platform/Preferences.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiService.h"
#include "opposition/Enemy_lines_parent.h"
#include "opposition/enemySc.h"
#include "support/Clock.h"

namespace tv::test {

// A robot's sight that holds whatever the test says it sees (the real one casts its rays).
class HeldSight : public Enemy_lines_parent {
 public:
  void awake() override {}
  void start() override {}
  void fixedUpdate() override {}
};

// A robot that only stands and watches: its sight decides what the avatar sees.
class StillRobot : public enemySc {
 public:
  void awake() override {}
  void start() override {}
  void update() override {}
  void fixedUpdate() override {}
  void lateUpdate() override {}
};

struct AvatarWorld {
  std::unique_ptr<tv::Engine> engine;
  tv::Input* input = nullptr;
  tv::GameObject* cam = nullptr;
  tv::GameObject* player = nullptr;
  Input_script* hub = nullptr;
  CameraControl* rig = nullptr;
  CubeMover* avatar = nullptr;

  explicit AvatarWorld(const std::string& sceneName = "CombineTest");
  tv::Engine& e() { return *engine; }

  // Objects made before build() wake with the level; build() adds the rig and the avatar.
  tv::GameObject* make(const std::string& name, const std::string& tag = "Untagged", tv::Vec3 pos = tv::Vec3(0));

  void build(tv::Vec3 playerPos = tv::Vec3(0), const std::string& camName = "Main Camera");

  // A floor tile (layer 8, tag "Plane") of the given size, its top at y = 0.
  tv::GameObject* floor(tv::Vec3 centre, float size, const std::string& tag = "Plane");
  // A walkable floor with a navigation mesh on it.
  tv::GameObject* walkableFloor(tv::Vec3 centre, float size);
  // A screen-space HUD tagged "UI" at 1:1 pixels.
  tv::GameObject* hud();
  // A HUD element anchored at the bottom-right corner.
  tv::GameObject* hudButton(tv::GameObject* canvas, const std::string& name, tv::Vec2 pos, tv::Vec2 size);
  uint64_t nextFrame() const { return engine->time().frameCount() + 1; }

  void frames(int n, float dt = kDt) {
    for (int i = 0; i < n; ++i) engine->frame(dt);
  }
  // Runs frames until one physics step has run (one frame at 1/60 s and time scale 1).
  void step() { frames(1); }
};

}  // namespace tv::test
