#include "effects/WireFrame.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(WireFrame) {}

// The camera's flag switches line drawing on just before it renders and off just after.
void WireFrame::onEnable() {
  if (auto* cam = gameObject()->getComponent<tv::Camera>()) cam->wireframe = true;
}

void WireFrame::onDisable() {
  if (auto* cam = gameObject()->getComponent<tv::Camera>()) cam->wireframe = false;
}
