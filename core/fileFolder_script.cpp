/*
 * Numbers the folders under a parent, hides the ones already collected and runs the pick-up of the
 * rest. The parent's awake() hands out the numbers and start() turns a folder's number into its
 * preference key, so numbering has to come first. A touch by the player stores 1 under that key,
 * which the folder's next start() reads to switch itself off.
 */
#include "core/fileFolder_script.h"

#include "core/AudioScript.h"
#include "core/LocalizationJSONParser.h"
#include "core/PickupRise.h"
#include "core/PrefKeys.h"
#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Preferences.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Registry.h"
#include "engine/text/TextServices.h"
#include "engine/ui/Graphic.h"

TOVIKA_COMPONENT(fileFolder_script) {
  r.field("boxCol", &fileFolder_script::boxCol);
  r.field("children", &fileFolder_script::children);
  r.field("sr_obj", &fileFolder_script::sr_obj);
  r.field("particleSys", &fileFolder_script::particleSys);
  r.field("canvasObj", &fileFolder_script::canvasObj);
  r.field("canvas_text", &fileFolder_script::canvas_text);
  r.field("localizedFont", &fileFolder_script::localizedFont);
}

TOVIKA_COMPONENT(fileFolder_parent) {}

void fileFolder_parent::awake() {
  fileFolder_children.clear();
  int n = 0;
  // The order of the folders in the scene fixes their numbers, and so their keys.
  for (fileFolder_script* f : gameObject()->getComponentsInChildren<fileFolder_script>(true)) {
    // Counting starts at 1, so the third folder found is 3. Put a new one ahead of it and it
    // becomes 4, reading the save that belonged to the old number 4.
    f->number = ++n;
    fileFolder_children.emplace_back(f);
  }
}

// Takes the same number that awake() assigns. A folder already started does not notice, since the
// key is read only in start().
void fileFolder_parent::RESET_SAVES(int n) { PrefKeys::fileFolder(n).set(0); }

void fileFolder_script::start() {
  tv::Engine& e = engine();
  if (canvasObj) {
    canvasObj->setActive(false);
    canvasPos = canvasObj->transform().position();
  }
  saveString = PrefKeys::fileFolder(number).key;
  // A key never written reads as 0, meaning not found yet. The caption is hidden above this
  // return, and the lookups below are skipped for a collected folder.
  if (e.prefs().getInt(saveString, 0) == 1) {
    gameObject()->setActive(false);
    return;
  }
  if (particleSys) particleSys->stop();
  player = e.findWithTag("Player");
  if (tv::GameObject* a = e.findWithTag("AudioFolder")) audioScript = a->getComponent<AudioScript>();
  const std::string lang = PrefKeys::language.get(e.prefs());
  logText = LocalizationJSONParser::Return_LocalizedText(LocalizationJSONParser::UI, 34, lang);
  if (!tv::format::contains(tv::text::toLower(lang), "en") && canvas_text) canvas_text->font = localizedFont;
  if (!canvasObj || !canvas_text) e.log().warn("fileFolder_script " + gameObject()->name + ": no caption");
}

void fileFolder_script::update() {
  yAngle += engine().time().deltaTime() * 75;
  transform()->setLocalEulerAngles(tv::Vec3(0, yAngle, 0));
}

void fileFolder_script::onTriggerEnter(tv::Collider& other) {
  if (collected_ || !other.gameObject()->compareTag("Player")) return;
  // Set at once because the folder stays active while it shrinks, and a second contact would
  // otherwise start the routine again.
  collected_ = true;
  tv::Engine& e = engine();
  if (boxCol) boxCol->setEnabled(false);
  if (canvas_text) canvas_text->text = logText + " - " + std::to_string(number);
  if (audioScript) audioScript->PlayFileCollected();
  // Stored before the animation, so the find does not depend on the routine reaching its end.
  e.prefs().setInt(saveString, 1);
  if (sr_obj) sr_obj->setActive(false);
  if (canvasObj) canvasObj->setActive(true);
  std::vector<tv::Transform*> parts;
  for (tv::GameObject* go : tv::alive(children)) parts.push_back(&go->transform());
  startRoutine(pickup::ShrinkAndRise(pickup::PartsOf(parts), canvas_text, [this] {
    if (canvasObj) canvasObj->setActive(false);
    gameObject()->setActive(false);
  }));
}
