/*
 * Opens two links through MenuLink by their keys, "homepage" and "instagram"; both methods are
 * registered by name.
 */
#include "ui/StarMenu_Credits.h"

#include "engine/core/Engine.h"
#include "engine/scene/Registry.h"
#include "ui/MenuLink.h"

TOVIKA_COMPONENT(StarMenu_Credits) {
  r.method("OpenHomepage", &StarMenu_Credits::OpenHomepage);
  r.method("OpenInstagram", &StarMenu_Credits::OpenInstagram);
}

void StarMenu_Credits::OpenHomepage() { MenuLink::Open(engine(), "homepage"); }

void StarMenu_Credits::OpenInstagram() { MenuLink::Open(engine(), "instagram"); }
