// One libFuzzer program per target: the build names the target (TOVIKA_FUZZ_TARGET).
#include <cstdio>
#include <cstdlib>

#include "fuzz/FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const tv::fuzz::Target* target = tv::fuzz::find(TOVIKA_FUZZ_TARGET);
  if (!target) {
    std::fprintf(stderr, "fuzz: no target %s\n", TOVIKA_FUZZ_TARGET);
    std::abort();
  }
  target->run(data, size);
  return 0;
}
