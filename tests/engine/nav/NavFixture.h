#pragma once
#include "engine/nav/NavMesh.h"
#include "engine/physics/PhysicsFixture.h"
#include "engine/scene/SceneManager.h"

namespace navtest {

inline tv::EngineOptions roomOptions() {
  tv::EngineOptions o;
  o.assetDir = TOVIKA_FIXTURE_DIR "/nav";
  return o;
}

// The room of the fixture scene, built in code: a 20 by 20 floor and a wall across it from
// x = -10 to 6 at z = 0, leaving a gap on the +x side.
inline void buildRoom(tv::Engine& e) {
  phystest::box(e, "Floor", {0, -0.5f, 0}, {20, 1, 20}, 8)->tag = "Plane";
  phystest::box(e, "Wall", {-2, 1, 0}, {16, 2, 1}, 13)->tag = "Wall";
}

inline tv::NavMeshAgent* agentAt(tv::Engine& e, const std::string& name, const tv::Vec3& pos) {
  tv::GameObject* go = e.createObject(name);
  go->transform().setPosition(pos);
  return go->addComponent<tv::NavMeshAgent>();
}

inline float pathLength(const std::vector<tv::Vec3>& c) {
  float l = 0;
  for (size_t i = 1; i < c.size(); ++i) l += glm::distance(c[i - 1], c[i]);
  return l;
}

// True when no leg of the path passes through a collider on the given layers.
inline bool legsClear(tv::Physics& physics, const std::vector<tv::Vec3>& c, uint32_t mask) {
  for (size_t i = 1; i < c.size(); ++i) {
    tv::Vec3 a = c[i - 1] + tv::Vec3(0, 0.5f, 0), b = c[i] + tv::Vec3(0, 0.5f, 0);
    float d = glm::distance(a, b);
    if (d > 1e-4f && physics.raycast(a, b - a, d, mask)) return false;
  }
  return true;
}

}  // namespace navtest
