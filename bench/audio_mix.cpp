// What the sound costs a frame: mixing and advancing a level's worth of playing sources.
#include <benchmark/benchmark.h>

#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"

using namespace tv;

static void BM_MixOneFrame(benchmark::State& state) {
  Engine engine;
  Audio* audio = Audio::install(engine);
  auto clip = AudioClip::create("tone", 22050 * 4, 1, 22050);
  // A repeating ramp of 100 samples, from -0.5 up to 0.49, so the mixer reads a signal that is not
  // silent.
  for (int i = 0; i < clip->samples(); ++i) clip->data()[static_cast<size_t>(i)] = (i % 100) / 100.0f - 0.5f;
  for (int i = 0; i < state.range(0); ++i) {
    auto* s = engine.createObject("s")->addComponent<AudioSource>();
    s->clip = clip;
    // Without looping the load would fall during the run: at pitch -2 a four-second clip lasts two
    // seconds, about 120 iterations.
    s->loop = true;
    s->pitch = (i % 2) ? -2.0f : 0.9f;  // half of them rewinding
    s->play();
  }
  // 735 sample frames, exactly the 1/60 s advanced below; at two floats each the buffer holds
  // 1470.
  const int frames = 44100 / 60;
  std::vector<float> buf(static_cast<size_t>(frames) * 2);
  for (auto _ : state) {
    audio->mix(buf.data(), frames, 44100);
    audio->advance(1.0f / 60.0f);
    benchmark::DoNotOptimize(buf.data());
  }
  state.SetLabel(std::to_string(state.range(0)) + " sources, one 60 Hz frame at 44.1 kHz");
}
BENCHMARK(BM_MixOneFrame)->Arg(8)->Arg(32)->Arg(128);

BENCHMARK_MAIN();
