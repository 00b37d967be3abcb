// Sanitizer builds only: the GL driver stays loaded until exit. Mesa closes it when the last
// context goes, and the leak report at exit would then show its frames as "<unknown module>",
// which no suppression (tests/sanitizer.supp names the driver) can match.
#include <dlfcn.h>

#include <initializer_list>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TOVIKA_KEEP_DRIVERS 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define TOVIKA_KEEP_DRIVERS 1
#endif

#ifdef TOVIKA_KEEP_DRIVERS
namespace {
[[maybe_unused]] const bool kDriversKept = [] {
  for (const char* p : {"/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", "/usr/lib/aarch64-linux-gnu/dri/swrast_dri.so"})
    if (dlopen(p, RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE)) break;
  return true;
}();
}  // namespace
#endif
