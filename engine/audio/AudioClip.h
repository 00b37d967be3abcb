#pragma once
// Decoded sound: interleaved float samples in -1..1. Files decode through libsndfile (wav, ogg,
// flac, mp3); a clip can also be made in code.
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Registry.h"

namespace tv {

class Engine;
class Log;

class AudioClip {
 public:
  // A silent clip of `frames` sample frames; fill it through samples() or setData.
  static std::shared_ptr<AudioClip> create(const std::string& name, int frames, int channels, int frequency);
  // Decodes a file; null and a log line when it is missing or not a sound.
  static std::shared_ptr<AudioClip> loadFile(const std::string& fullPath, Log* log = nullptr);
  // Decodes bytes in memory (a web reply); null and a log line when they are not a sound.
  static std::shared_ptr<AudioClip> loadMemory(const std::string& bytes, const std::string& name, Log* log = nullptr);
  // A resource under assets/ ("sounds/death" finds sounds/death.wav), decoded once per engine.
  static std::shared_ptr<AudioClip> fromResources(Engine& engine, const std::string& path);

  std::string name;
  int channels() const { return channels_; }
  int frequency() const { return frequency_; }
  int samples() const { return frames_; }  // sample frames per channel
  float length() const { return frequency_ > 0 ? static_cast<float>(frames_) / static_cast<float>(frequency_) : 0.0f; }
  std::vector<float>& data() { return data_; }
  const std::vector<float>& data() const { return data_; }
  // Copies interleaved samples in from a frame offset; false when they do not fit.
  bool setData(const std::vector<float>& interleaved, int offsetFrames);
  // One channel's sample at a frame (0 outside the clip).
  float sample(int frame, int channel) const;

 private:
  int channels_ = 1;
  int frequency_ = 44100;
  int frames_ = 0;
  std::vector<float> data_;
};

// Clip fields in scenes are resource paths: "clip": "sounds/death".
template <>
struct FieldCodec<std::shared_ptr<AudioClip>> {
  static bool read(const Json& j, std::shared_ptr<AudioClip>& out, BindContext& ctx);
  static void remap(std::shared_ptr<AudioClip>&, const CloneContext&) {}
};

// The reply of a sound request (wav, ogg, mp3, flac bytes) as a clip named after the last part
// of its address; null when the bytes are not a sound. The web server hands back bytes only.
std::shared_ptr<AudioClip> decodeWebAudioClip(const std::string& bytes, const std::string& address);

}  // namespace tv
