#pragma once
// Notices scenes coming or going (streamed sections, the overlay), so a behaviour that collected
// the level's hackables at start can collect them again.
#include <vector>

#include "engine/core/Engine.h"
#include "engine/scene/SceneManager.h"

class LoadedSceneWatch {
 public:
  // True on the first call and whenever the loaded scenes differ from the previous call.
  bool Changed(tv::Engine& e) {
    std::vector<int> now;
    for (tv::Scene* s : e.scenes().loadedScenes()) now.push_back(s->handle);
    if (primed_ && now == handles_) return false;
    primed_ = true;
    handles_ = std::move(now);
    return true;
  }

 private:
  std::vector<int> handles_;
  bool primed_ = false;
};
