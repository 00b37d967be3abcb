/*
 * At creation, gathers its direct children as spawn points, picks one by the saved checkpoint and
 * moves the tagged player there. Child order is checkpoint order, so reordering the children
 * changes where saves lead.
 */
#include "core/PlayerLoader_script.h"

#include <algorithm>

#include "core/PrefKeys.h"
#include "engine/core/Engine.h"
#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(PlayerLoader_script) {}

void PlayerLoader_script::awake() {
  tv::Engine& e = engine();
  player = e.findWithTag("Player");
  const int saved = PrefKeys::combinedLoadPoint.get(e.prefs());
  e.log().info(std::to_string(saved));

  loader_objects.clear();
  tv::Transform* t = transform();
  for (int i = 0; i < t->childCount(); ++i) loader_objects.emplace_back(t->child(i)->gameObject());
  if (loader_objects.empty()) {
    e.log().warn("player loader has no spawn points; the player stays where it is");
    return;
  }
  // Past the last spawn point (or below the first) the nearest end serves.
  const int index = std::clamp(saved, 0, static_cast<int>(loader_objects.size()) - 1);
  // With 5 children a saved 9 gives index 4 and a saved -1 gives 0; the list is not empty here,
  // which clamp needs for a valid range.
  chosenLoaderObject = loader_objects[static_cast<size_t>(index)];
  tv::GameObject* p = player.get();
  tv::GameObject* spawn = chosenLoaderObject.get();
  if (!p || !spawn) return;
  const tv::Vec3 at = spawn->transform().position();
  p->transform().setPosition({at.x, p->transform().position().y, at.z});
}
