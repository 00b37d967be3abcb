/*
 * Waits until the player is found and has passed x = -115, then swaps text for image and disables
 * itself to end the polling.
 */
#include "ui/TutoArea_RenderCam.h"

#include "engine/core/Engine.h"
#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(TutoArea_RenderCam) {
  r.field("text", &TutoArea_RenderCam::text);
  r.field("image", &TutoArea_RenderCam::image);
}

void TutoArea_RenderCam::update() {
  if (!player_) player_ = engine().findWithTag("Player");
  if (!player_ || !(player_->transform().position().x > -115)) return;
  if (text) text->setActive(false);
  if (image) image->setActive(true);
  setEnabled(false);
}
