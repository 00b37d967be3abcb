/*
 * Registers the component and binds no field or method by name.
 */
#include "ui/Gameplay_UI_script.h"

#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(Gameplay_UI_script) {}
