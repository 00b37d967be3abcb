#include "core/Ambience_B.h"

#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(Ambience_B) {}
