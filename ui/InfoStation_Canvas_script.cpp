#include "ui/InfoStation_Canvas_script.h"

#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(InfoStation_Canvas_script) { r.field("readyToPlay", &InfoStation_Canvas_script::readyToPlay); }

void InfoStation_Canvas_script::Exit() { exiting = true; }
