/*
 * Adds a Mesh_Messup at start to the object of each mesh renderer found, leaving the movement to
 * that component.
 */
#include "effects/Furnitures_Script.h"

#include "effects/Mesh_Messup.h"
#include "engine/core/Engine.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(Furnitures_Script) {}

void Furnitures_Script::start() {
  for (tv::MeshRenderer* r : gameObject()->getComponentsInChildren<tv::MeshRenderer>())
    r->gameObject()->addComponent<Mesh_Messup>();
}
