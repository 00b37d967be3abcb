/*
 * Registers Rubik_hand with the engine; it has no fields or methods.
 */
#include "story/Rubik_hand.h"

#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(Rubik_hand) {}
