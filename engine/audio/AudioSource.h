#pragma once
// A sound player on an object. Playheads move by pitch x real frame time, the same with or
// without a sound device, so what a test reads is what a player hears. A negative pitch plays
// backwards; a backwards source reaching the start stops, or wraps to the end when looping.
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/core/Component.h"

namespace tv {

class AudioSource : public Component {
 public:
  AudioSource();  // named even when added in code, so copies of its object keep it
  std::shared_ptr<AudioClip> clip;
  float volume = 1;  // 0..1
  float pitch = 1;   // -3..3; negative plays backwards, 0 holds the playhead
  bool loop = false;
  bool playOnAwake = true;
  bool mute = false;
  std::shared_ptr<AudioMixerGroup> outputGroup;

  // Starts the clip: from where time was last set, else from the start (from the end when the
  // pitch is negative). Playing again restarts.
  void play();
  void pause();
  void unPause();
  void stop();  // back to the start; one-shots end too
  // Plays a clip over whatever plays, at this source's pitch and volume times the scale.
  void playOneShot(std::shared_ptr<AudioClip> shot, float volumeScale = 1);
  bool isPlaying() const { return playing_ || !oneShots_.empty(); }
  bool isPaused() const { return paused_; }

  // The playhead, in seconds or sample frames of the clip.
  float time() const;
  void setTime(float seconds);
  int timeSamples() const;
  void setTimeSamples(int frames);

  // The engine's audio server calls these.
  void advance(float realDt);
  // Adds this frame's sound to a stereo buffer at `rate`, from the playhead onward (no advance).
  void mixInto(float* stereo, int frames, int rate, float gain) const;
  float gain() const;  // volume x group, 0 when muted

  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  struct Voice {
    std::shared_ptr<AudioClip> clip;
    double pos = 0;
    float scale = 1;
  };
  static bool step(double& pos, double delta, int frames, bool loop);
  static void render(const AudioClip& c, double pos, double stepPerFrame, bool loop, float gain, float* stereo,
                     int frames);
  float clampedPitch() const;

  double pos_ = 0;  // in clip frames
  bool playing_ = false;
  bool paused_ = false;
  bool seeked_ = false;  // time was set since the last play or stop
  std::vector<Voice> oneShots_;
};

}  // namespace tv
