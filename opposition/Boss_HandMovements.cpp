#include "opposition/Boss_HandMovements.h"

#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(Boss_HandMovements) { r.field("myHandState", &Boss_HandMovements::myHandState); }
