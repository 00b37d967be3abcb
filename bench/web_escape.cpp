// The score post's query: escaping its values and starting a request (offline, so no network).
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/platform/Web.h"

using namespace tv;

static void BM_EscapeScoreQuery(benchmark::State& state) {
  // The name mixes accented letters and spaces with the characters that carry meaning in the query
  // itself (~ & = #), so the escape meets more than plain letters.
  const std::string name = "ZOË THE RÜNNER ~ & = #";
  for (auto _ : state) {
    std::string q = "input=" + web::escape("95.4") + "~" + web::escape(name) + "~" + web::escape("1") + "~" +
                    web::escape("linux") + "~" + web::escape("0123456789abcdef0123456789abcdef");
    benchmark::DoNotOptimize(q.data());
  }
}
BENCHMARK(BM_EscapeScoreQuery);

// No engine frame runs between get and isDone, so the loop covers only what the request does at
// once.
static void BM_OfflineRequestFailsAtOnce(benchmark::State& state) {
  Engine engine;
  Web::install(engine);
  for (auto _ : state) {
    auto r = WebRequest::get("/php/?info=yes");
    benchmark::DoNotOptimize(r->isDone());
  }
}
BENCHMARK(BM_OfflineRequestFailsAtOnce);

BENCHMARK_MAIN();
