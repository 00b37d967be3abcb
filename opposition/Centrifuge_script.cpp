/*
 * Eases a spin speed toward its target each physics step, depending on the wire group's power, and
 * adds it up into a yaw that update puts on the transform. The same step tilts the arms, decides
 * on the spin sound and then records the resulting state. InitiateRecall writes a recorded step
 * back into those live fields, and ExitRecall restarts the sound.
 */
#include "opposition/Centrifuge_script.h"

#include <cmath>

#include "core/Input_script.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/scene/Registry.h"
#include "opposition/WIres_parent.h"

TOVIKA_COMPONENT(Centrifuge_script) {
  r.field("spinSpeedThresh", &Centrifuge_script::spinSpeedThresh);
  r.field("spinSpeedRatio", &Centrifuge_script::spinSpeedRatio);
  r.field("wireParent_Obj", &Centrifuge_script::wireParent_Obj);
  r.field("children", &Centrifuge_script::children);
  r.field("audioFiles", &Centrifuge_script::audioFiles);
}

void Centrifuge_script::start() {
  tv::Engine& e = engine();
  yAngle = 0;
  if (tv::GameObject* g = wireParent_Obj.get()) wireParent_script = g->getComponent<WIres_parent>();
  if (!wireParent_script) e.log().warnf("centrifuge \"{}\" has no wire group; it stays still", gameObject()->name);
  // The order matches audioFiles: entries 0 to 3 are the whooshes and 4 is the spin sound. A short
  // list leaves the remaining references empty.
  tv::Ref<tv::AudioSource>* slots[] = {&whoosh1, &whoosh2, &whoosh3, &whoosh4, &total};
  for (size_t i = 0; i < 5; ++i)
    if (i < audioFiles.size())
      if (tv::GameObject* a = audioFiles[i].get()) *slots[i] = a->getComponent<tv::AudioSource>();
  if (!total)
    e.log().warnf("centrifuge \"{}\" has no spin sound (sound object 4); it spins silently", gameObject()->name);
  if (tv::GameObject* cam = e.findWithTag("MainCamera")) camInputScript = cam->getComponent<Input_script>();
  ResetPastFrames();
}

void Centrifuge_script::update() { transform()->setLocalEulerAngles(tv::Vec3(0, yAngle, 0)); }

void Centrifuge_script::fixedUpdate() {
  const float dt = engine().time().fixedDeltaTime();
  WIres_parent* group = wireParent_script.get();
  const float power = group ? group->powerLevel : 0.0f;
  // Each step closes a fixed share of the gap, so the change slows near the target. With a
  // threshold of 360, a start from rest gives 7.2, then 14.256; a rundown from 360 gives 356.4
  // first.
  if (power > 0.1f)
    spinSpeed = tv::math::lerp(spinSpeed, spinSpeedThresh, 0.02f);
  else
    spinSpeed = tv::math::lerp(spinSpeed, 0.0f, 0.01f);
  yAngle += spinSpeed * dt;
  // Whole turns are dropped, so the pose does not jump: 2001 becomes 201.
  if (yAngle > 2000) yAngle = std::fmod(yAngle, 360.0f);
  for (tv::GameObject* arm : tv::alive(children)) {
    const tv::Vec3 e = arm->transform().localEulerAngles();
    arm->transform().setLocalEulerAngles(tv::Vec3(std::fabs(spinSpeed) * spinSpeedRatio, e.y, 0));
  }
  audioCoolOff += dt;
  // The cool-off starts at 100, above the limit, so the first spin-up sounds at once.
  if (audioCoolOff > kSoundCoolOff && spinSpeed > prevSpinSpeed) {
    audioCoolOff = 0;
    if (tv::AudioSource* s = total.get()) {
      if (s->isPlaying()) s->setTime(0);
      s->play();
    }
  }
  prevSpinSpeed = spinSpeed;
  pastSpinSpeed.record(spinSpeed);
  pastYAngle.record(yAngle);
  pastAudioTime.record(total ? total->time() : 0.0f);
  pastAudioCoolOff.record(audioCoolOff);
}

void Centrifuge_script::ResetPastFrames() {
  if (!camInputScript)
    if (tv::GameObject* cam = engine().findWithTag("MainCamera")) camInputScript = cam->getComponent<Input_script>();
  Input_script* hub = camInputScript.get();
  pastFrames = hub ? hub->GetPastFrames() : Input_script::kUnsizedPastFrames;
  pastSpinSpeed.reset(pastFrames, 0.0f);
  pastYAngle.reset(pastFrames, yAngle);
  pastAudioTime.reset(pastFrames, 0.0f);
  pastAudioCoolOff.reset(pastFrames, audioCoolOff);
}

void Centrifuge_script::InitiateRecall(int frameNum) {
  // An inactive centrifuge or an empty history has no state to restore, and indexing must not be
  // reached.
  if (!gameObject()->activeInHierarchy() || pastSpinSpeed.empty()) return;
  recalling = true;
  spinSpeed = pastSpinSpeed[frameNum];
  yAngle = pastYAngle[frameNum];
  audioCoolOff = pastAudioCoolOff[frameNum];
  if (tv::AudioSource* s = total.get()) s->setTime(pastAudioTime[frameNum]);
}

void Centrifuge_script::ExitRecall() {
  if (tv::AudioSource* s = total.get()) s->play();
  recalling = false;
}
