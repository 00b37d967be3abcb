#include "hacking/hackButton.h"

#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(hackButton) {}
