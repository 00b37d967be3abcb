#pragma once
// A named volume that sources route through; groups may nest ("Music" under "Master").
#include <memory>
#include <string>

#include "engine/scene/Registry.h"

namespace tv {

class AudioMixerGroup {
 public:
  explicit AudioMixerGroup(std::string n = "") : name(std::move(n)) {}
  std::string name;
  float volume = 1;  // 0..1
  bool mute = false;
  std::shared_ptr<AudioMixerGroup> parent;
  // This group's volume times every parent's (0 when any of them is muted).
  float effectiveVolume() const;
};

// Group fields in scenes name the group: "outputGroup": "Music".
template <>
struct FieldCodec<std::shared_ptr<AudioMixerGroup>> {
  static bool read(const Json& j, std::shared_ptr<AudioMixerGroup>& out, BindContext& ctx);
  static void remap(std::shared_ptr<AudioMixerGroup>&, const CloneContext&) {}
};

}  // namespace tv
