#include "core/doorScript.h"

#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(doorScript) { r.field("noRewind", &doorScript::noRewind); }
