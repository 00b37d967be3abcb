#include "ui/Utility.h"

#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(Utility) {}
