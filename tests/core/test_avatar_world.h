#pragma once
// A small level built in code: the camera rig with the input hub, the avatar, and whatever a
// test adds. Frames run on the fixed 1/60 s clock.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/CameraControl.h"
#include "core/CubeMover.h"
#include "core/Input_script.h"
#include "core/PlayerSkills.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/platform/Preferences.h"
#include "engine/scene/SceneManager.h"

namespace playtest {

constexpr float kDt = 1.0f / 60.0f;

struct World {
  std::unique_ptr<tv::Engine> engine;
  tv::Input* input = nullptr;
  tv::GameObject* cam = nullptr;
  tv::GameObject* player = nullptr;
  Input_script* hub = nullptr;
  CameraControl* rig = nullptr;
  CubeMover* avatar = nullptr;

  explicit World(const std::string& sceneName = "CombineTest") {
    tv::EngineOptions o;
    engine = std::make_unique<tv::Engine>(o);
    input = tv::Input::install(*engine);
    engine->scenes().createScene(sceneName);
  }
  tv::Engine& e() { return *engine; }

  // Objects made before build() wake with the level; build() adds the rig and the avatar.
  tv::GameObject* make(const std::string& name, const std::string& tag = "Untagged", tv::Vec3 pos = tv::Vec3(0)) {
    tv::GameObject* go = engine->createObject(name);
    go->tag = tag;
    go->transform().setPosition(pos);
    return go;
  }

  void build(tv::Vec3 playerPos = tv::Vec3(0), const std::string& camName = "Main Camera") {
    engine->beginAwakeBatch();
    player = make("Player", "Player", playerPos);
    player->layer = 11;
    player->addComponent<PlayerSkills>();
    avatar = player->addComponent<CubeMover>();
    cam = make(camName, "MainCamera", tv::Vec3(-13.5f, 15, -13.5f));
    hub = cam->addComponent<Input_script>();
    rig = cam->addComponent<CameraControl>();
    engine->endAwakeBatch();
  }

  void frames(int n, float dt = kDt) {
    for (int i = 0; i < n; ++i) engine->frame(dt);
  }
  // Runs frames until one physics step has run (one frame at 1/60 s and time scale 1).
  void step() { frames(1); }
};

}  // namespace playtest
