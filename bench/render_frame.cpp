// Frames per second of a busy level at 1280x720 offscreen: 2,000 meshes, 200 lines and five
// particle systems under a shadowing sun, and the draw calls each frame takes.
#include <benchmark/benchmark.h>

#include "engine/anim/AnimationService.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageEffects.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderService.h"
#include "engine/scene/Resources.h"
#include "support/Offscreen.h"

namespace {

// Owns a built scene. The engine sits on the heap, so returning a Level by value moves the
// pointer, not the engine, and render stays valid for as long as engine does.
struct Level {
  std::unique_ptr<tv::Engine> engine;
  tv::RenderService* render = nullptr;
};

// ownMaterials: every mesh gets its own copy of its material (nothing can be batched).
Level build(bool ownMaterials, bool effects, bool shadows) {
  Level L;
  tv::EngineOptions o;
  o.headless = false;
  L.engine = std::make_unique<tv::Engine>(o);
  tv::Engine& e = *L.engine;
  e.addService(std::make_unique<tv::AnimationService>());
  L.render = tv::test::addRenderService(e, 1280, 720, true);

  tv::GameObject* cam = e.createObject("Main Camera");
  cam->tag = "MainCamera";
  cam->transform().setPosition({-30, 40, -30});
  cam->transform().setEulerAngles({40, 45, 0});
  auto* c = cam->addComponent<tv::Camera>();
  c->orthographic = true;
  c->orthographicSize = 26;
  c->farClip = 300;
  c->clearFlags = tv::CameraClearFlags::SolidColor;
  c->backgroundColor = tv::Color(0.06f, 0.065f, 0.08f, 1);
  if (effects) {
    cam->addComponent<tv::BloomEffect>();
    cam->addComponent<tv::VignetteEffect>();
  }
  tv::GameObject* sun = e.createObject("Sun");
  sun->transform().setEulerAngles({50, -40, 0});
  auto* l = sun->addComponent<tv::Light>();
  l->shadows = shadows ? tv::LightShadows::Hard : tv::LightShadows::None;
  l->shadowResolution = tv::ShadowResolution::Medium;

  tv::Resources& res = e.resources();
  std::shared_ptr<tv::Material> mats[4];
  const tv::Color tints[4] = {
      {0.62f, 0.64f, 0.68f, 1}, {0.22f, 0.23f, 0.27f, 1}, {0.95f, 0.62f, 0.18f, 1}, {0.8f, 0.82f, 0.86f, 1}};
  for (int i = 0; i < 4; ++i) {
    mats[i] = std::make_shared<tv::Material>("Standard");
    mats[i]->color = tints[i];
  }
  const tv::PrimitiveType shapes[4] = {tv::PrimitiveType::Cube, tv::PrimitiveType::Cube, tv::PrimitiveType::Sphere,
                                       tv::PrimitiveType::Cylinder};
  tv::Random& rnd = e.random();
  for (int i = 0; i < 2000; ++i) {
    tv::GameObject* go = e.createObject("mesh");
    // One index picks both shape and material, so meshes come in a cycle of four: two cubes of
    // different tints, a sphere and a cylinder. Of the 2,000 meshes 1,000 are cubes, and each
    // shared material serves 500.
    int k = i % 4;
    // Lays out 50 columns by 40 rows, one unit apart; the integer division gives the row. Mesh
    // 1999 is column 49, row 39, and lands at x 24, z 19.
    go->transform().setPosition({static_cast<float>(i % 50) - 25, 0.5f, static_cast<float>(i / 50) - 20});
    go->transform().setEulerAngles({0, rnd.range(0.0f, 90.0f), 0});
    go->transform().setLocalScale(tv::Vec3(0.7f, rnd.range(0.4f, 1.6f), 0.7f));
    go->addComponent<tv::MeshFilter>()->setMesh(tv::Mesh::primitive(res, shapes[k]));
    auto* mr = go->addComponent<tv::MeshRenderer>();
    mr->setSharedMaterial(mats[k]);
    // This must follow setSharedMaterial, since the copy is taken from the material set there. The
    // tint starts from the table, so the three other runs' shared colours play no part.
    if (ownMaterials) mr->material()->color = tints[k] * rnd.range(0.8f, 1.0f);
  }
  for (int i = 0; i < 200; ++i) {
    auto* lr = e.createObject("line")->addComponent<tv::LineRenderer>();
    float z = static_cast<float>(i % 40) - 20, x0 = static_cast<float>(i / 40) * 10 - 25;
    for (int p = 0; p < 8; ++p)
      lr->positions.push_back({x0 + static_cast<float>(p), 1.2f, z + 0.5f + 0.3f * std::sin(static_cast<float>(p))});
    lr->startWidth = lr->endWidth = 0.08f;
    lr->startColor = lr->endColor = tv::Color(1, 1, 1, 0.6f);
  }
  for (int i = 0; i < 5; ++i) {
    tv::GameObject* go = e.createObject("sparks");
    go->transform().setPosition({static_cast<float>(i) * 10 - 20, 1, 0});
    go->transform().setEulerAngles({-90, 0, 0});
    auto* ps = go->addComponent<tv::ParticleSystem>();
    // At 200 a second and at most 2 s of life, about 400 particles can be alive, which the cap
    // just admits. The 120 warm-up frames last those same 2 s, so births and deaths have evened
    // out before timing.
    ps->emissionRate = 200;
    ps->startLifetime = {1, 2};
    ps->startSpeed = {1, 3};
    ps->startSize = {0.1f, 0.3f};
    ps->maxParticles = 400;
  }
  // Fill the particle systems before timing.
  for (int i = 0; i < 120; ++i) e.frame(1.0f / 60.0f);
  return L;
}

// Building and warming up happen before the loop, so only the frames inside it are timed.
void frame(benchmark::State& state, bool ownMaterials, bool effects, bool shadows = true) {
  Level L = build(ownMaterials, effects, shadows);
  // SkipWithError does not leave the function, hence the return.
  if (!L.render->drawing()) {
    state.SkipWithError("no OpenGL 3.3 context");
    return;
  }
  for (auto _ : state) {
    L.engine->frame(1.0f / 60.0f);
    // OpenGL may queue commands and return early; waiting here charges each frame's drawing to its
    // own iteration.
    L.render->backend()->finish();
  }
  tv::RenderStats s = L.render->stats();
  // A rate counter is divided by the elapsed time: 300 iterations in 2 s report 150. The two
  // counters below are reported as they stand.
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["drawCalls"] = s.drawCalls;
  state.counters["triangles"] = s.triangles;
}

// Each variant changes one flag from this baseline of shared materials, no effects and shadows on.
void BM_RenderLevel(benchmark::State& state) { frame(state, false, false); }
void BM_RenderLevelWithEffects(benchmark::State& state) { frame(state, false, true); }
void BM_RenderLevelOwnMaterials(benchmark::State& state) { frame(state, true, false); }
void BM_RenderLevelNoShadows(benchmark::State& state) { frame(state, false, false, false); }

// Wall time is used because time spent waiting for the GPU need not show up as CPU time.
BENCHMARK(BM_RenderLevel)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RenderLevelWithEffects)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RenderLevelOwnMaterials)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RenderLevelNoShadows)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
