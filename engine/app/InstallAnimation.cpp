#include <memory>

#include "engine/anim/AnimationService.h"
#include "engine/app/Launcher.h"
#include "engine/core/Engine.h"

namespace tv::app {

// Animators run headless too: play depends on their poses and timings.
void installAnimation(Engine& engine, const LaunchOptions&) { engine.addService(std::make_unique<AnimationService>()); }

}  // namespace tv::app
