#pragma once
// The campaign opened at checkpoint 28, the wheeled-boss arena ("split_28") loaded with it.
#include "core/PrefKeys.h"
#include "engine/scene/SceneManager.h"
#include "support/LevelWorld.h"

namespace tv::test {

inline bool openBossArena(LevelWorld& level) {
  PrefKeys::combinedLoadPoint.set(level.e().prefs(), 28);
  if (!level.open("CombineTest")) return false;
  level.frames(10);
  // The section streams in with its checkpoint; load it if the streaming has not yet.
  if (!level.e().scenes().isLoaded("split_28")) {
    level.e().scenes().loadScene("split_28", tv::LoadMode::Additive);
    level.frames(5);
  }
  return level.e().scenes().isLoaded("split_28");
}

}  // namespace tv::test
