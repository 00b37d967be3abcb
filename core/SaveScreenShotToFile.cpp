/*
 * Registers four of the component's five fields under their own names; frameCounter is left out
 * and starts at 0.
 */
#include "core/SaveScreenShotToFile.h"

#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(SaveScreenShotToFile) {
  r.field("picNum", &SaveScreenShotToFile::picNum);
  r.field("disableObj", &SaveScreenShotToFile::disableObj);
  r.field("takeAPic", &SaveScreenShotToFile::takeAPic);
  r.field("folder_String", &SaveScreenShotToFile::folder_String);
}
