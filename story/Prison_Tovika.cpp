/*
 * Keeps a mesh hidden except for one frame after each random wait; the next pass of the endless
 * loop hides it again, and a missing mesh is tolerated.
 */
#include "story/Prison_Tovika.h"

#include "engine/core/Engine.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(Prison_Tovika) {}

void Prison_Tovika::start() {
  mr = gameObject()->getComponentInChildren<tv::MeshRenderer>();
  startRoutine(blinkRandomly());
}

tv::Routine Prison_Tovika::blinkRandomly() {
  for (;;) {
    if (mr) mr->setEnabled(false);
    co_await tv::wait::seconds(engine().random().range(5.0f, 20.0f));
    if (mr) mr->setEnabled(true);
    co_await tv::wait::nextFrame();
  }
}
