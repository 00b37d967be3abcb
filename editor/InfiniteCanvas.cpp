/*
 * Moves its own transform to the player's position each frame; a frame spent finding the player
 * leaves it still.
 */
#include "editor/InfiniteCanvas.h"

#include "engine/core/Engine.h"
#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(InfiniteCanvas) { r.field("player", &InfiniteCanvas::player); }

void InfiniteCanvas::SetPlayer() { player = engine().findWithTag("Player"); }

void InfiniteCanvas::update() {
  if (!player) {
    SetPlayer();
    return;
  }
  transform()->setPosition(player->transform().position());
}
