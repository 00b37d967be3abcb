#include "ui/QuitScene.h"

#include "core/Input_script.h"
#include "engine/core/Engine.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "ui/StartMenu_Cam.h"
#include "ui/UI_script.h"

TOVIKA_COMPONENT(QuitScene) { r.method("SceneUnload", &QuitScene::SceneUnload); }

void QuitScene::start() {
  UI_object = tv::Ref<tv::GameObject>(engine().findWithTag("UI"));
  if (UI_object) UI_object->setActive(false);
}

void QuitScene::SceneUnload() {
  tv::Engine& e = engine();
  if (UI_object) {
    UI_object->setActive(true);
    if (UI_script* hud = UI_object->getComponent<UI_script>()) hud->LocalizeUIChildren();
  }
  if (Input_script* input = e.findObjectOfType<Input_script>()) input->Local_Global_string_localize();
  // The extra menus opened this scene, so the camera goes back to them; opened from the files
  // overlay, the camera stays at the overlay, which is still open under this scene.
  if (StartMenu_Cam* cam = e.findObjectOfType<StartMenu_Cam>())
    if (!e.scenes().isLoaded("InfoTerminal")) cam->MoveToExtraMenus_NoTransition(true);
  if (tv::Scene* own = gameObject()->scene()) e.scenes().unloadSceneAsync(own);
}
