// Every fuzz target runs here on its seeds and a fixed set of mutations of them: what libFuzzer
// once broke stays tested by the suite (a crash is the failure; sanitizer builds see more).
#include <gtest/gtest.h>

#include "fuzz/FuzzTargets.h"

namespace {

class FuzzReplay : public ::testing::TestWithParam<const tv::fuzz::Target*> {};

TEST_P(FuzzReplay, SeedsAndMutationsRunThrough) {
  const tv::fuzz::Target& t = *GetParam();
  std::vector<std::string> seeds = tv::fuzz::seedInputs(t);
  ASSERT_FALSE(seeds.empty()) << "no seeds for " << t.name;
  for (const std::string& s : seeds) t.run(reinterpret_cast<const uint8_t*>(s.data()), s.size());
  for (const std::string& m : tv::fuzz::mutations(seeds, 200, 18))
    t.run(reinterpret_cast<const uint8_t*>(m.data()), m.size());
  t.run(nullptr, 0);
}

std::vector<const tv::fuzz::Target*> all() {
  std::vector<const tv::fuzz::Target*> out;
  for (auto& t : tv::fuzz::targets()) out.push_back(&t);
  return out;
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzReplay, ::testing::ValuesIn(all()),
                         [](const auto& info) { return std::string(info.param->name); });

}  // namespace
