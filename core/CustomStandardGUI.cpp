/*
 * Registers the component with an empty field list.
 */
#include "core/CustomStandardGUI.h"

#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(CustomStandardGUI) {}
