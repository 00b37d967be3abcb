/*
 * Runs once at start and sets the target texture before enabling the camera; without a camera it
 * logs a warning and changes nothing.
 */
#include "effects/SetRenderTexture.h"

#include "engine/core/Engine.h"
#include "engine/render/RenderCodecs.h"
#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(SetRenderTexture) {
  r.field("cam", &SetRenderTexture::cam);
  r.field("renderTexture", &SetRenderTexture::renderTexture);
}

void SetRenderTexture::start() {
  if (!cam) {
    engine().log().warn("SetRenderTexture on " + gameObject()->name + ": no camera");
    return;
  }
  cam->targetTexture = renderTexture;
  cam->setEnabled(true);
}
