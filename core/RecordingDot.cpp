/*
 * Fetches the object's own image once, as the component awakes.
 */
#include "core/RecordingDot.h"

#include "engine/scene/Registry.h"
#include "engine/ui/Graphic.h"

TOVIKA_COMPONENT(RecordingDot) {}

void RecordingDot::awake() { img = getComponent<tv::Image>(); }
