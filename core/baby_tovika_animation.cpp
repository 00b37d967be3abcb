#include "core/baby_tovika_animation.h"

#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(baby_tovika_animation) { r.field("gettingUp", &baby_tovika_animation::gettingUp); }
