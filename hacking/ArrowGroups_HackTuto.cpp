/*
 * Shows one arrow set at start, then polls the enemy each frame and swaps to the other set when
 * its hacked flag turns true.
 */
#include "hacking/ArrowGroups_HackTuto.h"

#include "engine/core/Engine.h"
#include "engine/scene/Registry.h"
#include "opposition/enemySc.h"

TOVIKA_COMPONENT(ArrowGroups_HackTuto) {
  r.field("hackableEnemy", &ArrowGroups_HackTuto::hackableEnemy);
  r.field("arrows_before", &ArrowGroups_HackTuto::arrows_before);
  r.field("arrows_after", &ArrowGroups_HackTuto::arrows_after);
  r.field("dottedArea", &ArrowGroups_HackTuto::dottedArea);
}

void ArrowGroups_HackTuto::start() {
  if (arrows_before) arrows_before->setActive(true);
  if (arrows_after) arrows_after->setActive(false);
}

void ArrowGroups_HackTuto::update() {
  // The component's own flag makes the swap happen once; without an enemy the first set stays up.
  if (hacked || !hackableEnemy || !hackableEnemy->hacked) return;
  hacked = true;
  if (arrows_before) arrows_before->setActive(false);
  if (dottedArea) dottedArea->setActive(false);
  if (arrows_after) arrows_after->setActive(true);
}
