/*
 * Each frame hands the engine's real time since startup to the material as _UnscaledTime, if one
 * is set.
 */
#include "core/RewindDot.h"

#include "engine/core/Engine.h"
#include "engine/render/Material.h"
#include "engine/render/RenderCodecs.h"
#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(RewindDot) { r.field("mat", &RewindDot::mat); }

void RewindDot::update() {
  if (mat) mat->setFloat("_UnscaledTime", static_cast<float>(engine().time().realtimeSinceStartup()));
}
