/*
 * At start, adds to each direct child a box collider centred on zero, size 1 on each axis; deeper
 * descendants get none.
 */
#include "story/closed_gate_script.h"

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(closed_gate_script) {}

void closed_gate_script::start() {
  for (int i = 0; i < transform()->childCount(); ++i) {
    tv::BoxCollider* box = transform()->child(i)->gameObject()->addComponent<tv::BoxCollider>();
    box->setCenter(tv::Vec3(0));
    box->setSize(tv::Vec3(1));
  }
}
