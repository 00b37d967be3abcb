#include "opposition/Enemy_lines_parent.h"

#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(Enemy_lines_parent) { r.field("playerDetected", &Enemy_lines_parent::playerDetected); }
