/*
 * Loads scene index 0 when its registered method is called, and keeps no state.
 */
#include "story/HK_canvas_script.h"

#include "engine/core/Engine.h"
#include "engine/scene/Registry.h"
#include "engine/scene/SceneManager.h"

TOVIKA_COMPONENT(HK_canvas_script) { r.method("GoBackToStartScene", &HK_canvas_script::GoBackToStartScene); }

void HK_canvas_script::GoBackToStartScene() { engine().scenes().loadScene(0); }
