// What the decorations cost a frame, as shares of the 16.7 ms a 60 Hz display allows:
//   - the frames that build the glass pillar field (a thousand copies each, camera at x = 0);
//   - a drawn frame (offscreen GL) of 4000 glass pillars and 1000 stars: the level's opaque
//     glass, and the clear glass with the pillars marked static (drawn together) and, for
//     comparison, not marked; then the stars alone, and the frame with nothing in it (the
//     clear and the cheap quality's upscale of the picture, which every frame pays);
//   - a frame of thirty shimmering line letters.
// A replaced operator new counts the allocations made inside the measured frames.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "bench/CpuTime.h"
#include "bench/FrameTiming.h"
#include "effects/GlassCube_parent.h"
#include "effects/Letter_Line_Parent.h"
#include "effects/Letters_LineScript.h"
#include "effects/StarField.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderService.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "support/Offscreen.h"

namespace {

using bench_alloc::kDt;
using Timing = bench_alloc::FrameTiming;

using bench_alloc::add;

tv::GameObject* meshObject(tv::Engine& e, const char* name, std::shared_ptr<tv::Material> m,
                           tv::Transform* parent = nullptr) {
  tv::GameObject* go = parent ? e.createObject(name, parent) : e.createObject(name);
  auto* mf = add<tv::MeshFilter>(go, "MeshFilter");
  mf->setMesh(tv::Mesh::createPrimitive(tv::PrimitiveType::Cube));
  add<tv::MeshRenderer>(go, "MeshRenderer")->setSharedMaterial(std::move(m));
  return go;
}

struct Field {
  std::unique_ptr<tv::Engine> engine;
  tv::RenderService* render = nullptr;
  GlassCube_parent* glass = nullptr;

