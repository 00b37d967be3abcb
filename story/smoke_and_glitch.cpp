/*
 * Answers the player's entry by starting smoke, glitch and the Move routine together, so the
 * avatar jumps while the effects are already under way. Move waits, relocates the avatar through
 * DreamTeleport, and only then shuts down the collider, component or object as the flags ask. The
 * graveyard event is looked up after Move has started, so a failed lookup only logs a warning and
 * the teleport goes on.
 */
#include "story/smoke_and_glitch.h"

#include "core/Input_script.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(smoke_and_glitch) {
  r.field("particleSys", &smoke_and_glitch::particleSys);
  r.field("teleport_destination", &smoke_and_glitch::teleport_destination);
  r.field("glitchTimer", &smoke_and_glitch::glitchTimer);
  r.field("disableSelfAfter", &smoke_and_glitch::disableSelfAfter);
  r.field("graveyard", &smoke_and_glitch::graveyard);
  r.field("trippyArea_script", &smoke_and_glitch::trippyArea_script);
}

void smoke_and_glitch::start() {
  if (particleSys) particleSys->setActive(false);
}

void smoke_and_glitch::onTriggerEnter(tv::Collider& other) {
  if (other.gameObject()->tag != "Player") return;
  tv::Engine& e = engine();
  if (particleSys) particleSys->setActive(true);
  if (Input_script* input = e.findObjectOfType<Input_script>()) input->StartGlitch_Coroutine(glitchTimer);
  startRoutine(Move());
  if (graveyard) {
    if (auto* box = getComponent<tv::BoxCollider>()) box->setIsTrigger(false);
    StartGraveyardEvent();
  }
}

void smoke_and_glitch::StartGraveyardEvent() {
  tv::GameObject* target = trippyArea_script.get();
  tv::Component* event = target ? tv::componentOf(target, "TrippyArea") : nullptr;
  const tv::TypeInfo* info = tv::ComponentRegistry::global().find("TrippyArea");
  // With no type info the handler is a default iterator, which must not be compared; the test
  // below checks info first.
  auto handler = info ? info->methods.find("Start_TriggerEvent") : decltype(info->methods.end()){};
  if (!event || !info || handler == info->methods.end()) {
    engine().log().warn("smoke_and_glitch on " + gameObject()->name + ": no graveyard event to start");
    return;
  }
  handler->second(*event, tv::Json());
}

tv::Routine smoke_and_glitch::Move() {
  co_await tv::wait::seconds(secondsToTeleport);
  avatar_.Find(engine());
  avatar_.SwitchAvatar(false);
  // The offset is in world axes, not turned with the trigger: from (10, 0, 5) an offset of (0, 0,
  // 20) lands at (10, 0, 25).
  avatar_.PlaceAvatar(transform()->position() + teleport_destination);
  avatar_.SwitchAvatar(true);
  if (disableSelfAfter) {
    if (auto* box = getComponent<tv::BoxCollider>()) box->setEnabled(false);
  }
  if (graveyard) setEnabled(false);
  if (disableSelfAfter) gameObject()->setActive(false);
}
