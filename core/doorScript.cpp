#include "core/doorScript.h"

#include "engine/core/Engine.h"
#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(doorScript) {
  r.field("noRewind", &doorScript::noRewind);
  r.field("NoLockNeeded", &doorScript::NoLockNeeded);
  r.field("perfectHacking", &doorScript::perfectHacking);
}

void doorScript::FetchPlayer() { player = tv::Ref<tv::GameObject>(engine().findWithTag("Player")); }
