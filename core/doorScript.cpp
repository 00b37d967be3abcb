#include "core/doorScript.h"

#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(doorScript) {
  r.field("noRewind", &doorScript::noRewind);
  r.field("NoLockNeeded", &doorScript::NoLockNeeded);
  r.field("perfectHacking", &doorScript::perfectHacking);
}
