#include "opposition/WheelyBoss_script.h"

#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(WheelyBoss_script) {}
