/*
 * Gives engine tests something to observe: a behaviour that logs its hooks, and one whose fields a
 * scene or template can fill. Tests run frames, then compare the log's order or count its entries.
 * The log is shared by every engine in the process, so a test has to clear it before relying on
 * its contents.
 */
#pragma once
// A small world for engine-core tests: a behaviour that records its hooks into a shared journal.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/scene/Registry.h"
#include "engine/scene/SceneManager.h"

namespace coretest {

inline std::vector<std::string>& journal() {
  static std::vector<std::string> j;
  return j;
}

class Recorder : public tv::Behaviour {
 public:
  // On an active object awake and onEnable run inside addComponent, so they are logged as r even
  // if a test renames the recorder afterwards.
  std::string id = "r";
  int order = 0;
  int executionOrder() const override { return order; }
  void awake() override { journal().push_back(id + ".awake"); }
  void onEnable() override { journal().push_back(id + ".onEnable"); }
  void start() override { journal().push_back(id + ".start"); }
  void fixedUpdate() override { journal().push_back(id + ".fixedUpdate"); }
  void update() override { journal().push_back(id + ".update"); }
  void lateUpdate() override { journal().push_back(id + ".lateUpdate"); }
  void onDisable() override { journal().push_back(id + ".onDisable"); }
  void onDestroy() override { journal().push_back(id + ".onDestroy"); }
};

// Scene-settable fields of every kind the loader binds.
class Probe : public tv::Behaviour {
 public:
  float speed = 1;
  int count = 0;
  bool flag = false;
  std::string label;
  tv::Vec3 offset{0};
  tv::Color tint;
  tv::Ref<tv::GameObject> other;
  std::vector<tv::Ref<tv::GameObject>> others;
  std::string setInCode;  // copied, never read from a description
  bool awakeSawOther = false;
  // Shows whether the reference was already bound when awake ran.
  void awake() override { awakeSawOther = static_cast<bool>(other); }
};

inline tv::EngineOptions fixtureOptions() {
  tv::EngineOptions o;
  o.assetDir = TOVIKA_FIXTURE_DIR "/core";
  return o;
}

inline void frames(tv::Engine& e, int n, float dt = 1.0f / 60.0f) {
  for (int i = 0; i < n; ++i) e.frame(dt);
}

inline int countOf(const std::string& entry) {
  int n = 0;
  for (auto& s : journal())
    if (s == entry) ++n;
  return n;
}

}  // namespace coretest
