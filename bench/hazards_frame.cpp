// What the hazards cost a frame: a 60 Hz frame (its physics step included) of a section with 30
// sweeping laser turrets, with 100 live wires of 8 nodes each (ten groups of ten, measured over a
// whole power cycle, surges included), or with two mirrors facing each other so that every frame
// the beam bounces to their limit of 19 passes each. Each is measured against the same section
// without it; the counters give the hazard's own time and its share of the 16.7 ms a 60 Hz display
// allows.
#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "bench/FrameTiming.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "opposition/LaserOrig.h"
#include "opposition/Reflector.h"
#include "opposition/Reflector_Tripod.h"
#include "opposition/WIres_parent.h"
#include "opposition/WireChildren.h"
#include "opposition/WireScript.h"
#include "opposition/turret_collision.h"
#include "support/RobotWorld.h"

namespace {

using bench_alloc::kFrameBudgetMs;
using tv::test::kDt;
using tv::test::RobotWorld;
constexpr int kCycleFrames = 760;  // a power cycle of 4π s and a little more

std::unique_ptr<RobotWorld> section(const std::function<void(RobotWorld&)>& fill) {
  tv::test::RobotWorldOptions wo;
  wo.floorSize = 80;
  wo.allServices = true;
  wo.section = "Scene_Bench";
  auto w = std::make_unique<RobotWorld>(wo);
  w->wall(tv::Vec3(0, 0.75f, 39), tv::Vec3(80, 1.5f, 0.5f));
  w->wall(tv::Vec3(0, 0.75f, -39), tv::Vec3(80, 1.5f, 0.5f));
  if (fill) fill(*w);
  tv::test::RobotLevelOptions lo;
  // Away from every hazard: nothing is hacked or killed while the frames are timed.
  lo.playerPos = tv::Vec3(-38, 0, -38);
  lo.cameraRig = false;
  w->build(lo);
  return w;
}

void turrets(RobotWorld& w) {
  for (int i = 0; i < 30; ++i) {
    tv::GameObject* holder =
        w.make("Holder", "Untagged", tv::Vec3(-30.0f + 10.0f * static_cast<float>(i % 6), 0, -20.0f + 10.0f * (i / 6)));
    w.e().instantiate("turret", &holder->transform());
  }
}

void wires(RobotWorld& w) {
  auto glow = std::make_shared<tv::Material>("Standard");
  for (int g = 0; g < 10; ++g) {
    tv::GameObject* root = w.make("Wires", "Wires_parent", tv::Vec3(-30.0f + 6.0f * static_cast<float>(g), 0, 0));
    root->addComponent<tv::AudioSource>();
    root->addComponent<WIres_parent>();
    for (int k = 0; k < 10; ++k) {
      tv::GameObject* wire = w.make("Wire", "Untagged", tv::Vec3(0, 0.6f, -20.0f + 4.0f * static_cast<float>(k)), root);
      wire->addComponent<tv::MeshRenderer>();
      wire->addComponent<tv::LineRenderer>();
      auto* s = wire->addComponent<WireScript>();
      s->wireMatStandard = s->wireMatLitPub = glow;
      for (int n = 0; n < 8; ++n) {
        tv::GameObject* node = w.make("Node", "Untagged", tv::Vec3(0, 0, 0.5f * static_cast<float>(n)), wire);
        node->transform().setLocalPosition(tv::Vec3(0.5f * static_cast<float>(n), 0, 0));
        auto* box = node->addComponent<tv::BoxCollider>();
        box->setSize(tv::Vec3(0.5f, 1.2f, 0.6f));
        box->setEnabled(false);
        node->addComponent<WireChildren>();
      }
    }
  }
}

void facingMirrors(RobotWorld& w) {
  tv::GameObject* s = w.e().instantiate("laserSource");
  s->transform().setPosition(tv::Vec3(0, 0.7f, 0));
  auto* source = s->getComponent<LaserOrig>();
  source->rayAngle = 90;
  for (float x : {5.0f, -5.0f}) {
    tv::GameObject* stand = w.e().instantiate("mirrorStand");
    stand->transform().setPosition(tv::Vec3(x, 0, 0));
    Reflector* m = stand->getComponent<Reflector_Tripod>()->Reflector_child_script.get();
    m->transform()->setLocalEulerAngles(tv::Vec3(0, 90, 0));
    m->laserOrig_script = source;
  }
}

// Frames of the section with the hazard against the same section without it.
void measure(benchmark::State& state, void (*fill)(RobotWorld&)) {
  auto emptyWorld = section(nullptr), fullWorld = section(fill);
  tv::Engine &empty = emptyWorld->e(), &full = fullWorld->e();
  for (int i = 0; i < 60; ++i) {
    empty.frame(kDt);
    full.frame(kDt);
  }
  bench_alloc::PairedTiming t;
  for (auto _ : state) t.measure([&] { empty.frame(kDt); }, [&] { full.frame(kDt); });
  state.counters["section_frame_ms"] = t.withMs();
  state.counters["hazard_ms"] = t.differenceMs();
  state.counters["hazard_share_of_60Hz_frame_pct"] = 100 * t.differenceMs() / kFrameBudgetMs;
}

void BM_ThirtyTurrets(benchmark::State& state) { measure(state, turrets); }
void BM_HundredWiresOfEightNodes(benchmark::State& state) { measure(state, wires); }
void BM_TwoFacingMirrorsAtTheirLimit(benchmark::State& state) { measure(state, facingMirrors); }

BENCHMARK(BM_ThirtyTurrets)->Iterations(kCycleFrames)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HundredWiresOfEightNodes)->Iterations(kCycleFrames)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TwoFacingMirrorsAtTheirLimit)->Iterations(kCycleFrames)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
