/*
 * Registers the panel component, which has no fields to load.
 */
#include "editor/Drawing_IgnorePanel.h"

#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(Drawing_IgnorePanel) {}
