// What the wheeled-boss fight costs a frame: the arena of the campaign (checkpoint 28) with the
// boss punching (both arms on their solvers, the wheels, the fist boxes), the six pillars running
// and the glass panel's strip sliding, against the same arena before the fight wakes (boss asleep,
// pillars off). The counters give the fight's own time and its share of a 16.7 ms 60 Hz frame.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/FrameTiming.h"
#include "core/Input_script.h"
#include "core/PrefKeys.h"
#include "engine/core/Contact.h"
#include "engine/core/Engine.h"
#include "engine/render/Texture.h"
#include "engine/scene/SceneManager.h"
#include "opposition/Boss_Glass_Texture.h"
#include "opposition/Boss_Starter_Trigger.h"
#include "opposition/WheelyBoss_script.h"
#include "support/BossArena.h"

namespace {

using bench_alloc::kFrameBudgetMs;
using tv::test::kDt;
constexpr int kFrames = 600;

std::unique_ptr<tv::test::LevelWorld> arena() {
  auto w = std::make_unique<tv::test::LevelWorld>();
  tv::test::openBossArena(*w);
  return w;
}

struct Fight {
  WheelyBoss_script* boss = nullptr;
  Boss_Glass_Texture* glass = nullptr;
  std::shared_ptr<tv::Texture> image = std::make_shared<tv::Texture>(256, 256, tv::Color(0.2f, 0.8f, 1, 1));
  // Keeps the boss punching and a slide always running.
  void hold() {
    if (boss->timer > 9) boss->timer = 0.5f;
    boss->currentState = WheelyBoss_script::BossState::Punching;
    if (!glass->sliding()) glass->startRoutine(glass->Slide(image));
  }
};

void BM_ArenaFightFrame(benchmark::State& state) {
  auto quiet = arena(), loud = arena();
  tv::Engine &q = quiet->e(), &l = loud->e();
  // The fight: the set piece played through, the avatar outside the fence where nothing reaches it.
  tv::GameObject* player = loud->findPlayer();
  player->transform().setPosition(tv::Vec3(1633.5f, 0, -101));
  loud->frames(2);
  tv::Collision touch;
  touch.gameObject = player;
  l.findObjectOfType<Boss_Starter_Trigger>(true)->onCollisionEnter(touch);
  loud->frames(700);
  Fight f;
  f.boss = l.findObjectOfType<WheelyBoss_script>();
  f.glass = l.findObjectOfType<Boss_Glass_Texture>();
  if (!f.boss || !f.glass) {
    state.SkipWithError("no fight in the arena");
    return;
  }
  player->transform().setPosition(tv::Vec3(1612, 0, -101));
  loud->findHub()->raycastPoint = player->transform().position();
  f.boss->timer = 0.5f;
  for (int i = 0; i < 60; ++i) {
    f.hold();
    q.frame(kDt);
    l.frame(kDt);
  }
  bench_alloc::PairedTiming t;
  for (auto _ : state)
    t.measure([&] { q.frame(kDt); },
              [&] {
                f.hold();
                l.frame(kDt);
              });
  // What ran: the boss awake and punching, slides finished while timed.
  state.counters["boss_awake"] = f.boss->isActiveAndEnabled() ? 1 : 0;
  state.counters["slides_done"] = f.glass->imagesShown();
  state.counters["arena_frame_ms"] = t.withMs();
  state.counters["fight_ms"] = t.differenceMs();
  state.counters["fight_share_of_60Hz_frame_pct"] = 100 * t.differenceMs() / kFrameBudgetMs;
}

BENCHMARK(BM_ArenaFightFrame)->Iterations(kFrames)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
