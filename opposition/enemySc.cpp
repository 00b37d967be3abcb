#include "opposition/enemySc.h"

#include "engine/scene/Registry.h"
#include "opposition/Enemy_lines_parent.h"

TOVIKA_COMPONENT(enemySc) {
  r.field("lines_parent", &enemySc::lines_parent);
  r.field("seeingDummy", &enemySc::seeingDummy);
  r.field("hacked", &enemySc::hacked);
}
