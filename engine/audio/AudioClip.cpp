/*
 * Decodes sound files, from disk or from bytes in memory, into clips of interleaved float samples
 * by way of libsndfile. Both loaders open a handle and pass it to decode(), which checks the
 * format, reads in chunks and builds the clip through create(). Failures log a line and give a
 * null clip. Resource clips go through the engine's cache, and scene fields reach them by path.
 */
#include "engine/audio/AudioClip.h"

#include <sndfile.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/scene/Resources.h"

namespace tv {

namespace {

// Enough for a long music bed; a damaged header claiming more is cut here, not trusted.
constexpr sf_count_t kMaxSamples = 48000LL * 2 * 60 * 10;
constexpr int kMaxChannels = 8;

Log& logOr(Log* log) { return log ? *log : logger(); }

// Owns the handle from here on and closes it on each way out, so callers must not use it again.
std::shared_ptr<AudioClip> decode(SNDFILE* f, const SF_INFO& info, const std::string& name, Log* log) {
  // Checked first because the channel count sizes the chunk buffer and later divides the sample
  // total.
  if (info.channels <= 0 || info.channels > kMaxChannels || info.samplerate <= 0 || info.samplerate > 384000) {
    logOr(log).warn("audio: \"" + name + "\" has an unusable format; no clip");
    sf_close(f);
    return nullptr;
  }
  std::vector<float> data;
  std::vector<float> chunk(4096 * static_cast<size_t>(info.channels));
  sf_count_t got = 0;
  bool cut = false;
  while ((got = sf_readf_float(f, chunk.data(), 4096)) > 0) {
    size_t n = static_cast<size_t>(got) * static_cast<size_t>(info.channels);
    // The cap counts samples across channels: 57,600,000 are ten minutes of 48 kHz stereo or
    // twenty of mono. The chunk that would cross it is dropped whole, so the data still ends on a
    // full frame.
    if (static_cast<sf_count_t>(data.size() + n) > kMaxSamples) {
      cut = true;
      break;
    }
    data.insert(data.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(n));
  }
  // Read before closing, as the error belongs to the handle. An error after some samples keeps
  // what was decoded.
  int err = sf_error(f);
  sf_close(f);
  if (err != SF_ERR_NO_ERROR && data.empty()) {
    logOr(log).warn("audio: \"" + name + "\" could not be decoded; no clip");
    return nullptr;
  }
  if (cut) logOr(log).warn("audio: \"" + name + "\" is longer than a clip may be; cut short");
  int frames = static_cast<int>(data.size() / static_cast<size_t>(info.channels));
  auto clip = AudioClip::create(name, frames, info.channels, info.samplerate);
  // Replaces the silence from create() with a buffer of the same length, so frames times channels
  // still equals the data size.
  clip->data() = std::move(data);
  // Float files may hold values beyond full scale.
  for (float& s : clip->data()) s = std::clamp(s, -1.0f, 1.0f);
  return clip;
}

// Lets libsndfile read a string as if it were a file. It borrows the bytes, so the string must
// outlive the handle.
struct MemoryFile {
  const std::string* bytes;
  sf_count_t pos = 0;
};

sf_count_t memLength(void* user) { return static_cast<sf_count_t>(static_cast<MemoryFile*>(user)->bytes->size()); }
sf_count_t memSeek(sf_count_t offset, int whence, void* user) {
  auto* m = static_cast<MemoryFile*>(user);
  sf_count_t size = static_cast<sf_count_t>(m->bytes->size());
  sf_count_t to = whence == SEEK_SET ? offset : (whence == SEEK_CUR ? m->pos + offset : size + offset);
  // A seek outside the data stops at the nearest end, so pos stays within 0 and size.
  m->pos = std::clamp<sf_count_t>(to, 0, size);
  return m->pos;
}
sf_count_t memRead(void* ptr, sf_count_t count, void* user) {
  auto* m = static_cast<MemoryFile*>(user);
  sf_count_t size = static_cast<sf_count_t>(m->bytes->size());
  // Near the end it returns fewer bytes than asked: at position 90 of 100, a request for 64 gives
  // 10.
  sf_count_t n = std::max<sf_count_t>(0, std::min(count, size - m->pos));
  if (n > 0) std::memcpy(ptr, m->bytes->data() + m->pos, static_cast<size_t>(n));
  m->pos += n;
  return n;
}
// The handle is opened for reading, so this just fills its slot in the table.
sf_count_t memWrite(const void*, sf_count_t, void*) { return 0; }
sf_count_t memTell(void* user) { return static_cast<MemoryFile*>(user)->pos; }

}  // namespace

// Makes a silent clip and forces odd arguments into range: channels to between 1 and kMaxChannels,
// a frequency of zero or less to 44100, negative frames to 0.
std::shared_ptr<AudioClip> AudioClip::create(const std::string& name, int frames, int channels, int frequency) {
  auto c = std::make_shared<AudioClip>();
  c->name = name;
  c->channels_ = std::clamp(channels, 1, kMaxChannels);
  c->frequency_ = frequency > 0 ? frequency : 44100;
  c->frames_ = std::max(0, frames);
  c->data_.assign(static_cast<size_t>(c->frames_) * static_cast<size_t>(c->channels_), 0.0f);
  return c;
}

std::shared_ptr<AudioClip> AudioClip::loadFile(const std::string& fullPath, Log* log) {
  SF_INFO info{};
  SNDFILE* f = sf_open(fullPath.c_str(), SFM_READ, &info);
  if (!f) {
    // No handle exists after a failed open, so the null argument asks for the library's last open
    // error.
    logOr(log).warn("audio: cannot open \"" + fullPath + "\": " + sf_strerror(nullptr));
    return nullptr;
  }
  return decode(f, info, std::filesystem::path(fullPath).stem().string(), log);
}

std::shared_ptr<AudioClip> AudioClip::loadMemory(const std::string& bytes, const std::string& name, Log* log) {
  if (bytes.empty()) {
    logOr(log).warn("audio: \"" + name + "\" is empty; no clip");
    return nullptr;
  }
  MemoryFile m{&bytes};
  SF_VIRTUAL_IO io{memLength, memSeek, memRead, memWrite, memTell};
  SF_INFO info{};
  // The handle keeps pointers to `m` and the bytes; both stay alive because decode() closes it
  // before this function returns.
  SNDFILE* f = sf_open_virtual(&io, SFM_READ, &info, &m);
  if (!f) {
    logOr(log).warn("audio: \"" + name + "\" is not a sound file we can read");
    return nullptr;
  }
  return decode(f, info, name, log);
}

std::shared_ptr<AudioClip> AudioClip::fromResources(Engine& engine, const std::string& path) {
  // The prefix keeps sounds apart from other things cached under the same path.
  return engine.resources().cached<AudioClip>(
      "audioclip:" + path, [&](const std::string&) -> std::shared_ptr<AudioClip> {
        std::string full = engine.resources().resolve(path, {".wav", ".ogg", ".mp3", ".flac"});
        if (full.empty()) {
          engine.log().warn("audio: no sound resource \"" + path + "\"");
          return nullptr;
        }
        auto clip = loadFile(full, &engine.log());
        if (clip) clip->name = std::filesystem::path(path).stem().string();
        return clip;
      });
}

bool AudioClip::setData(const std::vector<float>& interleaved, int offsetFrames) {
  if (offsetFrames < 0) return false;
  size_t at = static_cast<size_t>(offsetFrames) * static_cast<size_t>(channels_);
  // Writes the whole block or nothing. A stereo clip of 100 frames holds 200 samples, so from
  // frame 90 at most 20 fit.
  if (at + interleaved.size() > data_.size()) return false;
  std::copy(interleaved.begin(), interleaved.end(), data_.begin() + static_cast<std::ptrdiff_t>(at));
  return true;
}

float AudioClip::sample(int frame, int channel) const {
  // Frames outside the clip read as silence. A channel past the last reads the last one, so a mono
  // clip gives both stereo sides the same sound.
  if (frame < 0 || frame >= frames_ || channel < 0) return 0;
  return data_[static_cast<size_t>(frame) * static_cast<size_t>(channels_) +
               static_cast<size_t>(std::min(channel, channels_ - 1))];
}

bool FieldCodec<std::shared_ptr<AudioClip>>::read(const Json& j, std::shared_ptr<AudioClip>& out, BindContext& ctx) {
  if (j.is_null()) {
    out.reset();
    return true;
  }
  if (!j.is_string() || !ctx.engine) return false;
  out = AudioClip::fromResources(*ctx.engine, j.get<std::string>());
  // A missing sound is reported but still counts as read, leaving the field null; false is for a
  // value that isn't a string or a context without an engine.
  if (!out) ctx.report("no sound at \"" + j.get<std::string>() + "\"");
  return true;
}

std::shared_ptr<AudioClip> decodeWebAudioClip(const std::string& bytes, const std::string& address) {
  // Keeps what follows the last slash, so "sounds/hit.ogg" gives "hit.ogg". With no slash, npos +
  // 1 wraps to 0 and the whole address is the name; a trailing slash leaves it empty, hence the
  // fallback.
  std::string name = address.substr(address.find_last_of('/') + 1);
  return AudioClip::loadMemory(bytes, name.empty() ? "download" : name);
}

}  // namespace tv
