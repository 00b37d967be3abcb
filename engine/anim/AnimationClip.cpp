/*
 * Stores animation keys in tracks found by path and turns a time in seconds into a pose for one
 * track. The JSON reader adds keys through the same methods as other code, which keeps every list
 * they fill in time order; the search and the duration both depend on that. Sampling first maps
 * the time into the clip, by looping or clamping, and then blends the two keys around it. Clips
 * loaded by path go through the resource cache.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/scene/JsonText.h"
#include "engine/scene/Resources.h"

namespace tv {

namespace {
// A key goes in after those with the same time, so duplicates keep the order they were added in.
// Adding time 1 to 0, 1, 2 puts it at index 2.
template <class K>
void insertSorted(std::vector<K>& keys, const K& k) {
  auto it = std::upper_bound(keys.begin(), keys.end(), k.time, [](float t, const K& e) { return t < e.time; });
  keys.insert(it, k);
}

// Index of the key at or before t, and the blend toward the next one.
template <class K>
void locate(const std::vector<K>& keys, float t, size_t& i, float& f) {
  // The list must not be empty, which sample checks beforehand. Times before the first key hold
  // its value.
  if (t <= keys.front().time) {
    i = 0;
    f = 0;
    return;
  }
  if (t >= keys.back().time) {
    i = keys.size() - 1;
    // A zero blend at the last key tells the samplers not to read the key after it.
    f = 0;
    return;
  }
  // Here t lies strictly between the first and last times, so a later key exists and i + 1 is
  // valid. With keys at 0, 1 and 3 and t = 1.5, i is 1 and f is 0.25. If several keys share the
  // time t, the last of them is chosen.
  auto it = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const K& e) { return v < e.time; });
  i = static_cast<size_t>(it - keys.begin()) - 1;
  float span = keys[i + 1].time - keys[i].time;
  f = span > 0 ? (t - keys[i].time) / span : 0;
}

Vec3 sampleVec(const std::vector<VectorKey>& keys, float t) {
  size_t i;
  float f;
  locate(keys, t, i, f);
  // Must come before the blend, since keys[i + 1] may not exist when f is 0.
  if (f == 0) return keys[i].value;
  return keys[i].value + (keys[i + 1].value - keys[i].value) * f;
}

Quat sampleRot(const std::vector<RotationKey>& keys, float t) {
  size_t i;
  float f;
  locate(keys, t, i, f);
  if (f == 0) return keys[i].value;
  // Spherical blending turns at an even rate and keeps the result a unit rotation, which a plain
  // blend of components would not.
  return glm::slerp(keys[i].value, keys[i + 1].value, f);
}

// Sorted lists make the last key the latest one. A track without keys gives 0.
float lastKeyTime(const ClipTrack& t) {
  float m = 0;
  if (!t.position.empty()) m = std::max(m, t.position.back().time);
  if (!t.rotation.empty()) m = std::max(m, t.rotation.back().time);
  if (!t.scale.empty()) m = std::max(m, t.scale.back().time);
  return m;
}
}  // namespace

// A positive length wins, even if keys lie beyond it; otherwise the latest key of any track
// decides. A result of 0.0001 or less becomes 1, so localTime never divides by zero.
float AnimationClip::duration() const {
  float l = length;
  if (l <= 0)
    for (auto& t : tracks) l = std::max(l, lastKeyTime(t));
  return l > 1e-4f ? l : 1.0f;
}

// Returns the track for the path and adds an empty one on first use, so repeated calls don't
// create duplicates.
ClipTrack& AnimationClip::track(const std::string& path) {
  for (auto& t : tracks)
    if (t.path == path) return t;
  tracks.push_back(ClipTrack{path, {}, {}, {}});
  return tracks.back();
}

void AnimationClip::addPositionKey(const std::string& path, float time, const Vec3& p) {
  insertSorted(track(path).position, VectorKey{time, p});
}
void AnimationClip::addRotationKey(const std::string& path, float time, const Vec3& e) {
  // Angles become a quaternion when the key is added, so sampling can blend rotations directly.
  insertSorted(track(path).rotation, RotationKey{time, math::euler(e)});
}
void AnimationClip::addScaleKey(const std::string& path, float time, const Vec3& s) {
  insertSorted(track(path).scale, VectorKey{time, s});
}

float AnimationClip::localTime(float seconds) const {
  float d = duration();
  if (loop) {
    float t = std::fmod(seconds, d);
    // The remainder keeps the sign of the input. In a clip of 2 seconds, -0.5 stays -0.5 and is
    // lifted to 1.5, while 5 gives 1.
    return t < 0 ? t + d : t;
  }
  return math::clamp(seconds, 0.0f, d);
}

// Channels without keys keep their has-flag unset, so a caller can tell them from a keyed value
// and leave that part of the target alone.
TrackPose AnimationClip::sample(const ClipTrack& t, float seconds) const {
  TrackPose p;
  float lt = localTime(seconds);
  if (!t.position.empty()) {
    p.position = sampleVec(t.position, lt);
    p.hasPosition = true;
  }
  if (!t.rotation.empty()) {
    p.rotation = sampleRot(t.rotation, lt);
    p.hasRotation = true;
  }
  if (!t.scale.empty()) {
    p.scale = sampleVec(t.scale, lt);
    p.hasScale = true;
  }
  return p;
}

// Never returns null. Malformed parts are skipped and the rest is kept, so a clip may come back
// with few keys or none.
std::shared_ptr<AnimationClip> AnimationClip::fromJson(const nlohmann::json& j, const std::string& what) {
  auto clip = std::make_shared<AnimationClip>();
  clip->name = what;
  if (!j.is_object()) {
    logger().warn("clip \"" + what + "\" is not a JSON object");
    return clip;
  }
  if (j.contains("name") && j["name"].is_string()) clip->name = j["name"].get<std::string>();
  // An optional field of the wrong type is ignored without a warning and the clip keeps its
  // default.
  if (j.contains("length") && j["length"].is_number()) clip->length = j["length"].get<float>();
  if (j.contains("loop") && j["loop"].is_boolean()) clip->loop = j["loop"].get<bool>();
  if (j.contains("forwardSpeed") && j["forwardSpeed"].is_number()) {
    float v = j["forwardSpeed"].get<float>();
    // A JSON number can be too large for a float, as 1e39 is, and would arrive as infinity.
    if (std::isfinite(v))
      clip->forwardSpeed = v;
    else
      logger().warn("clip \"" + what + "\": forwardSpeed is not finite");
  }
  if (!j.contains("tracks")) return clip;
  if (!j["tracks"].is_array()) {
    logger().warn("clip \"" + what + "\": \"tracks\" is not a list");
    return clip;
  }
  // Checks the whole shape before converting, because get throws on a value of the wrong type. The
  // outputs are written only when every check has passed.
  auto readKey = [&](const nlohmann::json& k, float& t, Vec3& v) {
    if (!k.is_array() || k.size() != 2 || !k[0].is_number() || !k[1].is_array() || k[1].size() != 3) return false;
    for (int i = 0; i < 3; ++i)
      if (!k[1][static_cast<size_t>(i)].is_number()) return false;
    t = k[0].get<float>();
    v = Vec3(k[1][0].get<float>(), k[1][1].get<float>(), k[1][2].get<float>());
    return true;
  };
  for (auto& tj : j["tracks"]) {
    if (!tj.is_object()) {
      logger().warn("clip \"" + what + "\": a track is not an object");
      continue;
    }
    std::string path = tj.contains("path") && tj["path"].is_string() ? tj["path"].get<std::string>() : "";
    // Made up front, so the track exists even if none of its keys can be read.
    clip->track(path);
    for (const char* part : {"position", "rotation", "scale"}) {
      if (!tj.contains(part)) continue;
      if (!tj[part].is_array()) {
        logger().warn("clip \"" + what + "\": " + part + " keys of \"" + path + "\" are not a list");
        continue;
      }
      for (auto& k : tj[part]) {
        float t;
        Vec3 v;
        if (!readKey(k, t, v)) {
          logger().warn("clip \"" + what + "\": a " + part + " key of \"" + path + "\" is not [time, [x, y, z]]");
          // Drops this key alone; the others in the list are still read.
          continue;
        }
        std::string p = part;
        if (p == "position")
          clip->addPositionKey(path, t, v);
        else if (p == "rotation")
          clip->addRotationKey(path, t, v);
        else
          clip->addScaleKey(path, t, v);
      }
    }
  }
  return clip;
}

std::shared_ptr<AnimationClip> AnimationClip::load(Resources& res, const std::string& path) {
  return res.cached<AnimationClip>(path, [&res](const std::string& p) -> std::shared_ptr<AnimationClip> {
    auto j = loadJsonAsset(res, p, "clip");
    // Null results only when no JSON could be obtained. JSON that isn't an object still yields an
    // empty clip.
    return j ? fromJson(*j, p) : nullptr;
  });
}

}  // namespace tv