  // `glassMaterial`: the level's opaque glass, or the clear one whose static pillars batch; null:
  // no pillars.
  Field(bool gl, bool markStatic, const char* glassMaterial = "materials/fx_glass", bool withStars = true) {
    tv::EngineOptions o;
    o.headless = !gl;
    o.seed = 5;
    engine = std::make_unique<tv::Engine>(o);
    tv::Engine& e = *engine;
    if (gl) render = tv::test::addRenderService(e, 960, 540, true);
    e.scenes().createScene("bench");
    e.beginAwakeBatch();
    tv::GameObject* cam = e.createObject("Main Camera");
    cam->tag = "MainCamera";
    cam->transform().setPosition({0, 7.5f, -10.5f});
    cam->transform().setEulerAngles({27, 0, 0});
    auto* c = add<tv::Camera>(cam, "Camera");
    c->farClip = 900;
    c->clearFlags = tv::CameraClearFlags::SolidColor;
    if (glassMaterial) {
      tv::GameObject* group = e.createObject("GlassGroup");
      group->tag = "GlassGroup";
      tv::GameObject* pillar =
          meshObject(e, "Pillar", tv::Material::load(e.resources(), glassMaterial), &group->transform());
      pillar->setActive(false);
      glass = add<GlassCube_parent>(group, "GlassCube_parent");
      glass->orig_cube = pillar;
      glass->floaty_glass_mat = tv::Material::load(e.resources(), glassMaterial);
    }
    if (withStars) {
      tv::GameObject* stars = e.createObject("Stars");
      tv::GameObject* star =
          meshObject(e, "Star", tv::Material::load(e.resources(), "materials/fx_star"), &stars->transform());
      star->transform().setLocalScale(tv::Vec3(0.12f));
      star->setActive(false);
      auto* sf = add<StarField>(stars, "StarField");
      sf->star = star;
    }
    e.endAwakeBatch();
    if (!markStatic && glass) {
      for (int i = 0; i < 8; ++i) e.frame(kDt);
      for (auto& p : glass->cubes_array) p->isStatic = false;
    }
  }
};

// The frames that build the field: one pillar, then four of up to a thousand.
void BM_PillarBatchFrames(benchmark::State& state) {
  Timing t;
  for (auto _ : state) {
    state.PauseTiming();
    Field f(false, true);
    f.engine->frame(kDt);  // the first frame end: one pillar
    state.ResumeTiming();
    for (int i = 0; i < 4; ++i) t.measure([&] { f.engine->frame(kDt); });
    state.PauseTiming();
    if (f.glass->cubes_array.size() != 4000) state.SkipWithError("the field did not build");
    state.ResumeTiming();
  }
  t.report(state, false);
}

void drawnFrame(benchmark::State& state, bool markStatic, const char* glassMaterial, const char* shot,
                bool withStars = true) {
  Field f(true, markStatic, glassMaterial, withStars);
  if (!f.render || !f.render->drawing()) {
    state.SkipWithError("no OpenGL 3.3 context");
    return;
  }
  for (int i = 0; i < 10; ++i) f.engine->frame(kDt);  // built and uploaded
  Timing t;
  const double cpu0 = bench_cpu::processSeconds(), game0 = bench_cpu::threadSeconds();
  for (auto _ : state)
    t.measure([&] {
      f.engine->frame(kDt);
      f.render->backend()->finish();
    });
  t.report(state);
  // Every thread's work (the rasterizer's too) per frame: steadier than the wall time when the
  // machine is shared; and the game thread's alone (culling, batches, the rasterizer's vertex
  // work and triangle set-up), which no number of rasterizer threads shortens.
  if (t.frames) {
    const double frames = static_cast<double>(t.frames);
    state.counters["cpu_ms_per_frame"] = (bench_cpu::processSeconds() - cpu0) * 1000 / frames;
    state.counters["main_cpu_ms_per_frame"] = (bench_cpu::threadSeconds() - game0) * 1000 / frames;
  }
  state.counters["drawCalls"] = f.render->stats().drawCalls;
  state.counters["instances"] = f.render->stats().instances;
  state.counters["triangles"] = f.render->stats().triangles;
  state.counters["hidden"] = f.render->stats().hidden;
  // TOVIKA_BENCH_SHOT=<folder>: a picture of the measured frame, to look at what it drew.
  if (const char* dir = std::getenv("TOVIKA_BENCH_SHOT"))
    f.render->saveScreenshot(std::string(dir) + "/" + shot + ".png");
}
void BM_DrawPillarsAndStars(benchmark::State& state) { drawnFrame(state, true, "materials/fx_glass", "decor_pillars"); }
void BM_DrawClearPillarsAndStars(benchmark::State& state) {
  drawnFrame(state, true, "materials/fx_glass_clear", "decor_clear_pillars");
}
void BM_DrawClearPillarsAndStarsUnbatched(benchmark::State& state) {
  drawnFrame(state, false, "materials/fx_glass_clear", "decor_clear_unbatched");
}
// The same frame without the pillars, and without anything.
void BM_DrawStarsOnly(benchmark::State& state) { drawnFrame(state, true, nullptr, "decor_stars"); }
void BM_DrawEmptyFrame(benchmark::State& state) { drawnFrame(state, true, nullptr, "decor_empty", false); }

// Thirty letters of five nodes, each redrawing every 1 to 10 frames.
void BM_ShimmeringLetters(benchmark::State& state) {
  tv::EngineOptions o;
  o.seed = 9;
  tv::Engine e(o);
  e.scenes().createScene("bench");
  for (int l = 0; l < 30; ++l) {
    tv::GameObject* letter = e.createObject("Letter");
    letter->transform().setPosition(tv::Vec3(static_cast<float>(l) * 1.5f, 0, 0));
    add<Letter_Line_Parent>(letter, "Letter_Line_Parent");
    e.createObject("Anchor", &letter->transform());
    for (int k = 0; k < 5; ++k) {
      tv::GameObject* n = e.createObject(k == 0 ? "start" : (k == 4 ? "end" : "node"), &letter->transform());
      n->transform().setLocalPosition(tv::Vec3(static_cast<float>(k % 2), static_cast<float>(k) * 0.3f, 0));
      add<tv::LineRenderer>(n, "LineRenderer");
      add<Letters_LineScript>(n, "Letters_LineScript");
    }
  }
  for (int i = 0; i < 30; ++i) e.frame(kDt);
  Timing t;
  for (auto _ : state) t.measure([&] { e.frame(kDt); });
  t.report(state);
}

BENCHMARK(BM_PillarBatchFrames)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_DrawPillarsAndStars)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DrawClearPillarsAndStars)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DrawClearPillarsAndStarsUnbatched)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DrawStarsOnly)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DrawEmptyFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ShimmeringLetters)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
