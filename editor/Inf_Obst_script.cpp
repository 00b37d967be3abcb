/*
 * Reuses the first child as the first piece and clones it for the rest.
 */
#include "editor/Inf_Obst_script.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(Inf_Obst_script) {}

void Inf_Obst_script::awake() {
  tv::Engine& e = engine();
  if (transform()->childCount() == 0) return;
  firstChild = transform()->child(0)->gameObject();
  tv::Random& rng = e.random();
  // The floor of a draw from 1 to 4.9 gives 1 to 4, with 4 slightly rarer.
  const int n = static_cast<int>(std::floor(rng.range(1.0f, 4.9f)));
  for (int i = 0; i < n; ++i) {
    tv::GameObject* piece = i == 0 ? firstChild.get() : e.clone(firstChild.get(), transform());
    piece->transform().setLocalScale(rng.range(tv::Vec3(0), tv::Vec3(1)));
    piece->transform().setLocalPosition(rng.range(tv::Vec3(-0.5f, -0.1f, -0.5f), tv::Vec3(0.5f, 0.1f, 0.5f)));
  }
}
