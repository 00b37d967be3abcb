#include "core/AudioScript.h"

#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(AudioScript) {}
