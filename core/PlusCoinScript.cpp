/*
 * Runs the plus-coins: the parent numbers its coins on creation, and each coin uses that number in
 * start to build its save key and hide itself if already collected. Until then it spins, and the
 * player's touch grants the point, records the coin and plays the shrink animation. The numbering
 * has to come before a coin's start, or the coin would use the key of number 0.
 */
#include "core/PlusCoinScript.h"

#include "core/PickupRise.h"
#include "core/PrefKeys.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Preferences.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Graphic.h"

TOVIKA_COMPONENT(PlusCoinScript) { r.field("canvasObj", &PlusCoinScript::canvasObj); }

TOVIKA_COMPONENT(PlusCoinParent) {}

void PlusCoinParent::awake() {
  plusCoinScripts.clear();
  int n = 0;
  // Numbers start at 1 in the order the children are found, so reordering coins in the scene makes
  // old saves refer to different ones.
  for (PlusCoinScript* c : gameObject()->getComponentsInChildren<PlusCoinScript>(true)) {
    c->number = ++n;
    plusCoinScripts.emplace_back(c);
  }
}

void PlusCoinScript::start() {
  tv::Engine& e = engine();
  if (canvasObj) canvasObj->setActive(false);
  boxCol = getComponent<tv::BoxCollider>();
  tv::Transform* t = transform();
  childMeshObj_trans = t->childCount() > 0 ? t->child(0)->gameObject() : nullptr;
  if (canvasObj && canvasObj->transform().childCount() > 0)
    canvas_text = canvasObj->transform().child(0)->gameObject()->getComponent<tv::Text>();
  if (!canvas_text) e.log().warn("PlusCoinScript " + gameObject()->name + ": no caption");
  player = e.findWithTag("Player");
  saveString = PrefKeys::plusCoin(number).key;
  if (e.prefs().getInt(saveString, 0) == 1) gameObject()->setActive(false);
  spriteObj = t->childCount() > 2 ? t->child(2)->gameObject() : nullptr;
}

void PlusCoinScript::update() {
  // 75 degrees per second, a full turn in 4.8 seconds whatever the frame rate.
  yAngle += engine().time().deltaTime() * 75;
  const tv::Vec3 now = transform()->localEulerAngles();
  transform()->setLocalEulerAngles(tv::Vec3(now.x, yAngle, 0));
}

void PlusCoinScript::onTriggerEnter(tv::Collider& other) {
  if (collected_ || !other.gameObject()->compareTag("Player")) return;
  collected_ = true;
  tv::Engine& e = engine();
  if (boxCol) boxCol->setEnabled(false);
  if (canvas_text) canvas_text->text = "UPGRADE ++";
  if (canvasObj) canvasObj->setActive(true);
  if (spriteObj) spriteObj->setActive(false);
  // The point is given before the animation, so leaving early never loses it.
  PrefKeys::surveyPoints.set(e.prefs(), PrefKeys::surveyPoints.get(e.prefs()) + 1);
  // This is the key start reads; while it holds 1, the coin hides itself on later loads and cannot
  // give its point again.
  e.prefs().setInt(saveString, 1);
  std::vector<tv::Transform*> parts;
  // Only the coin mesh shrinks; without one the list is empty and the caption alone fades.
  if (childMeshObj_trans) parts.push_back(&childMeshObj_trans->transform());
  startRoutine(pickup::ShrinkAndRise(pickup::PartsOf(parts), canvas_text, [this] {
    if (canvasObj) canvasObj->setActive(false);
    gameObject()->setActive(false);
  }));
}
