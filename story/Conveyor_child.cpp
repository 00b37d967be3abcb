/*
 * Sets each child's starting place on the belt by its index: four children get 0, 0.25, 0.5 and
 * 0.75, so 1 is never handed out.
 */
#include "story/Conveyor_child.h"

#include "engine/core/GameObject.h"
#include "engine/scene/Registry.h"
#include "story/Conveyor_cop.h"

TOVIKA_COMPONENT(Conveyor_child) {}

void Conveyor_child::start() {
  childSpeed = 0.3f;
  const auto& kids = transform()->children();
  const float n = static_cast<float>(kids.size());
  for (size_t i = 0; i < kids.size(); ++i)
    if (auto* cop = kids[i]->gameObject()->getComponent<Conveyor_cop>()) cop->SetLerpVal(static_cast<float>(i) / n);
}
