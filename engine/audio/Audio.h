#pragma once
// The audio server: our own mixer over SDL's audio device. Each frame, after everything else,
// every playing source moves its playhead by pitch x real frame time; with a device, that same
// stretch of sound is mixed on the main thread and queued to SDL. Without one (headless runs,
// machines without sound) the null device hears nothing and the playheads still move.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Service.h"

namespace tv {

class Engine;

class Audio : public Service {
 public:
  // Adds the audio server. With `openDevice` it tries SDL's default output and falls back to the
  // null device with a log line.
  static Audio* install(Engine& engine, bool openDevice = false);
  Audio(Engine& engine, bool openDevice);
  ~Audio() override;

  bool hasDevice() const { return device_ != 0; }
  int deviceRate() const { return rate_; }
  const std::string& deviceName() const { return deviceName_; }

  // A mixer group by name, made on first use; `parent` names the group it nests in.
  std::shared_ptr<AudioMixerGroup> group(const std::string& name, const std::string& parent = "");
  float masterVolume = 1;
  bool pause = false;  // holds every playhead (and the sound)

  float listenerVolume() const;
  const std::vector<AudioSource*>& sources() const { return sources_; }

  // Mixes what the sources play next into an interleaved stereo buffer (no playhead moves).
  void mix(float* stereo, int frames, int rate) const;
  // Moves every playing source on by real seconds (the frame does this itself).
  void advance(float realDt);

  void endFrame(Engine& engine) override;
  void shutdown(Engine& engine) override;

  // Sources and listeners sign in and out as they are enabled and disabled.
  void add(AudioSource* s);
  void remove(AudioSource* s);
  void add(AudioListener* l);
  void remove(AudioListener* l);

 private:
  void closeDevice();
  Engine& engine_;
  std::vector<AudioSource*> sources_;
  std::vector<AudioSource*> advancing_;  // advance()'s copy of sources_
  std::vector<AudioListener*> listeners_;
  std::map<std::string, std::shared_ptr<AudioMixerGroup>> groups_;
  unsigned int device_ = 0;  // SDL_AudioDeviceID, 0 for the null device
  bool sdlAudio_ = false;
  int rate_ = 0;
  std::string deviceName_ = "null";
  double carry_ = 0;  // fraction of a device frame left from the last frame
  std::vector<float> buffer_;
};

}  // namespace tv
