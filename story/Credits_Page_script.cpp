/*
 * Registers OpenWebsite by name so that a scene button can call it.
 */
#include "story/Credits_Page_script.h"

#include "engine/scene/Registry.h"
#include "ui/MenuLink.h"

TOVIKA_COMPONENT(Credits_Page_script) { r.method("OpenWebsite", &Credits_Page_script::OpenWebsite); }

void Credits_Page_script::OpenWebsite() { MenuLink::Open(engine(), "homepage"); }
