/*
 * Writes a log line when an object tagged Player collides with it; the hit changes nothing else,
 * and objects with other tags are ignored.
 */
#include "ui/Orvandel_roadblock.h"

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Graphic.h"

TOVIKA_COMPONENT(Orvandel_roadblock) {
  r.field("status", &Orvandel_roadblock::status);
  r.field("stopSign", &Orvandel_roadblock::stopSign);
}

void Orvandel_roadblock::start() { boxCol = tv::Ref<tv::BoxCollider>(getComponent<tv::BoxCollider>()); }

void Orvandel_roadblock::onCollisionEnter(const tv::Collision& c) {
  if (c.gameObject && c.gameObject->compareTag("Player")) engine().log().info("roadblock triggered");
}
