#pragma once
// The OpenGL 3.3 core backend: an SDL window with its context, and everything drawn into it.
#include <memory>
#include <string>

#include "engine/render/RenderService.h"

namespace tv {
class Engine;
}

namespace tv::gl {

struct BackendOptions {
  int width = 1280;
  int height = 720;
  std::string title = "tovika";
  bool vsync = true;
  bool hidden = false;  // no visible window (tests, benchmarks)
};

// The threads a software rasterizer draws on (LP_NUM_THREADS, read by Mesa's when the first
// context opens): the cores this process may run on, which under `taskset` or a container's
// limit are fewer than the machine has.
unsigned rasterizerThreads();

// Opens the window and context. Null, with a log line, when that cannot be done (no display,
// no GL 3.3), so callers carry on without drawing.
std::unique_ptr<RenderBackend> createBackend(Engine& engine, const BackendOptions& options);

}  // namespace tv::gl
