#include "core/collectible_script.h"

#include "core/PrefKeys.h"
#include "engine/core/Engine.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

TOVIKA_COMPONENT(collectible_script) {
  r.field("UIMode", &collectible_script::UIMode);
  r.field("tapeNumber", &collectible_script::tapeNumber);
}

void collectible_script::awake() { Init(); }

void collectible_script::Init() {
  tv::Engine& e = engine();
  tv::Button* button = getComponent<tv::Button>();
  if (button) UIMode = true;
  if (UIMode) {
    tapeString = PrefKeys::tape(tapeNumber).key;
    tempTapeNumString = std::to_string(tapeNumber);
    const bool found = PrefKeys::tape(tapeNumber).get(e.prefs()) == 1;
    if (button) button->interactable = found;
    tv::Transform* caption = transform()->childCount() > 0 ? transform()->child(0) : nullptr;
    if (tv::Text* t = caption ? caption->gameObject()->getComponent<tv::Text>() : nullptr) {
      t->text = found ? "#" + tempTapeNumString : "LOCKED";
      t->color = found ? tv::Color(1, 1, 1, 1) : tv::Color(0.5f, 0.5f, 0.5f, 1);
    }
    return;
  }
  // A level tape belongs to the level before it in the build list.
  tv::Scene* active = e.scenes().activeScene();
  tapeNumber = active ? active->buildIndex : 0;
  tapeString = PrefKeys::tape(tapeNumber - 1).key;
  tempTapeNumString = std::to_string(tapeNumber);
  spinning = true;
}

void collectible_script::fixedUpdate() {
  if (spinning) transform()->rotate(rotateAngle * rotateSpeed);
}
