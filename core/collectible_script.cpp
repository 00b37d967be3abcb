/*
 * Runs an audio tape in one of two roles, chosen in Init: a menu button that shows whether its
 * tape was found, or a spinning pick-up in a level. The two meet in the preferences, where a
 * pick-up writes 1 under its tape key and the button reads it. The pick-up also opens the level's
 * goal when no other collectible is left.
 */
#include "core/collectible_script.h"

#include "core/CameraControl.h"
#include "core/EndGoal.h"
#include "core/PrefKeys.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Preferences.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

TOVIKA_COMPONENT(collectible_script) {
  r.field("UIMode", &collectible_script::UIMode);
  r.field("tapeNumber", &collectible_script::tapeNumber);
  r.field("clip", &collectible_script::clip);
}

// Init goes first because it may turn UIMode on; a menu button has no use for the goal or the
// camera.
void collectible_script::awake() {
  Init();
  if (UIMode) return;
  tv::Engine& e = engine();
  endPyramid = e.findWithTag("End");
  if (tv::GameObject* cam = e.findWithTag("MainCamera")) camControl = cam->getComponent<CameraControl>();
}

void collectible_script::Init() {
  tv::Engine& e = engine();
  tv::Button* button = getComponent<tv::Button>();
  // A button on the object settles the role, whatever the scene has saved in UIMode.
  if (button) UIMode = true;
  if (UIMode) {
    tapeString = PrefKeys::tape(tapeNumber).key;
    tempTapeNumString = std::to_string(tapeNumber);
    const bool found = PrefKeys::tape(tapeNumber).get(e.prefs()) == 1;
    if (button) button->interactable = found;
    tv::Transform* caption = transform()->childCount() > 0 ? transform()->child(0) : nullptr;
    if (tv::Text* t = caption ? caption->gameObject()->getComponent<tv::Text>() : nullptr) {
      // Child 0 is the caption; it shows, for example, "#4" in full white once tape 4 is found,
      // and a half transparent "LOCKED" until then.
      t->text = found ? "#" + tempTapeNumString : "LOCKED";
      t->color = found ? tv::Color(1, 1, 1, 1) : tv::Color(1, 1, 1, 0.5f);
    }
    return;
  }
  // A level tape belongs to the level before it in the build list.
  tv::Scene* active = e.scenes().activeScene();
  // This replaces the number set in the scene. At build index 5 tapeNumber is 5, but the key is
  // that of tape 4.
  tapeNumber = active ? active->buildIndex : 0;
  tapeString = PrefKeys::tape(tapeNumber - 1).key;
  tempTapeNumString = std::to_string(tapeNumber);
  rotateAngle = tv::Vec3(0, 1, 0);
  rotateSpeed = 1;
  spinning = true;
}

// Every tape shares the one source, so a new recording replaces the clip in it and starts from the
// beginning.
void collectible_script::PlayTape() {
  tv::GameObject* playerObj = engine().findWithTag("TapePlayer");
  tv::AudioSource* src = playerObj ? playerObj->getComponent<tv::AudioSource>() : nullptr;
  if (!src || !clip) {
    engine().log().warn("collectible_script: no tape player or recording for tape " + tempTapeNumString);
    return;
  }
  src->clip = clip;
  src->volume = 1;
  src->setTime(0);
  src->play();
}

void collectible_script::onTriggerEnter(tv::Collider& other) {
  if (UIMode || taken_ || !other.gameObject()->compareTag("Player")) return;
  // Set at once so that a second contact before the object is gone cannot count the tape twice.
  taken_ = true;
  tv::Engine& e = engine();
  e.prefs().setInt(tapeString, 1);
  // Tapes and terminals share the tag: the goal opens when this tape is the last of them.
  if (e.findAllWithTag("Collectible").size() == 1) {
    EndGoal* goal = endPyramid ? endPyramid->getComponent<EndGoal>() : nullptr;
    if (goal)
      goal->Unlock();
    else
      e.log().warn("collectible_script: no goal tagged \"End\" to open");
  }
  // Destroyed last: the count above still includes this tape, which is why 1 means that no other
  // is left.
  e.destroy(gameObject());
}

// Only Init's level branch sets spinning, so menu buttons stay still. The turn is per physics
// step, independent of the frame rate.
void collectible_script::fixedUpdate() {
  if (spinning) transform()->rotate(rotateAngle * rotateSpeed);
}
