/*
 * Turns the saved combinedLoadPoint into a spawn position, the tutorial's visibility and a
 * slow-motion amount. awake() numbers the checkpoints by their place among the children;
 * Checkpoint_script saves that number, and ChosenIndex() reads it back. CubeMover asks for the
 * position on a reset, and a checkpoint calls Check_Tutorial() after saving.
 */
#include "core/Checkpoint_Loader_system.h"

#include <algorithm>

#include "core/Checkpoint_script.h"
#include "core/PlayerSkills.h"
#include "core/PrefKeys.h"
#include "engine/core/Engine.h"
#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(Checkpoint_Loader_system) {
  r.field("tutorialObj", &Checkpoint_Loader_system::tutorialObj);
  r.field("player_skills_script", &Checkpoint_Loader_system::player_skills_script);
}

void Checkpoint_Loader_system::awake() {
  tv::Transform* t = transform();
  for (int i = 0; i < t->childCount(); ++i)
    if (auto* cp = t->child(i)->gameObject()->getComponent<Checkpoint_script>()) cp->loadNumber = i;
}

float Checkpoint_Loader_system::ReflexValForCheckpoint(int checkpoint) {
  static constexpr float kEarly[] = {0.1f, 0.1f, 0.15f, 0.2f, 0.25f, 0.3f};
  // Compared as unsigned, so a negative index takes the last column too.
  const unsigned i = static_cast<unsigned>(checkpoint);
  // Checkpoint 2 gives 0.15 and 5 gives 0.3; 6 and above, like -1, give 0.25.
  const float v = i < std::size(kEarly) ? kEarly[i] : 0.25f;
  return std::clamp(v, 0.1f, 0.3f);
}

tv::Vec3 Checkpoint_Loader_system::GetChosenLoadPoint() const {
  tv::Engine& e = engine();
  tv::Transform* t = transform();
  const int count = t->childCount();
  // Has to return early: ChosenIndex() answers 0 here, but there is no child 0 to read.
  if (count == 0) {
    e.log().warn("checkpoint loader has no checkpoints; the avatar stays where it is");
    tv::GameObject* p = e.findWithTag("Player");
    return p ? p->transform().position() : t->position();
  }
  return t->child(ChosenIndex())->position();
}

int Checkpoint_Loader_system::ChosenIndex() const {
  const int count = transform()->childCount();
  // A saved index past the last checkpoint (or below the first) spawns at the nearest end.
  return count == 0 ? 0 : std::clamp(PrefKeys::combinedLoadPoint.get(engine().prefs()), 0, count - 1);
}

void Checkpoint_Loader_system::Check_Tutorial() {
  const int cp = PrefKeys::combinedLoadPoint.get(engine().prefs());
  // Tests the saved value unclamped: 0, 1 and 2 show the tutorial objects, 3 and above hide them.
  for (tv::GameObject* go : tv::alive(tutorialObj)) go->setActive(cp < 3);
  if (PlayerSkills* s = player_skills_script.get()) s->Set_Tutorial_ReflexVal(ReflexValForCheckpoint(cp));
}
