// One libFuzzer program per target: the build names the target (TOVIKA_FUZZ_TARGET).
// With TOVIKA_FUZZ_SEED_DIR set, the target's seeds are first written into that folder, so a run
// over it starts from the game's own assets (scripts/fuzz does this).
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/scene/Resources.h"
#include "fuzz/FuzzTargets.h"

namespace {
const tv::fuzz::Target& target() {
  static const tv::fuzz::Target* t = tv::fuzz::find(TOVIKA_FUZZ_TARGET);
  if (!t) {
    std::fprintf(stderr, "fuzz: no target %s\n", TOVIKA_FUZZ_TARGET);
    std::abort();
  }
  return *t;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (const char* dir = std::getenv("TOVIKA_FUZZ_SEED_DIR")) {
    int i = 0;
    for (const std::string& s : tv::fuzz::seedInputs(target()))
      tv::Resources::writeFile(std::string(dir) + "/seed-" + std::to_string(i++), s);
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  target().run(data, size);
  return 0;
}
