/*
 * Finds the hub's sound sources by child position and plays them on request. start fills the
 * references, and until then the hub's Play methods stay silent, since each one tests for null.
 * update watches the avatar and swaps the ambience for the death sound once; deathPlayed holds
 * that back until Reset arms it again for the next life.
 */
#include "core/AudioScript.h"

#include <string>

#include "core/CubeMover.h"
#include "core/PrefKeys.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(AudioScript) { r.field("miniGameComplete", &AudioScript::miniGameComplete); }

namespace {
void playFromStart(tv::AudioSource* s) {
  if (!s) return;
  s->setTime(0);
  s->play();
}
}  // namespace

void AudioScript::start() {
  tv::Engine& e = engine();
  if (tv::GameObject* p = e.findWithTag("Player")) playerScript = p->getComponent<CubeMover>();

  tv::Transform* hub = transform();
  // The order of the hub's children matters, as a source is known only by its index. A missing one
  // is logged and left null.
  auto source = [&](int i) -> tv::AudioSource* {
    tv::Transform* c = hub->child(i);
    tv::AudioSource* s = c ? c->gameObject()->getComponent<tv::AudioSource>() : nullptr;
    if (!s) e.log().warn("sound hub: no audio source at child " + std::to_string(i));
    return s;
  };
  typing = source(kTyping);
  ambience = source(kAmbience);
  death = source(kDeath);
  fileCollected = source(kFileCollected);
  finishedRing = source(kFinishedRing);
  mA = source(kMirrorA);
  mB = source(kMirrorA + 1);
  mC = source(kMirrorA + 2);
  mD = source(kMirrorA + 3);
  gridGameSound = source(kGridGame);

  // Each level starts its ambience somewhere in the loop, so restarts never sound the same.
  if (tv::AudioSource* a = ambience.get()) {
    if (a->clip) a->setTime(e.random().range(0.0f, a->clip->length()));
    a->loop = true;
    startRoutine(ambienceFadeIn());
    a->play();
  }

  if (tv::GameObject* bgm = e.findWithTag("BGM")) BGM_Source = bgm->getComponent<tv::AudioSource>();
  if (PrefKeys::combinedLoadPoint.get(e.prefs()) > 0) startRoutine(BGM_volume_fade());
}

// Eleven steps, one a fixed step, from 0 to full volume in tenths.
tv::Routine AudioScript::ambienceFadeIn() {
  for (int i = 0; i <= 10; ++i) {
    if (tv::AudioSource* a = ambience.get()) a->volume = static_cast<float>(i) / 10.0f;
    co_await tv::wait::fixedStep();
  }
}

tv::Routine AudioScript::BGM_volume_fade() {
  if (!BGM_Source) co_return;
  const float target = PrefKeys::BGM_volume.get(engine().prefs());
  for (int i = 0; i <= 100; ++i) {
    tv::AudioSource* m = BGM_Source.get();
    if (!m) co_return;  // the loading scene may remove the music meanwhile
    // Each step starts from the volume already reached, so the shares compound: at i = 25 only
    // about 3% of the gap is left, and i = 100 lands on the target.
    m->volume = tv::math::lerp(m->volume, target, static_cast<float>(i) / 100.0f);
    co_await tv::wait::fixedStep();
  }
}

void AudioScript::update() {
  CubeMover* avatar = playerScript.get();
  if (avatar && !avatar->alive && !deathPlayed) {
    if (tv::AudioSource* d = death.get()) d->play();
    if (tv::AudioSource* a = ambience.get()) a->stop();
    deathPlayed = true;
  }
}

// The ambience comes back at once, without the fade. The death sound is rewound here because
// update plays it without setting its time.
void AudioScript::Reset() {
  deathPlayed = false;
  if (tv::AudioSource* a = ambience.get()) {
    a->loop = true;
    a->play();
  }
  if (tv::AudioSource* d = death.get()) {
    d->stop();
    d->setTime(0);
  }
}

void AudioScript::PlayTyping() { playFromStart(typing.get()); }

void AudioScript::PlayFileCollected() {
  if (tv::AudioSource* s = fileCollected.get()) s->play();
}

void AudioScript::PlayFinishedRingSound() {
  if (tv::AudioSource* s = finishedRing.get()) s->play();
}

void AudioScript::Play_MinigameComplete() {
  if (tv::AudioSource* s = miniGameComplete.get()) s->play();
}

void AudioScript::PlayMirrorSound() {
  tv::AudioSource* notes[] = {mA.get(), mB.get(), mC.get(), mD.get()};
  // Any number outside 1 to 4 starts the notes over, which keeps the index below within the array.
  if (mirrorSoundNum < 1 || mirrorSoundNum > 4) mirrorSoundNum = 1;
  if (tv::AudioSource* s = notes[mirrorSoundNum - 1]) s->play();
  // Steps 1, 2, 3, 4 and back to 1 (4 % 4 + 1), even when the note had no source to play.
  mirrorSoundNum = mirrorSoundNum % 4 + 1;
}

void AudioScript::ActivateChildren() {
  for (tv::GameObject* go : tv::alive(activeChilren)) go->setActive(true);
}
