#include "core/Checkpoint_Loader_system.h"

#include <algorithm>

#include "core/PrefKeys.h"
#include "engine/core/Engine.h"
#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(Checkpoint_Loader_system) {}

tv::Vec3 Checkpoint_Loader_system::GetChosenLoadPoint() const {
  tv::Transform* t = transform();
  const int count = t->childCount();
  if (count == 0) {
    engine().log().warn("checkpoint loader has no spawn points; using its own position");
    return t->position();
  }
  // A saved index past the last checkpoint (or below the first) spawns at the nearest end.
  int index = std::clamp(PrefKeys::combinedLoadPoint.get(engine().prefs()), 0, count - 1);
  return t->child(index)->position();
}
