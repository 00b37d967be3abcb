// What the campaign's level flow costs a frame. The re-collection frame: a streaming run has
// settled and the hub collects the sounds, the rewind participants (refilling their histories) and
// the avatar its floors, over three sections of 30 robots each, every robot within reach. The
// activation frame: 30 level sections measure their distance to the player, half of them away and
// relocking their terminal, wire and gate. Both as shares of the 16.7 ms a 60 Hz display allows.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>

#include "core/CubeMover.h"
#include "core/Input_script.h"
#include "core/LevelEnd_continuous.h"
#include "core/Scene_activateObj.h"
#include "engine/core/Engine.h"
#include "opposition/WireScript.h"
#include "opposition/enemySc.h"
#include "support/RobotWorld.h"

namespace {

using tv::test::kDt;
constexpr double kFrameBudgetMs = 1000.0 / 60.0;

std::unique_ptr<tv::test::RobotWorld> level(float floorSize) {
  tv::test::RobotWorldOptions wo;
  wo.floorSize = floorSize;
  wo.seed = tv::EngineOptions{}.seed;
  wo.allServices = true;
  return std::make_unique<tv::test::RobotWorld>(wo);
}

// A section root with its robots, a terminal, a wire and a gate.
void section(tv::test::RobotWorld& w, int n, int robots, tv::Vec3 at) {
  tv::GameObject* root = w.make("Scene_" + std::to_string(n), "Untagged", at);
  tv::GameObject* group = w.make("Enemies", "Untagged", at, root);
  for (int i = 0; i < robots; ++i) {
    const tv::Vec3 p = at + tv::Vec3(-15.0f + 5.0f * static_cast<float>(i % 6), 0, -15.0f + 6.0f * (i / 6));
    w.robot(p, p + tv::Vec3(0, 0, 3), "Robot" + std::to_string(i), group);
  }
  if (tv::GameObject* t = w.e().instantiate("securityTerminal", &root->transform())) {
    t->name = "securityTerminal_A";
    t->transform().setPosition(at + tv::Vec3(18, 0, 18));
  }
  w.make("Wire", "Untagged", at, root)->addComponent<WireScript>();
  w.make("Gate", "Untagged", at, w.make("Exit", "Untagged", at, root))->addComponent<LevelEnd_continuous>();
  root->addComponent<Scene_activateObj>();
}

template <class F>
double timeMs(F&& f) {
  const auto t0 = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

void BM_RecollectionFrame(benchmark::State& state) {
  auto w = level(120);
  // The checkpoint's section and its two neighbours, 40 units apart.
  for (int n = 0; n < 3; ++n) section(*w, n, 30, tv::Vec3(40.0f * (n - 1), 0, 0));
  tv::test::RobotLevelOptions lo;
  lo.playerPos = tv::Vec3(0);
  w->build(lo);
  for (int i = 0; i < 120; ++i) w->e().frame(kDt);
  double ms = 0, collectMs = 0;
  int64_t frames = 0;
  for (auto _ : state) {
    collectMs += timeMs([&] {
      w->hub->SetAudioSources();
      w->hub->UpdateObjectArrays();
      w->avatar->SetFloors();
    });
    ms += timeMs([&] { w->e().frame(kDt); });
    ++frames;
  }
  const double collect = frames ? collectMs / static_cast<double>(frames) : 0;
  const double frame = frames ? ms / static_cast<double>(frames) : 0;
  state.counters["recollect_ms"] = collect;
  state.counters["recollect_share_of_60Hz_frame_pct"] = 100 * collect / kFrameBudgetMs;
  state.counters["whole_frame_share_pct"] = 100 * (collect + frame) / kFrameBudgetMs;
  int robots = 0;
  for (RewindParticipant* p : w->hub->roster.InOrder(RewindCall::WorldFrame))
    robots += dynamic_cast<enemySc*>(p) ? 1 : 0;
  state.counters["robots"] = robots;
}
BENCHMARK(BM_RecollectionFrame)->Unit(benchmark::kMillisecond);

void BM_ThirtySectionsActivation(benchmark::State& state) {
  auto w = level(40);
  // Sections 0..14 stand 20 units from the player, 15..29 a hundred: away, relocking each frame.
  for (int n = 0; n < 30; ++n) {
    const float r = n < 15 ? 20.0f : 100.0f;
    const float a = 6.2831853f * static_cast<float>(n) / 30;
    section(*w, n, 0, tv::Vec3(r * std::cos(a), 0, r * std::sin(a)));
  }
  tv::test::RobotLevelOptions lo;
  lo.playerPos = tv::Vec3(0);
  w->build(lo);
  for (int i = 0; i < 10; ++i) w->e().frame(kDt);
  auto sections = w->e().findObjectsOfType<Scene_activateObj>(true);
  double ms = 0;
  int64_t frames = 0;
  for (auto _ : state) {
    ms += timeMs([&] {
      for (Scene_activateObj* s : sections) s->update();
    });
    ++frames;
  }
  int on = 0;
  for (Scene_activateObj* s : sections) on += s->childrenActivated ? 1 : 0;
  const double frame = frames ? ms / static_cast<double>(frames) : 0;
  state.counters["sections_us"] = frame * 1000;
  state.counters["share_of_60Hz_frame_pct"] = 100 * frame / kFrameBudgetMs;
  state.counters["sections_on"] = on;
}
BENCHMARK(BM_ThirtySectionsActivation)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
