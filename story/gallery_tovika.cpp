/*
 * Polls the distance to the tagged player and, when it first drops below kNear, sets off a
 * particle burst, a sound and a five-second dissolve. start() caches the references and gives the
 * renderer a private material; update() latches playerActivated and launches DissipateMaterial(),
 * which then changes that material frame by frame.
 */
#include "story/gallery_tovika.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(gallery_tovika) { r.field("particleSys", &gallery_tovika::particleSys); }

void gallery_tovika::start() {
  tv::Engine& e = engine();
  player_ = e.findWithTag("Player");
  playerTrans = player_ ? &player_->transform() : nullptr;
  thisTrans = transform();
  smr = gameObject()->getComponentInChildren<tv::MeshRenderer>();
  asource = gameObject()->getComponentInChildren<tv::AudioSource>();
  // A system already set through the registered field is kept; the search is only the fallback.
  if (!particleSys) particleSys = gameObject()->getComponentInChildren<tv::ParticleSystem>(true);
  if (tv::MeshRenderer* r = smr.get(); r && r->sharedMaterial()) {
    // Its own copy in every slot, so the dissolve of one figure leaves the others whole.
    copiedMat = std::make_shared<tv::Material>(*r->sharedMaterial());
    for (auto& m : r->materials) m = copiedMat;
  }
}

void gallery_tovika::update() {
  if (playerActivated || !player_) return;
  if (tv::math::distance(playerTrans->position(), thisTrans->position()) >= kNear) return;
  // Latched before the effects start, so later frames leave at the first test and the routine is
  // started once.
  playerActivated = true;
  if (tv::ParticleSystem* ps = particleSys.get()) {
    ps->gameObject()->setActive(true);
    ps->play();
  }
  startRoutine(DissipateMaterial());
  if (tv::AudioSource* a = asource.get()) {
    a->pitch = engine().random().range(0.6f, 1.0f);
    a->play();
  }
}

tv::Routine gallery_tovika::DissipateMaterial() {
  tv::Engine& e = engine();
  for (float t = 0; t < kDissolveSeconds;) {
    // Linear in time: at t = 2.5 of 5 s the offset is 0.8 of 1.6.
    if (copiedMat) copiedMat->setFloat("_ClipOffset", tv::math::lerp(0.0f, kClipEnd, t / kDissolveSeconds));
    co_await tv::wait::endOfFrame();
    t += e.time().deltaTime();
  }
}
