#include "core/Scene_activateObj.h"

#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(Scene_activateObj) {}
