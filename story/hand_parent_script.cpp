/*
 * Places a hand behind the player, moves it each frame by agent or by plain translation, and keeps
 * the player marked as detected. awake() positions it and hides the button, start() raises the
 * player's hands_present flag and sets up the agent, and update() switches the object off once the
 * avatar has returned. Hands share that flag and the button, which onDisable() passes on or
 * releases.
 */
#include "story/hand_parent_script.h"

#include "core/CubeMover.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/scene/Registry.h"
#include "story/DreamReturnWatch.h"

TOVIKA_COMPONENT(hand_parent_script) {
  r.field("hand_reference", &hand_parent_script::hand_reference);
  r.field("followPlayer", &hand_parent_script::followPlayer);
}

void hand_parent_script::awake() {
  player = engine().findWithTag("Player");
  if (tv::GameObject* p = player.get()) {
    tv::Vec3 pos = transform()->position();
    // Only x changes. With the player at x = 100 the hand lands between 73 and 78.
    pos.x = p->transform().position().x - engine().random().range(kBehindMin, kBehindMax);
    transform()->setPosition(pos);
  }
  // Taken after the shift above, because start() puts a sweeping hand back here.
  placed_ = transform()->position();
  if (tv::GameObject* b = engine().find("RewindButton")) {
    b->setActive(false);
    rewindButton_obj = b;
  }
}

void hand_parent_script::start() {
  agent = getComponent<tv::NavMeshAgent>();
  if (tv::GameObject* p = player.get()) player_script = p->getComponent<CubeMover>();
  if (CubeMover* m = player_script.get()) m->hands_present = true;
  // onDisable() does its work only for a hand that has got this far.
  counted_ = true;
  dream = dream::controllerOf(gameObject());
  if (tv::GameObject* ref = hand_reference.get()) ref->transform().setLocalPosition(tv::Vec3(0, -0.076f, -1));
  if (tv::NavMeshAgent* a = agent.get()) {
    a->setDestination(transform()->position() + tv::Vec3(300, 0, 0));
    a->speed = 5;
    if (!followPlayer) {
      // Switched off so that the agent does not compete with the translation in update().
      a->setEnabled(false);
      // Its agent may have set it on the mesh meanwhile; a sweeping hand keeps its own height.
      transform()->setPosition(placed_);
    }
  }
}

void hand_parent_script::update() {
  // The dream has put the avatar back beside its station: the chase is over.
  if (dream::avatarReturned(dream.get())) {
    gameObject()->setActive(false);
    // Leaves before the last line, so the player is not marked as detected again this frame.
    return;
  }
  if (followPlayer) {
    // Sent again every frame because the player moves.
    if (tv::NavMeshAgent* a = agent.get(); a && player) a->setDestination(player->transform().position());
    if (tv::GameObject* ref = hand_reference.get())
      ref->transform().setLocalEulerAngles(tv::Vec3(0, 0, 270) - transform()->localEulerAngles());
  } else {
    transform()->translate(tv::Vec3(kSweepSpeed * engine().time().deltaTime(), 0, 0), true);
  }
  // Renewed every frame, whichever way the hand moves.
  if (CubeMover* m = player_script.get()) m->detected = true;
}

// The dream's return switches its hands off, or the scene's unload takes them: the last one
// leaving hands the level back unseen, with its rewind button.
void hand_parent_script::onDisable() {
  if (!counted_) return;
  // Cleared at once, so a second disable does nothing and no other hand can choose this one as
  // heir.
  counted_ = false;
  hand_parent_script* heir = nullptr;
  // An heir must have run start(), be active and not be due for destruction, or the button could
  // pass to a hand that is itself leaving. If several qualify, the last in the list is taken.
  for (hand_parent_script* h : engine().findObjectsOfType<hand_parent_script>())
    if (h != this && h->counted_ && h->isActiveAndEnabled() && !h->gameObject()->destroyRequested()) heir = h;
  if (heir) {
    // An heir that already holds the button keeps its own reference.
    if (!heir->rewindButton_obj) heir->rewindButton_obj = rewindButton_obj;
  } else {
    if (CubeMover* m = player_script.get()) m->hands_present = false;
    if (tv::GameObject* b = rewindButton_obj.get()) b->setActive(true);
  }
  rewindButton_obj = nullptr;
}

tv::Routine hand_parent_script::Speed_Jitter() {
  while (true) {
    if (tv::NavMeshAgent* a = agent.get()) a->speed = engine().random().range(3.0f, 4.5f);
    co_await tv::wait::seconds(0.5f);
  }
}
