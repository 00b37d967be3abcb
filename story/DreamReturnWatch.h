#pragma once
// Set pieces that must let go of the level when a dream hands the avatar back (the giant hands,
// the playground's camera and audio folder) watch for that moment: the countdown of their
// scene's backToReality has run and the avatar stands at the return point.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "story/backToReality.h"

namespace dream {

inline constexpr float kAtReturnPoint = 0.5f;

inline bool avatarReturned(const backToReality* btr) {
  if (!btr || !btr->started) return false;
  return tv::math::distance(btr->teleport.AvatarPosition(), btr->teleport.returnPoint) < kAtReturnPoint;
}

// The dream controller of the scene `go` belongs to, or null.
inline backToReality* controllerOf(const tv::GameObject* go) {
  for (backToReality* b : go->engine().findObjectsOfType<backToReality>(true))
    if (b->gameObject()->scene() == go->scene()) return b;
  return nullptr;
}

}  // namespace dream
