#include "hacking/SecurityTerminal.h"

#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(SecurityTerminal) {}
