#pragma once
// Keyframed clips that pose the named children of an animated object: local position,
// rotation and scale, joined linearly (rotations by the shorter arc).
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace tv {

class Resources;

struct VectorKey {
  float time = 0;
  Vec3 value{0};
};
struct RotationKey {
  float time = 0;
  Quat value{1, 0, 0, 0};
};

// The keys of one object of the pose, found by its path of names below the animated object
// ("" is the animated object itself, "Body/ArmL" a grandchild).
struct ClipTrack {
  std::string path;
  std::vector<VectorKey> position;
  std::vector<RotationKey> rotation;
  std::vector<VectorKey> scale;
};

// One object's pose as a clip gives it; `has*` says which parts the clip keys.
struct TrackPose {
  Vec3 position{0};
  Quat rotation{1, 0, 0, 0};
  Vec3 scale{1};
  bool hasPosition = false, hasRotation = false, hasScale = false;
};

class AnimationClip {
 public:
  std::string name;
  float length = 0;  // seconds; 0 takes the last key's time
  bool loop = true;
  // Root motion: how far the animated object walks along its own forward per second of the
  // clip at speed 1 (an animator with applyRootMotion moves it by this).
  float forwardSpeed = 0;
  std::vector<ClipTrack> tracks;

  float duration() const;  // the length used for normalized time (never 0)
  ClipTrack& track(const std::string& path);
  // Keys added in any order are kept sorted by time.
  void addPositionKey(const std::string& path, float time, const Vec3& p);
  void addRotationKey(const std::string& path, float time, const Vec3& eulerDeg);
  void addScaleKey(const std::string& path, float time, const Vec3& s);

  // The pose of a track at a time in seconds (wrapped when looping, else held at the ends).
  TrackPose sample(const ClipTrack& t, float seconds) const;
  float localTime(float seconds) const;

  // { "length": 1, "loop": true, "forwardSpeed": 0, "tracks": [ { "path": "Arm", "position": [[t, [x,y,z]], ...],
  //   "rotation": [[t, [ex,ey,ez]], ...], "scale": [[t, [x,y,z]], ...] } ] }
  // Rotations are Euler degrees. Bad entries log a line and are skipped.
  static std::shared_ptr<AnimationClip> fromJson(const nlohmann::json& j, const std::string& what);
  // A clip resource ("animations/walk" finds animations/walk.json), loaded once; null and a
  // log line when it is missing.
  static std::shared_ptr<AnimationClip> load(Resources& res, const std::string& path);
};

}  // namespace tv
