/*
 * Pushes its object along x toward the player at a speed redrawn every frame, and reacts when the
 * player collides with it. Without a Player found at start, it stays where it is.
 */
#include "story/Hand_reference_script.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/scene/Registry.h"
#include "story/backToReality.h"

TOVIKA_COMPONENT(Hand_reference_script) {
  r.field("b_t_r_script", &Hand_reference_script::b_t_r_script);
  r.field("playerWalksIn_audio", &Hand_reference_script::playerWalksIn_audio);
}

void Hand_reference_script::start() { player = engine().findWithTag("Player"); }

void Hand_reference_script::update() {
  tv::GameObject* p = player.get();
  if (!p) return;
  // There is no dead zone: an equal x counts as left, so once level with the player the object
  // jitters around that x, by up to about 0.19 units a frame at 60 frames a second.
  movementDirection = p->transform().position().x > transform()->position().x ? kSpeed : -kSpeed;
  // Both bounds carry the sign of the direction, giving 5.75 to 11.5 going right and -5.75 to
  // -11.5 going left.
  const float s = engine().random().range(movementDirection / 2, movementDirection);
  transform()->translate(tv::Vec3(engine().time().deltaTime() * s, 0, 0), true);
}

void Hand_reference_script::onCollisionEnter(const tv::Collision& c) {
  if (!c.gameObject || !c.gameObject->compareTag("Player")) return;
  if (backToReality* b = b_t_r_script.get()) b->StartTimerBackToReality();
  if (tv::AudioSource* s = playerWalksIn_audio.get()) {
    // Every new contact jumps the sound to this point again, even while it is already playing.
    s->setTime(kWalkInJump);
    if (!s->isPlaying()) s->play();
  }
}
