#include "opposition/WireScript.h"

#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(WireScript) { r.field("playerKilled", &WireScript::playerKilled); }
