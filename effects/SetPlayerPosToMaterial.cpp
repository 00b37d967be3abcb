/*
 * Finds the avatar once at start, then writes its x position into each listed material, skipping
 * empty entries. The materials are held by shared pointer, so other holders of the same material
 * see the value too.
 */
#include "effects/SetPlayerPosToMaterial.h"

#include "engine/core/Engine.h"
#include "engine/render/RenderCodecs.h"
#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(SetPlayerPosToMaterial) { r.field("materials", &SetPlayerPosToMaterial::materials); }

void SetPlayerPosToMaterial::start() { playerTrans = engine().findWithTag("Player"); }

void SetPlayerPosToMaterial::update() {
  if (idle.missing(*this, playerTrans.get() != nullptr, "SetPlayerPosToMaterial", "avatar")) return;
  const float x = playerTrans->transform().position().x;
  for (auto& m : materials)
    if (m) m->setFloat("_PlayerPos", x);
}
