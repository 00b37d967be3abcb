/*
 * Each frame switches the image on or off to match the pause state of the UI_script found among
 * its parents; without one the image shows.
 */
#include "hacking/HackButtonOpacity.h"

#include "engine/scene/Registry.h"
#include "engine/ui/Graphic.h"
#include "ui/UI_script.h"

TOVIKA_COMPONENT(HackButtonOpacity) {}

void HackButtonOpacity::start() {
  parent_uiScript = gameObject()->getComponentInParent<UI_script>();
  img_comp = getComponent<tv::Image>();
}

void HackButtonOpacity::update() {
  tv::Image* img = img_comp.get();
  if (!img) return;
  const bool show = !(parent_uiScript && parent_uiScript->paused);
  if (img->enabled() != show) img->setEnabled(show);
}
