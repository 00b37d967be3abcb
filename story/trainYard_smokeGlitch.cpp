/*
 * Hides the listed objects in awake, then on the player's entry shows them, sets the
 * trainyard_tovika figures it finds floating and swaps the footsteps for the walk-in sound.
 */
#include "story/trainYard_smokeGlitch.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Registry.h"
#include "story/Trainyard_Footsteps.h"
#include "story/trainyard_tovika.h"

TOVIKA_COMPONENT(trainYard_smokeGlitch) {
  r.field("activateObjects", &trainYard_smokeGlitch::activateObjects);
  r.field("disableBoxColliders", &trainYard_smokeGlitch::disableBoxColliders);
  r.field("train_player_walksInt_sound", &trainYard_smokeGlitch::train_player_walksInt_sound);
  r.field("footsteps_script", &trainYard_smokeGlitch::footsteps_script);
}

void trainYard_smokeGlitch::awake() {
  for (tv::GameObject* o : tv::live(activateObjects)) o->setActive(false);
}

void trainYard_smokeGlitch::onTriggerEnter(tv::Collider& other) {
  if (!other.gameObject()->compareTag("Player")) return;
  // A second entry would give the figures another levitation on top of the first, so the trigger's
  // own box must stay in this list.
  for (tv::BoxCollider* c : tv::live(disableBoxColliders)) c->setEnabled(false);
  // Looked up at entry rather than wired, so the scene needs no list of the figures.
  for (trainyard_tovika* f : engine().findObjectsOfType<trainyard_tovika>()) f->Start_Levitate();
  for (tv::GameObject* o : tv::live(activateObjects)) o->setActive(true);
  if (Trainyard_Footsteps* f = footsteps_script.get()) f->StopFootSteps();
  if (tv::AudioSource* s = train_player_walksInt_sound.get()) s->play();
}
