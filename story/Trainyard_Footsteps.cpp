/*
 * Plays random footstep clips through the object's own audio source. start checks what the endless
 * routine needs and launches it; StopFootSteps ends it.
 */
#include "story/Trainyard_Footsteps.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/scene/Registry.h"

TOVIKA_COMPONENT(Trainyard_Footsteps) {
  r.field("footsteps_time", &Trainyard_Footsteps::footsteps_time);
  r.field("footstep_clips", &Trainyard_Footsteps::footstep_clips);
  r.method("StopFootSteps", &Trainyard_Footsteps::StopFootSteps);
}

void Trainyard_Footsteps::start() {
  // steps uses the source and indexes the list without checks of its own, so both must be there
  // before it starts.
  if (!getComponent<tv::AudioSource>() || footstep_clips.empty()) {
    engine().log().warn("Trainyard_Footsteps on " + gameObject()->name + ": no audio source or clips, no footsteps");
    return;
  }
  startRoutine(steps());
}

// Ends the loop at its wait; a clip already playing is not stopped here.
void Trainyard_Footsteps::StopFootSteps() { stopAllRoutines(); }

tv::Routine Trainyard_Footsteps::steps() {
  tv::AudioSource* s = getComponent<tv::AudioSource>();
  while (true) {
    s->clip = footstep_clips[static_cast<size_t>(engine().random().range(0, static_cast<int>(footstep_clips.size())))];
    s->stop();
    s->play();
    co_await tv::wait::seconds(footsteps_time);
  }
}
