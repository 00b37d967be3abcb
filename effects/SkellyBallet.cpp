#include "effects/SkellyBallet.h"

#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(SkellyBallet) {}

void SkellyBallet::start() {
  anim = gameObject()->getComponent<tv::Animator>();
  counterThresh = engine().random().range(500.0f, 1000.0f);
  ChangePose();
}

void SkellyBallet::ChangePose() {
  if (idle.missing(*this, anim != nullptr, "SkellyBallet", "animator")) return;
  // The ends 0 and 6 come up half as often as the poses between.
  const int k = static_cast<int>(std::nearbyint(engine().random().range(0.0f, 6.0f)));
  anim->play("pose" + std::to_string(k));
}

void SkellyBallet::update() {
  if (firstFrame) {
    firstFrame = false;
    ChangePose();
  }
  const float dt = engine().time().deltaTime();
  // A stopped clock would make the next wait endless: it counts in frames of the last real pace.
  if (dt > 0) lastFrameTime = dt;
  if (++counter > counterThresh) {
    counter = 0;
    if (engine().random().value() > 0.8f) ChangePose();
    counterThresh = engine().random().range(10 / lastFrameTime, 20 / lastFrameTime);
  }
}
