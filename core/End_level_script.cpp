/*
 * Writes 1 to the Game_Completed preference as soon as the component starts.
 */
#include "core/End_level_script.h"

#include "core/PrefKeys.h"
#include "engine/core/Engine.h"
#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(End_level_script) {}

void End_level_script::start() { PrefKeys::Game_Completed.set(engine().prefs(), 1); }
