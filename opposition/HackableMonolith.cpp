#include "opposition/HackableMonolith.h"

#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(HackableMonolith) { r.field("recalling", &HackableMonolith::recalling); }
