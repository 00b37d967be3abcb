#include "opposition/Centrifuge_script.h"

#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(Centrifuge_script) {}
