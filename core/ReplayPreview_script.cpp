/*
 * Registers the component with the scene registry, listing no fields.
 */
#include "core/ReplayPreview_script.h"

#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(ReplayPreview_script) {}
