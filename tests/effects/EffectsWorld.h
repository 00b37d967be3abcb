#pragma once
// A small headless world for the procedural-geometry tests: one engine on the game's assets, one
// scene, objects made in code, frames on the fixed clock.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TubeRenderer.h"
#include "engine/scene/SceneManager.h"

namespace fxtest {

struct World {
  std::unique_ptr<tv::Engine> engine;
  tv::Scene* scene = nullptr;

  explicit World(uint64_t seed = 7) {
    tv::EngineOptions o;
    o.seed = seed;
    engine = std::make_unique<tv::Engine>(o);
    scene = engine->scenes().createScene("fx");
  }
  tv::Engine& e() { return *engine; }
  tv::GameObject* make(const std::string& name, tv::Transform* parent = nullptr, tv::Vec3 pos = tv::Vec3(0)) {
    tv::GameObject* go = parent ? engine->createObject(name, parent) : engine->createObject(name, scene);
    go->transform().setLocalPosition(pos);
    return go;
  }
  void frames(int n, float dt = 1.0f / 60.0f) {
    for (int i = 0; i < n; ++i) engine->frame(dt);
  }
  // Frames until the condition holds (at most `limit`); the number run.
  template <class F>
  int until(F done, int limit = 20000) {
    int n = 0;
    while (!done() && n < limit) {
      frames(1);
      ++n;
    }
    return n;
  }
};

// A component added by its registered name, as a scene adds it (so copies of the object carry it).
template <class T>
T* add(tv::GameObject* go, const char* typeName) {
  return dynamic_cast<T*>(go->addComponent(typeName));
}

// A mesh object: filter with its own mesh and a renderer.
inline tv::MeshFilter* addMesh(tv::GameObject* go, std::vector<tv::Vec3> verts, std::vector<uint32_t> tris = {}) {
  auto mesh = std::make_shared<tv::Mesh>();
  mesh->setVertices(std::move(verts));
  mesh->setTriangles(std::move(tris));
  mesh->recalculateNormals();
  auto* mf = go->addComponent<tv::MeshFilter>();
  mf->setMesh(mesh);
  go->addComponent<tv::MeshRenderer>();
  return mf;
}

inline bool finite(const tv::Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

inline bool noNaN(const std::vector<tv::TubeVertex>& list) {
  for (auto& v : list)
    if (!finite(v.point) || !std::isfinite(v.radius)) return false;
  return true;
}

}  // namespace fxtest
