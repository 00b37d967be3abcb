/*
 * Registers the component with an empty body, binding no fields or methods.
 */
#include "ui/iPhone_X_fix.h"

#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(iPhone_X_fix) {}
